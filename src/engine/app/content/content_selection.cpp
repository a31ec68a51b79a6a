/*
 * Settles the content of a start by trying the request, then the stored preference, then the
 * edition detected from the root files. An id from the first two must be well formed and pass the
 * library's readiness check before selectionOf turns it into a selection. A request that fails
 * does not touch the stored choice, which is then tried in its turn.
 */
#include "engine/app/content/content_selection.h"

#include "common/log.h"
#include "engine/app/prefs/local_prefs.h"

namespace veldrun::app {

namespace {

constexpr std::string_view kComponent = "Content";

std::optional<std::string> requestedId(const ContentRequest& request) {
  // A valid content id wins over a mod id given with it; a malformed one is only logged, and the
  // mod id still gets its chance.
  if (request.content) {
    if (isValidContentId(*request.content)) return request.content;
    log::warn(kComponent, "Ignoring the content id \"{}\": not an edition or \"mod:\" and a mod id.",
              *request.content);
  }
  if (request.mod) {
    const std::string id = std::string(kModContentPrefix) + *request.mod;
    if (isValidContentId(id)) return id;
    log::warn(kComponent, "Ignoring the mod id \"{}\": only letters, digits, \"_\" and \"-\" are allowed.",
              *request.mod);
  }
  return std::nullopt;
}

ContentSelection selectionOf(const std::string& id, const std::optional<ContentLibraryItem>& item) {
  ContentSelection selection;
  selection.id = id;
  if (id.starts_with(kModContentPrefix)) {
    selection.kind = ContentKind::Mod;
    selection.modId = id.substr(kModContentPrefix.size());
    // There is no item when the library could not be read, so the mod's real profile is unknown
    // and "ra2" stands in.
    selection.profileId = item ? item->profileId : "ra2";
  } else {
    selection.profileId = profileOfBuiltinId(id);
  }
  return selection;
}

// Available when the library says it is ready; anything goes when the
// library could not be read.
std::optional<ContentSelection> available(const std::string& id,
                                          const std::optional<std::vector<ContentLibraryItem>>& library) {
  if (!library) return selectionOf(id, std::nullopt);
  std::optional<ContentLibraryItem> item = readyContent(*library, id);
  if (!item) return std::nullopt;
  return selectionOf(id, item);
}

}  // namespace

bool storeContentChoice(LocalPrefs& prefs, const std::optional<std::string>& id) {
  // For an invalid id or none, the result is that of the removal, so true then means the
  // preference is gone.
  if (id && isValidContentId(*id)) return prefs.set(kActiveContentPreference, *id);
  return prefs.remove(kActiveContentPreference);
}

ContentSelection resolveContentSelection(const ContentRequest& request, LocalPrefs& prefs,
                                         const std::optional<std::vector<ContentLibraryItem>>& library,
                                         const std::vector<std::string>& rootFiles) {
  if (std::optional<std::string> candidate = requestedId(request)) {
    if (std::optional<ContentSelection> selection = available(*candidate, library)) {
      // The result can be ignored: LocalPrefs logs a failed write itself, and the selection holds
      // for this start either way.
      storeContentChoice(prefs, selection->id);
      return *selection;
    }
    log::warn(kComponent, "The content \"{}\" is not installed or lacks its base game files; ignoring it.",
              *candidate);
  }
  if (std::optional<std::string> stored = prefs.get(kActiveContentPreference); stored) {
    if (isValidContentId(*stored)) {
      // A well-formed id that is not ready falls through to the same removal as a malformed one.
      if (std::optional<ContentSelection> selection = available(*stored, library)) return *selection;
    }
    log::info(kComponent, "Forgetting the stored content choice \"{}\": it can no longer be played.",
              *stored);
    prefs.remove(kActiveContentPreference);
  }
  // This fallback is not stored, so the next start detects the edition afresh. Without a library
  // the root files are not consulted.
  return selectionOf(builtinContentId(library ? detectStoredEdition(rootFiles) : "ra2"), std::nullopt);
}

}  // namespace veldrun::app
