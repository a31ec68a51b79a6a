/*
 * Turns the stored text back into a source kind by comparing what precedes the first comma: "1,x"
 * gives "1" and so Cdn, while " 1" throws.
 */
#include "engine/app/content/game_res_config.h"

#include <fmt/format.h>

#include "common/error.h"

namespace veldrun::app {

GameResConfig GameResConfig::parse(std::string_view text) {
  const std::string_view number = text.substr(0, text.find(','));
  if (number == "0") return {GameResSourceKind::Archive};
  if (number == "1") return {GameResSourceKind::Cdn};
  if (number == "2") return {GameResSourceKind::Local};
  throw Error(fmt::format("Unknown game res source type number: \"{}\"", number));
}

}  // namespace veldrun::app
