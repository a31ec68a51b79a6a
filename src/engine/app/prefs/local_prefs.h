// LocalPrefs: the user's preferences, named text values kept in one JSON file
// in the application-data folder (which the one-process lock covers). Every
// change is written at once by an atomic replace; reads and writes never
// throw, and a broken file is set aside so the start goes on with defaults.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ordered_map.h"

namespace veldrun::app {

inline constexpr const char* kPreferencesFile = "preferences.json";

class LocalPrefs {
 public:
  // Reads `file` (a missing file holds nothing; members that are not texts
  // are ignored). A file that cannot be read or is not a JSON object is renamed to `file` + ".broken" with a
  // warning; temporary files of an interrupted write are removed.
  explicit LocalPrefs(std::filesystem::path file);
  // Preferences that live only as long as the object (no file).
  LocalPrefs() = default;

  std::optional<std::string> get(std::string_view key) const;
  // True for "true" or "1".
  bool getBool(std::string_view key, bool fallback = false) const;
  // The stored number, else `fallback`.
  double getNumber(std::string_view key, double fallback) const;
  std::vector<std::string> keys() const;

  // Each returns whether the change is on disk (always true without a file);
  // a failed write logs "Unable to write key " / "Unable to remove key " with
  // the key and the reason, and the value still holds for this run.
  bool set(std::string_view key, std::string_view value);
  bool remove(std::string_view key);

  const std::optional<std::filesystem::path>& file() const { return file_; }

 private:
  bool store(std::string_view failurePrefix, std::string_view key);

  std::optional<std::filesystem::path> file_;
  StringMap<std::string> values_;
  bool unsaved_ = false;  // the last write failed: the file lags behind values_
};

}  // namespace veldrun::app
