// Tokens that name mod imports: nanoseconds since the epoch, "-", the process
// id. Strictly increasing within a process, so two imports of one run never
// draw the same token even on a coarse clock.
#pragma once

#include <string>

namespace veldrun::shell {

std::string newModImportToken();

}  // namespace veldrun::shell
