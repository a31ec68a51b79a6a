/*
 * Answers requests for imported files out of two places, the game import's folder and a folder per
 * mod import. Each handler deals with OPTIONS first, then fills a FileLookup from the checked path
 * and its own root, and serveFile turns that into an open file or an error. Refusals come back as
 * plain-text responses with a status code.
 */
#include "shell/scheme/resource_schemes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

#include "common/text.h"
#include "shell/files/no_follow.h"
#include "shell/files/os_error.h"
#include "shell/scheme/mime_type.h"
#include "shell/scheme/resource_path.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

namespace {

constexpr const char* kErrorType = "text/plain; charset=utf-8";

// Every response here is built by this function, errors included, so they all carry the same
// cross-origin and no-store headers.
SchemeResponse respond(int status, std::string_view contentType, ResponseBody body) {
  SchemeResponse response;
  response.status = status;
  response.headers = {
      {"content-type", std::string(contentType)},
      {"access-control-allow-origin", "*"},
      {"access-control-allow-methods", "GET, HEAD, OPTIONS"},
      {"cross-origin-resource-policy", "cross-origin"},
      {"cache-control", "no-store"},
  };
  response.body = std::move(body);
  return response;
}

SchemeResponse fail(int status, std::string message) {
  return respond(status, kErrorType, ResponseBody::fromText(std::move(message)));
}

std::optional<std::string> canonical(const std::string& path) {
  std::error_code error;
  std::string resolved = canonicalPath(path, error);
  if (error) return std::nullopt;
  return resolved;
}

// Expects canonical paths. The "/" required after the root keeps out siblings that share its
// prefix: for the root "/data/game", the path "/data/game2/x" has "2" at index 10 and is refused.
// The root itself does not count as inside, and "/" needs its own case because it already ends in
// the separator.
bool liesInside(const std::string& path, const std::string& root) {
  if (root == "/") return path.size() > 1;
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

// What both schemes share once the request is checked: the request's
// segments as a relative path, the root they are joined to, and the texts.
struct FileLookup {
  std::string root;  // as derived, not canonical
  std::string canonicalRoot;
  std::vector<std::string> segments;
  const char* notFound;
};

// The last checks of serving: the resolved file must lie inside the root and be a regular file.
SchemeResponse serveFile(const FileLookup& lookup) {
  std::string joined = lookup.root;
  for (const std::string& segment : lookup.segments) joined.append("/").append(segment);
  // Containment is judged on the resolved path, not the joined one, and the resolved path is also
  // the one opened.
  std::optional<std::string> resolved = canonical(joined);
  if (!resolved || !liesInside(*resolved, lookup.canonicalRoot)) return fail(404, lookup.notFound);
  // O_NOFOLLOW makes the open fail with ELOOP if the last component has become a link since it was
  // resolved, and O_NONBLOCK keeps a FIFO without a writer from stalling the request.
  UniqueFd file(::open(resolved->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!file) {
    if (errno == ENOENT || errno == ELOOP || errno == ENXIO) return fail(404, lookup.notFound);
    return fail(500, lastOsError().message());
  }
  // Asking the open descriptor rather than the path ties the type and size to the very file that
  // is served, even if the path is replaced meanwhile.
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return fail(500, lastOsError().message());
  if (!S_ISREG(info.st_mode)) return fail(404, lookup.notFound);
  return respond(200, mimeTypeForPath(*resolved), ResponseBody::fromFile(std::move(file), info.st_size));
}

bool isOptions(std::string_view method) {
  return text::equalsIgnoreCase(method, "OPTIONS");
}

// Sent before the path is looked at, so a preflight succeeds whatever it names.
SchemeResponse optionsResponse() {
  return respond(204, "text/plain", ResponseBody());
}

bool allSafe(const std::vector<std::string>& segments, size_t from) {
  for (size_t i = from; i < segments.size(); ++i) {
    if (!isSafeResourceSegment(segments[i])) return false;
  }
  return true;
}

}  // namespace

SchemeResponse GameResScheme::handle(const SchemeRequest& request) const {
  if (isOptions(request.method)) return optionsResponse();
  FileLookup lookup{.root = {}, .canonicalRoot = {}, .segments = {}, .notFound = "Game resource not found"};
  try {
    // A ShellError while working out the root becomes a 500 with its text as the body instead of
    // leaving the handler.
    lookup.root = appData_.gameResourceRoot();
  } catch (const ShellError& e) {
    return fail(500, e.what());
  }
  std::optional<std::string> decoded = decodeResourcePath(request.path);
  if (!decoded) return fail(400, "Invalid resource path");
  lookup.segments = splitResourcePath(*decoded);
  if (!allSafe(lookup.segments, 0)) return fail(403, "Forbidden");
  // A request for "/" or for nothing is answered with the manifest.
  if (lookup.segments.empty()) lookup.segments.emplace_back("manifest.json");
  std::optional<std::string> canonicalRoot = canonical(lookup.root);
  if (!canonicalRoot) return fail(404, "Game resources are not imported");
  lookup.canonicalRoot = std::move(*canonicalRoot);
  return serveFile(lookup);
}

SchemeResponse ModResScheme::handle(const SchemeRequest& request) const {
  if (isOptions(request.method)) return optionsResponse();
  std::optional<std::string> decoded = decodeResourcePath(request.path);
  if (!decoded) return fail(400, "Invalid resource path");
  std::vector<std::string> segments = splitResourcePath(*decoded);
  if (segments.empty()) return fail(404, "Mod import not found");
  // The token rule allows no ".", so it refuses ".." as well; that is why the segment check after
  // it can start at index 1.
  if (!isValidImportToken(segments.front())) return fail(403, "Forbidden");
  if (!allSafe(segments, 1)) return fail(403, "Forbidden");
  if (segments.size() == 1) return fail(404, "Mod file not found");
  FileLookup lookup{.root = {}, .canonicalRoot = {}, .segments = {}, .notFound = "Mod file not found"};
  try {
    lookup.root = appData_.modImportRoot() + "/" + segments.front();
  } catch (const ShellError& e) {
    return fail(500, e.what());
  }
  // This root is the folder of one token, so serveFile confines the answer to that import and not
  // merely to the folder of all imports.
  std::optional<std::string> canonicalRoot = canonical(lookup.root);
  if (!canonicalRoot) return fail(404, "Mod import not found");
  lookup.canonicalRoot = std::move(*canonicalRoot);
  // The token is already part of the root: "/17-42/art/unit.shp" leaves "art" and "unit.shp" to be
  // joined.
  lookup.segments.assign(segments.begin() + 1, segments.end());
  return serveFile(lookup);
}

}  // namespace veldrun::shell
