/*
 * Holds the preferences in memory and mirrors them to one JSON file. The constructor loads the
 * file once; later reads use values_, while set and remove change values_ first and then let store
 * rewrite the whole file. After a failed write unsaved_ stays true, so the next set or remove
 * writes even if it changes nothing, and the file can catch up.
 */
#include "engine/app/prefs/local_prefs.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/atomic_file.h"
#include "common/log.h"
#include "common/text.h"

namespace veldrun::app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kComponent = "LocalPrefs";
constexpr const char* kBrokenSuffix = ".broken";

// The stored values, or nullopt with the reason when the file is unusable.
std::optional<StringMap<std::string>> readValues(const fs::path& file, std::string& problem) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problem = "it cannot be opened";
    return std::nullopt;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) {
    problem = "it cannot be read";
    return std::nullopt;
  }
  // A syntax error gives a discarded value instead of an exception. An empty file does not parse
  // either, so it counts as unusable, not as a file without preferences.
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(bytes.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    problem = "it is not a JSON object";
    return std::nullopt;
  }
  StringMap<std::string> values;
  for (const auto& [key, value] : json.items()) {
    // A skipped member does not reach values_, so the next write drops it from the file.
    if (!value.is_string()) {
      log::warn(kComponent, "Ignoring the preference \"{}\": its value is not a text.", key);
      continue;
    }
    values.insertOrAssign(key, value.get<std::string>());
  }
  return values;
}

}  // namespace

LocalPrefs::LocalPrefs(fs::path file) : file_(std::move(file)) {
  removeInterruptedReplacements(*file_);
  std::error_code ec;
  // symlink_status looks at the link itself, so a link to a missing target counts as existing and
  // is set aside below. A path whose status cannot be found out is treated as missing.
  if (!fs::exists(fs::symlink_status(*file_, ec))) return;
  std::string problem;
  if (std::optional<StringMap<std::string>> values = readValues(*file_, problem)) {
    values_ = std::move(*values);
    return;
  }
  // Kept for the user to look at; the next change writes a fresh file.
  fs::path aside = *file_;
  aside += kBrokenSuffix;
  // The error_code form does not throw; the warning below reads ec to tell whether the file was
  // moved.
  fs::rename(*file_, aside, ec);
  log::warn(
      kComponent, "The preferences file {} is unusable ({}); {} and starting with defaults.", file_->string(),
      problem,
      ec ? "it could not be set aside (" + ec.message() + ")" : "it was set aside as " + aside.string());
}

std::optional<std::string> LocalPrefs::get(std::string_view key) const {
  const std::string* value = values_.find(key);
  return value ? std::optional(*value) : std::nullopt;
}

bool LocalPrefs::getBool(std::string_view key, bool fallback) const {
  const std::string* value = values_.find(key);
  if (!value) return fallback;
  // Any other stored text, such as "TRUE" or "yes", is false; the fallback is for a missing key
  // only.
  return *value == "true" || *value == "1";
}

double LocalPrefs::getNumber(std::string_view key, double fallback) const {
  const std::string* value = values_.find(key);
  if (!value) return fallback;
  const std::string_view trimmed = text::trim(*value);
  double number = 0;
  auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
  // The whole trimmed text must be a finite number: " 1.5 " gives 1.5, while "12px" stops at the
  // "p", and "inf" parses but is not finite, so both give the fallback.
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(number))
    return fallback;
  return number;
}

std::vector<std::string> LocalPrefs::keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

bool LocalPrefs::set(std::string_view key, std::string_view value) {
  const std::string* old = values_.find(key);
  // An equal value skips the write only if the file is up to date.
  if (old && *old == value && !unsaved_) return true;
  values_.insertOrAssign(std::string(key), std::string(value));
  return store("Unable to write key ", key);
}

bool LocalPrefs::remove(std::string_view key) {
  // The erase comes first in the condition, so the value leaves memory whatever happens to the
  // file. A missing key still causes a write when an earlier one failed.
  if (!values_.erase(key) && !unsaved_) return true;
  return store("Unable to remove key ", key);
}

bool LocalPrefs::store(std::string_view failurePrefix, std::string_view key) {
  if (!file_) return true;
  // The ordered JSON type keeps the members in the order of values_ instead of sorting them by
  // name.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [name, value] : values_) json[name] = value;
  try {
    // dump throws on text that is not valid UTF-8, so it belongs inside the try along with the
    // write. unsaved_ is cleared only once both have succeeded.
    replaceFileAtomically(*file_, json.dump(2) + "\n");
    unsaved_ = false;
  } catch (const std::exception& e) {
    log::warn(kComponent, "{}{}: {}", failurePrefix, key, e.what());
    unsaved_ = true;
  }
  return !unsaved_;
}

}  // namespace veldrun::app
