// Which content a start plays: the one asked for on the command line, else
// the stored choice, else the edition the imported files hold.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/app/content/content_id.h"
#include "engine/app/content/content_library.h"

namespace veldrun::app {

class LocalPrefs;

inline constexpr const char* kActiveContentPreference = "_ra2_active_content";

// `--content ID` and `--mod ID` as given.
struct ContentRequest {
  std::optional<std::string> content;
  std::optional<std::string> mod;
};

// `library` is nullopt when storage could not be read; the request is then
// taken as it is. A playable request is stored as the choice; a stored
// choice that can no longer be played is forgotten.
ContentSelection resolveContentSelection(const ContentRequest& request, LocalPrefs& prefs,
                                         const std::optional<std::vector<ContentLibraryItem>>& library,
                                         const std::vector<std::string>& rootFiles);

// Stores `id` as the choice (an invalid id or none forgets it); whether it
// was stored.
bool storeContentChoice(LocalPrefs& prefs, const std::optional<std::string>& id);

}  // namespace veldrun::app
