// The command line: global options, the verbs, and their exit codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldrun::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Options every verb sees.
struct GlobalOptions {
  std::string dataDir;  // application-data root; empty means the default
  // Warnings and errors by default: the engine's info lines (mounting and
  // the like) are for whoever asks with --log-level info.
  std::string logLevel = "warn";
  // The content to play ("builtin:yr", "mod:ID"); stored as the choice when it can be played.
  std::optional<std::string> content;
  std::optional<std::string> mod;  // the same as `content` "mod:" + ID
};

int runCommandLine(int argc, char** argv);

// Prints "veldrun: " and the message on stderr; returns kExitFailure.
int failWith(std::string_view message);
// Bad input: prints the message ({"error": "..."} on stdout under --json,
// else on stderr) and returns kExitUsage.
int failWithInput(bool json, std::string_view message);

}  // namespace veldrun::cli
