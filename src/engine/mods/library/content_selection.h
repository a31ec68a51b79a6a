// Which content the program runs: a content id ("builtin:ra2",
// "builtin:yr", "builtin:mental-omega" or "mod:" + a mod id), the stored
// choice, and how a choice resolves to a profile and, for a mod, its folder.
//
// The stored choice lives in one small file of the data folder,
// "active-content.json" ({"_ra2_active_content": id}), behind
// ActiveContentStore: the application's preferences can take it over by
// implementing the same three calls.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace veldrun::mods {

// Built-in ids, or "mod:" + a valid mod id.
bool isValidContentId(std::string_view id);

class ActiveContentStore {
 public:
  virtual ~ActiveContentStore() = default;
  virtual std::optional<std::string> get() const = 0;
  virtual void set(const std::string& contentId) = 0;
  virtual void clear() = 0;
};

// The file "active-content.json" in `dataFolder`, replaced atomically; an
// unreadable file reads as no choice.
class ActiveContentFile final : public ActiveContentStore {
 public:
  explicit ActiveContentFile(std::filesystem::path dataFolder);
  std::optional<std::string> get() const override;
  void set(const std::string& contentId) override;
  void clear() override;

 private:
  std::filesystem::path path_;
};

struct ContentSelection {
  std::string id;
  std::string kind;  // "builtin" or "mod"
  std::string profileId;
  std::optional<std::string> modId;      // as the content id spells it
  std::optional<std::string> modFolder;  // the mod's folder in "mods"
};

// Whether the content can run now: a built-in edition with its files, a
// complete mod whose base edition is there.
bool isContentAvailable(const std::filesystem::path& storageRoot, std::string_view contentId);

// The content to run: `candidate` when it is valid and available (it is then
// stored), else the stored choice when it still is (an unavailable one is
// removed), else the edition the installation holds.
ContentSelection resolveContentSelection(const std::filesystem::path& storageRoot, ActiveContentStore& store,
                                         const std::optional<std::string>& candidate = std::nullopt);

}  // namespace veldrun::mods
