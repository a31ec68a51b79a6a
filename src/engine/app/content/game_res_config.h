// GameResConfig: where the game resources come from, as stored in the
// preferences under "_r_gameRes" (bridge::kGameResPreference): the source
// kind's number. A content-server
// source may carry "," and its address; the desktop program never keeps such
// a source, so the address is not read.
#pragma once

#include <string>
#include <string_view>

namespace veldrun::app {

enum class GameResSourceKind { Archive = 0, Cdn = 1, Local = 2 };

struct GameResConfig {
  GameResSourceKind kind = GameResSourceKind::Local;
  bool operator==(const GameResConfig&) const = default;

  std::string serialize() const { return std::to_string(static_cast<int>(kind)); }
  // Throws Error "Unknown game res source type number: \"N\"".
  static GameResConfig parse(std::string_view text);
};

}  // namespace veldrun::app
