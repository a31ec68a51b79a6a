// Committing a verified staging folder under its target name, by moving
// folders where the storage can, else by copying; a replaced installation is
// first put aside as a byte-checked backup and restored when anything fails.
// The rule is fail-closed: when a clean-up or a rollback fails, the message
// says so and the folder keeps its import marker, so it is never taken for
// an installed mod.
#pragma once

#include <functional>
#include <string>

#include "engine/mods/install/content_verification.h"
#include "engine/mods/install/mods_store.h"

namespace veldrun::mods {

using StepReporter = std::function<void(const std::string& step)>;

// Commits `staging` as `target` (which may hold an installation to replace).
void commitStagedContent(ModsStore& store, const std::string& staging, const std::string& target,
                         const ExpectedContent& expected, const StepReporter& step);

// Makes the committed folder `target`, which holds the marker, an installed
// mod: verified allowing extra entries, what is not expected removed, every
// byte flushed, the marker deleted, verified again strictly.
void finaliseCommittedContent(ModsStore& store, const std::string& target, const ExpectedContent& expected);

}  // namespace veldrun::mods
