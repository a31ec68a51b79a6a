// Verbs whose subsystem is not built yet: they are listed so scripts can rely
// on the names, and fail with a clear message.
#include <array>
#include <iostream>

#include "cli/verbs/verbs.h"

namespace veldrun::cli {

namespace {

struct PendingVerb {
  const char* name;
  const char* description;
};

// Empty while every listed verb is built; later subsystems add theirs here.
constexpr std::array<PendingVerb, 0> kPending{};

}  // namespace

void registerPendingVerbs(VerbRegistry& verbs) {
  for (const PendingVerb& verb : kPending) {
    CLI::App* sub = verbs.add(verb.name, verb.description, [name = std::string(verb.name)] {
      std::cerr << "veldrun: '" << name << "' is not available in this build yet\n";
      return kExitFailure;
    });
    sub->allow_extras();
  }
}

}  // namespace veldrun::cli
