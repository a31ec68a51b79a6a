// Every verb of the command line, in the order `--help` lists them.
#pragma once

#include <array>

#include "cli/verbs/verbs.h"

namespace veldrun::cli {

// Each function is defined in its own verb's source file; a new one needs a declaration here and
// an entry in the array below.
void registerInspectVerbs(VerbRegistry& verbs);
void registerMixVerbs(VerbRegistry& verbs);
void registerDemoVerbs(VerbRegistry& verbs);
void registerContentVerbs(VerbRegistry& verbs);
void registerPrefsVerbs(VerbRegistry& verbs);
void registerShellVerbs(VerbRegistry& verbs);
void registerWindowVerb(VerbRegistry& verbs);
void registerRulesVerbs(VerbRegistry& verbs);
void registerMatchVerbs(VerbRegistry& verbs);
void registerStateVerbs(VerbRegistry& verbs);
void registerViewVerb(VerbRegistry& verbs);
void registerAudioVerbs(VerbRegistry& verbs);
void registerModsVerbs(VerbRegistry& verbs);
void registerPendingVerbs(VerbRegistry& verbs);

// registerAllVerbs calls these in turn, so the order here is the order of registration. The
// array's size follows from its entries. registerWindowVerb adds options to the root command and
// sets the default action, so its position doesn't affect the list of subcommands.
inline constexpr std::array kVerbRegistrations = {
    &registerShellVerbs, &registerWindowVerb, &registerInspectVerbs, &registerMixVerbs,
    &registerRulesVerbs, &registerDemoVerbs,  &registerContentVerbs, &registerPrefsVerbs,
    &registerMatchVerbs, &registerStateVerbs, &registerAudioVerbs, &registerModsVerbs, &registerViewVerb,
    &registerPendingVerbs,
};

}  // namespace veldrun::cli
