// Content ids: what the player chose to play, an edition ("builtin:ra2",
// "builtin:yr", "builtin:mental-omega") or an installed mod ("mod:" + id).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldrun::app {

enum class ContentKind { Builtin, Mod };

// A resolved content choice.
struct ContentSelection {
  std::string id;
  ContentKind kind = ContentKind::Builtin;
  std::string profileId;  // `ra2`, `yr` or `mental-omega`
  std::optional<std::string> modId;
  bool operator==(const ContentSelection&) const = default;
};

inline constexpr std::string_view kModContentPrefix = "mod:";
inline constexpr std::string_view kBuiltinContentPrefix = "builtin:";

// ASCII letters, digits, "_" and "-", at least one.
bool isValidModId(std::string_view id);
// One of the three built-in ids, or "mod:" with a valid mod id.
bool isValidContentId(std::string_view id);

// The id of an edition's profile: "builtin:" + profile.
std::string builtinContentId(std::string_view profileId);
// "builtin:yr" gives `yr`, "builtin:mental-omega" `mental-omega`, anything else `ra2`.
std::string profileOfBuiltinId(std::string_view id);

}  // namespace veldrun::app
