/*
 * Gives access to a folder on disk by game paths, normally without regard to case, and stores
 * large files as numbered parts that callers see as one file. Lookups go through an index per
 * folder, cached under the folder's path relative to the base and shared by all directory objects
 * derived from the same root, so code that changes a folder must invalidate its index. Paths are
 * resolved segment by segment to the spellings on disk, and links are treated as absent or
 * refused. Writes go to temporary names first and are then renamed into place; when that takes
 * several steps, a switch record lets recoverInterruptedWrites finish them after a crash.
 */
#include "engine/storage/real_file_system_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include <fmt/format.h>

#include "common/text.h"
#include "engine/data/vfs/game_path.h"
#include "engine/storage/storage_errors.h"

namespace veldrun {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPartMarker = ".part";

// An empty folder stands for the base itself, so no leading slash may appear: these strings are
// also the keys of the index cache.
std::string joinRelative(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return std::string(folder) + "/" + std::string(name);
}

// Both results are views into the argument, which must outlive them. "Maps/a.map" gives "Maps" and
// "a.map"; a name without a slash gets an empty parent.
std::pair<std::string_view, std::string_view> splitParent(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {{}, path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// Pads to at least three digits: part 0 of ra2.mix is ra2.mix.part000, and part 1000 is
// ra2.mix.part1000. partsOf rebuilds these names to find the parts, so the format must not differ
// between writing and reading.
std::string partName(std::string_view leaf, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return std::string(leaf) + std::string(kPartMarker) + digits;
}

// The failure of a write as the error kind callers tell apart.
[[noreturn]] void throwWriteFailure(int err, const std::string& name, const std::string& folder) {
  // A full disk and an exhausted user quota are reported as the same kind of error.
  if (err == ENOSPC || err == EDQUOT) throw StorageQuotaError();
  // writeNewFile returns this number itself when its reader delivers nothing before the length is
  // reached.
  if (err == ENODATA)
    throw IOError("The bytes of " + quotedName(name) + " ended before the size they were given");
  if (err == ENAMETOOLONG || err == EINVAL || err == EILSEQ) {
    throw NameNotAllowedError("File name " + quotedName(name) + " is not allowed");
  }
  // strerrorname_np is a glibc function that returns null for an unknown error number, hence the
  // fallback text.
  throw IOError("Could not write " + quotedName(name) + " in directory " + quotedName(folder) + " (" +
                (strerrorname_np(err) ? strerrorname_np(err) : "UnknownError") + ")");
}

// Upper limit of the copy buffer, 1 MiB, so a write needs little memory whatever the size of the
// file.
constexpr size_t kWriteChunk = 1 << 20;

// Writes `length` bytes read from `read` at `start` into a new file; returns 0
// or the errno of the failure (ENODATA when the source ends early).
int writeNewFile(const fs::path& path, uint64_t start, uint64_t length,
                 const RealFileSystemDir::ChunkReader& read) {
  // O_EXCL makes the call fail if the name is already taken, so existing data is not overwritten
  // here. If a later step fails, the partial file stays and the caller has to unlink it.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  // A short file gets a buffer of its own length. With length 0 the buffer is empty and the loop
  // does not run, but the empty file has been created.
  std::vector<uint8_t> chunk(static_cast<size_t>(std::min<uint64_t>(length, kWriteChunk)));
  uint64_t done = 0;
  int err = 0;
  while (done < length && err == 0) {
    // A length of 2.5 MiB is requested as 1 MiB, 1 MiB and 0.5 MiB. The reader may return less;
    // the next request then starts where it stopped.
    size_t wanted = static_cast<size_t>(std::min<uint64_t>(length - done, chunk.size()));
    size_t got = read(start + done, std::span(chunk.data(), wanted));
    if (got == 0) {
      err = ENODATA;
      break;
    }
    // write may accept fewer bytes than offered, so the rest is offered again, and a call
    // interrupted by a signal is repeated.
    for (size_t written = 0; written < got;) {
      ssize_t n = ::write(fd, chunk.data() + written, got - written);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        err = errno;
        break;
      }
      written += static_cast<size_t>(n);
    }
    done += got;
  }
  // close can report a write error that was held back until then; it counts unless an earlier
  // error is already known.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) return err;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno;
  // What landed on disk must be what we meant to write.
  if (static_cast<uint64_t>(info.st_size) != length) return EIO;
  return 0;
}

// A write's generation: its temporary files and its switch record carry it.
std::string newGeneration() {
  // 64 random bits as 16 lower-case hex digits with leading zeros. splitMarked accepts exactly
  // this form, so the two must change together.
  static std::mt19937_64 random{std::random_device{}()};
  return fmt::format("{:016x}", random());
}

// Recovery recognises leftover files by these markers alone. Changing one would leave files from
// earlier interrupted writes unnoticed.
constexpr std::string_view kTemporaryMarker = ".writing-";
constexpr std::string_view kSwitchMarker = ".switch-";

// ".name.writing-GENERATION": a piece being written.
std::string temporaryName(std::string_view piece, std::string_view generation) {
  return fmt::format(".{}{}{}", piece, kTemporaryMarker, generation);
}

// ".name.switch-GENERATION": the record that every piece of a write is complete.
std::string switchRecordName(std::string_view leaf, std::string_view generation) {
  return fmt::format(".{}{}{}", leaf, kSwitchMarker, generation);
}

// The name and generation of ".name" + marker + generation, or nullopt.
std::optional<std::pair<std::string, std::string>> splitMarked(std::string_view stored,
                                                               std::string_view marker) {
  constexpr size_t kGenerationLength = 16;
  // The shortest valid name has a dot, one character, the marker and 16 digits: 1 + 1 + 8 + 16 =
  // 26 for a switch record.
  if (stored.size() < 2 + marker.size() + kGenerationLength || stored.front() != '.') return std::nullopt;
  const std::string_view generation = stored.substr(stored.size() - kGenerationLength);
  if (generation.find_first_not_of("0123456789abcdef") != std::string_view::npos) return std::nullopt;
  // Cuts off the leading dot and the generation, so that what remains must end in the marker, as
  // in "ra2.mix.switch-".
  const std::string_view rest = stored.substr(1, stored.size() - 1 - kGenerationLength);
  if (!rest.ends_with(marker) || rest.size() == marker.size()) return std::nullopt;
  return std::pair{std::string(rest.substr(0, rest.size() - marker.size())), std::string(generation)};
}

}  // namespace

std::optional<std::pair<std::string, int>> parsePartName(std::string_view name) {
  // The last marker counts: "a.part1.part002" is part 2 of "a.part1". A name that consists of
  // nothing but a marker and digits is no part, since no file name would be left.
  size_t marker = name.rfind(kPartMarker);
  if (marker == std::string_view::npos || marker == 0) return std::nullopt;
  std::string_view digits = name.substr(marker + kPartMarker.size());
  // At most six digits are accepted, so the number below stays under 1,000,000 and cannot overflow
  // an int.
  if (digits.empty() || digits.size() > 6 ||
      digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  int number = 0;
  for (char d : digits) number = number * 10 + (d - '0');
  return std::pair{std::string(name.substr(0, marker)), number};
}

RealFileSystemDir::RealFileSystemDir(fs::path root, bool caseSensitive, uint64_t partSize)
    : RealFileSystemDir(std::move(root), {}, caseSensitive, partSize,
                        std::make_shared<std::map<std::string, Index>>()) {}

// Shared by root objects and by those made for subfolders, which pass on the parent's base and
// index cache. A part size of 0 is raised to 1, because the splitting loop in writeStream would
// otherwise not advance.
RealFileSystemDir::RealFileSystemDir(fs::path base, std::string prefix, bool caseSensitive, uint64_t partSize,
                                     std::shared_ptr<std::map<std::string, Index>> indexes)
    : base_(std::move(base)),
      prefix_(std::move(prefix)),
      root_(prefix_.empty() ? base_ : base_ / prefix_),
      caseSensitive_(caseSensitive),
      partSize_(std::max<uint64_t>(partSize, 1)),
      indexes_(std::move(indexes)) {
  std::error_code ec;
  // symlink_status does not follow links, so a root that is itself a link is refused like a
  // missing one.
  if (!fs::is_directory(fs::symlink_status(root_, ec))) {
    throw FileNotFoundError("Directory " + quotedName(root_.string()) + " not found");
  }
}

std::string RealFileSystemDir::name() const {
  return root_.filename().string();
}

std::string RealFileSystemDir::displayFolder() const {
  return prefix_.empty() ? name() : prefix_;
}

// Reads the folder on first use and answers from the cache afterwards. The returned reference
// stays valid while other folders are added, as map elements do not move, but not after invalidate
// for the same folder.
const RealFileSystemDir::Index& RealFileSystemDir::indexOf(const std::string& folderRelative) const {
  auto cached = indexes_->find(folderRelative);
  if (cached != indexes_->end()) return cached->second;
  Index index;
  std::error_code ec;
  fs::path folder = folderRelative.empty() ? base_ : base_ / folderRelative;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string stored = it->path().filename().string();
    fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    // The status was taken without following links, so a link to a folder is recorded as a link
    // and not as a directory.
    Entry entry{stored, fs::is_directory(status), fs::is_symlink(status)};
    // Directory order is arbitrary: keep the smallest spelling so the choice is stable.
    std::string key = text::toLowerAscii(stored);
    auto [slot, inserted] = index.emplace(key, entry);
    // With RA2.MIX and ra2.mix in one folder, RA2.MIX is kept because capitals sort first. The
    // other spelling can then be reached just by a case-sensitive lookup.
    if (!inserted && stored < slot->second.storedName) slot->second = entry;
  }
  return indexes_->emplace(folderRelative, std::move(index)).first->second;
}

// Acts on the shared cache, so other directory objects of the same root also read the folder
// afresh at their next lookup.
void RealFileSystemDir::invalidate(const std::string& folderRelative) const {
  indexes_->erase(folderRelative);
}

void RealFileSystemDir::invalidateDirectoryIndex(std::string_view folder) {
  if (folder.empty()) {
    invalidate(prefix_);
    return;
  }
  // The cache is keyed by stored spellings, so the path has to be resolved to them before its
  // entry can be dropped. A path that does not resolve leaves the cache alone.
  if (std::optional<std::string> normalized = tryNormalizeGamePath(folder)) {
    if (std::optional<Resolved> resolved = resolveFolder(*normalized, caseSensitive_))
      invalidate(resolved->relative);
  }
}

std::optional<RealFileSystemDir::Entry> RealFileSystemDir::findEntry(const std::string& folderRelative,
                                                                     std::string_view name,
                                                                     bool caseSensitive) const {
  // Exact lookups go to the disk each time and bypass the cache. The other branch may answer from
  // an index read earlier, which is why writers must invalidate.
  if (caseSensitive) {
    // The index keeps one spelling per key; look at the disk for the exact one.
    std::error_code ec;
    fs::path exact = (folderRelative.empty() ? base_ : base_ / folderRelative) / std::string(name);
    fs::file_status status = fs::symlink_status(exact, ec);
    if (ec || !fs::exists(status)) return std::nullopt;
    return Entry{std::string(name), fs::is_directory(status), fs::is_symlink(status)};
  }
  const Index& index = indexOf(folderRelative);
  auto it = index.find(text::toLowerAscii(name));
  if (it == index.end()) return std::nullopt;
  return it->second;
}

std::optional<RealFileSystemDir::Resolved> RealFileSystemDir::resolveFolder(std::string_view folderPath,
                                                                            bool caseSensitive) const {
  // Starts at this directory, which is also the result for an empty path. The result carries both
  // the path on disk and the cache key, in stored spellings: "maps/custom" may come back as
  // "Maps/Custom".
  Resolved resolved{root_, prefix_};
  if (folderPath.empty()) return resolved;
  for (std::string_view segment : text::split(folderPath, '/')) {
    std::optional<Entry> entry = findEntry(resolved.relative, segment, caseSensitive);
    // A link on the way counts as not found, so a path is not followed through it to some other
    // folder.
    if (!entry || !entry->isDirectory || entry->isLink) return std::nullopt;
    resolved.path /= entry->storedName;
    resolved.relative = joinRelative(resolved.relative, entry->storedName);
  }
  return resolved;
}

std::optional<RealFileSystemDir::Resolved> RealFileSystemDir::resolveFile(std::string_view path,
                                                                          bool caseSensitive) const {
  auto [folderPath, leaf] = splitParent(path);
  std::optional<Resolved> folder = resolveFolder(folderPath, caseSensitive);
  if (!folder) return std::nullopt;
  std::optional<Entry> entry = findEntry(folder->relative, leaf, caseSensitive);
  // A split file has no entry under its own name, so the spelling asked for is used instead. Such
  // a result names a path that need not exist, and callers must ask partsOf before opening it.
  std::string stored = entry ? entry->storedName : std::string(leaf);
  if (entry && (entry->isDirectory || entry->isLink)) return std::nullopt;
  // Part 000 stands for the whole split file; without it the remaining parts are not found as a
  // file.
  if (!entry && !findEntry(folder->relative, partName(leaf, 0), caseSensitive)) return std::nullopt;
  return Resolved{folder->path / stored, joinRelative(folder->relative, stored)};
}

std::vector<fs::path> RealFileSystemDir::partsOf(const Resolved& file) const {
  std::vector<fs::path> parts;
  // An empty result means that the file is stored whole. With parts 000, 001 and 003 on disk the
  // result is the first two.
  std::string folderRelative(splitParent(file.relative).first);
  std::string_view leaf = splitParent(file.relative).second;
  // Numbering is contiguous: the first gap ends the file.
  for (int number = 0;; ++number) {
    std::optional<Entry> part = findEntry(folderRelative, partName(leaf, number), caseSensitive_);
    if (!part || part->isDirectory || part->isLink) break;
    parts.push_back(file.path.parent_path() / part->storedName);
  }
  return parts;
}

std::vector<std::string> RealFileSystemDir::getEntries() const {
  std::vector<std::string> names;
  CaseInsensitiveSet seen;
  for (const auto& [key, entry] : indexOf(prefix_)) {
    if (entry.isLink) continue;
    std::string shown = entry.storedName;
    if (!entry.isDirectory) {
      if (auto part = parsePartName(shown)) {
        // A split file is listed once, by its part 000 and under the name without the part ending.
        if (part->second != 0) continue;
        shown = part->first;
      }
    }
    // A whole copy and a part 000 of the same name can both be present, so the shown name is
    // checked once more.
    if (seen.insert(shown)) names.push_back(shown);
  }
  return names;
}

// Gives the names as they are on disk: unlike in getEntries, each part of a split file appears by
// itself.
std::vector<std::string> RealFileSystemDir::getRawFiles() const {
  std::vector<std::string> names;
  for (const auto& [key, entry] : indexOf(prefix_)) {
    if (!entry.isDirectory && !entry.isLink) names.push_back(entry.storedName);
  }
  return names;
}

std::vector<std::string> RealFileSystemDir::getEntriesRecursive(
    std::string_view prefix, const CaseInsensitiveSet& skipTopLevel) const {
  std::vector<std::string> files;
  // A prefix that cannot be normalized is treated as empty, so the listing then covers this
  // directory. A prefix that is valid but absent gives an empty list.
  std::optional<Resolved> start = resolveFolder(tryNormalizeGamePath(prefix).value_or(""), caseSensitive_);
  if (!start) return files;
  // Depth-first over stored spellings; links are never entered.
  std::vector<std::pair<std::string, std::string>> pending{{start->relative, ""}};
  while (!pending.empty()) {
    // The pair is copied out before pop_back, as a reference into the vector would dangle. The
    // first string is the cache key, the second the path shown to the caller, which is relative to
    // the prefix.
    auto [folder, shown] = pending.back();
    pending.pop_back();
    CaseInsensitiveSet seenHere;
    for (const auto& [key, entry] : indexOf(folder)) {
      if (entry.isLink) continue;
      if (entry.isDirectory) {
        // Skipping applies to the first level of an unprefixed listing; a folder of the same name
        // deeper down is still entered.
        if (shown.empty() && prefix.empty() && skipTopLevel.contains(entry.storedName)) continue;
        pending.emplace_back(joinRelative(folder, entry.storedName), joinRelative(shown, entry.storedName));
        continue;
      }
      std::string leaf = entry.storedName;
      if (auto part = parsePartName(leaf)) {
        if (part->second != 0) continue;
        leaf = part->first;
      }
      if (seenHere.insert(leaf)) files.push_back(joinRelative(shown, leaf));
    }
  }
  // The walk order depends on the stack and the indexes, so sorting gives callers a stable list.
  std::sort(files.begin(), files.end());
  return files;
}

bool RealFileSystemDir::containsEntry(std::string_view path) const {
  std::optional<std::string> normalized = tryNormalizeGamePath(path);
  if (!normalized) return false;
  auto [folderPath, leaf] = splitParent(*normalized);
  std::optional<Resolved> folder = resolveFolder(folderPath, caseSensitive_);
  if (!folder) return false;
  std::optional<Entry> entry = findEntry(folder->relative, leaf, caseSensitive_);
  // The first test covers folders and whole files; resolveFile adds split files, which have no
  // entry under their own name.
  return (entry && !entry->isLink) || resolveFile(*normalized, caseSensitive_).has_value();
}

bool RealFileSystemDir::containsFile(std::string_view path) const {
  std::optional<std::string> normalized = tryNormalizeGamePath(path);
  return normalized && resolveFile(*normalized, caseSensitive_).has_value();
}

// Takes a single name in this directory, not a path, and returns its spelling on disk. Since it
// looks at entries alone, a split file is not found under its joined name.
std::optional<std::string> RealFileSystemDir::resolveEntryName(std::string_view name) const {
  std::optional<Entry> entry = findEntry(prefix_, name, caseSensitive_);
  if (!entry || entry->isLink) return std::nullopt;
  return entry->storedName;
}

std::optional<std::string> RealFileSystemDir::fixEntryCase(std::string_view path) const {
  std::optional<std::string> normalized = tryNormalizeGamePath(path);
  if (!normalized) return std::nullopt;
  std::optional<Resolved> file = resolveFile(*normalized, caseSensitive_);
  // Drops this directory's own prefix and the slash after it. With prefix "Maps", the file
  // "Maps/Custom/a.map" is cut at 5 and gives "Custom/a.map".
  if (file) return file->relative.substr(prefix_.empty() ? 0 : prefix_.size() + 1);
  std::optional<Resolved> folder = resolveFolder(*normalized, caseSensitive_);
  if (folder) return folder->relative.substr(prefix_.empty() ? 0 : prefix_.size() + 1);
  return std::nullopt;
}

VirtualFile RealFileSystemDir::getRawFile(std::string_view path, std::optional<bool> caseSensitive) const {
  std::string normalized = normalizeGamePath(path);
  std::optional<Resolved> file = resolveFile(normalized, caseSensitive.value_or(caseSensitive_));
  if (!file) {
    throw FileNotFoundError("File " + quotedName(path) + " not found in directory " +
                            quotedName(displayFolder()));
  }
  // The returned file carries the name as the caller spelled it, even if the spelling on disk
  // differs.
  std::string leaf(gamePathLeaf(normalized));
  // Parts win over a whole file of the same name. A write must therefore clear away old parts, or
  // reads would go on returning the old content.
  std::vector<fs::path> parts = partsOf(*file);
  if (parts.empty()) return VirtualFile::fromMappedFile(file->path.string(), leaf);
  std::vector<uint8_t> joined;
  // A split file is joined in memory, so reading one takes as much memory as its full size; a
  // whole file is mapped instead.
  for (const fs::path& part : parts) {
    VirtualFile piece = VirtualFile::fromMappedFile(part.string(), leaf);
    joined.insert(joined.end(), piece.getBytes().begin(), piece.getBytes().end());
  }
  return VirtualFile::fromBytes(std::move(joined), leaf);
}

std::optional<uint64_t> RealFileSystemDir::fileSize(std::string_view path) const {
  std::optional<std::string> normalized = tryNormalizeGamePath(path);
  std::optional<Resolved> file = normalized ? resolveFile(*normalized, caseSensitive_) : std::nullopt;
  if (!file) return std::nullopt;
  std::vector<fs::path> parts = partsOf(*file);
  // Without parts the file itself is measured, so both storage forms share the loop below. One
  // unreadable piece makes the size unknown rather than too small.
  if (parts.empty()) parts.push_back(file->path);
  uint64_t total = 0;
  for (const fs::path& part : parts) {
    std::error_code ec;
    uint64_t size = fs::file_size(part, ec);
    if (ec) return std::nullopt;
    total += size;
  }
  return total;
}

RealFileSystemDir::Resolved RealFileSystemDir::createFolders(std::string_view folderPath) {
  Resolved resolved{root_, prefix_};
  if (folderPath.empty()) return resolved;
  for (std::string_view segment : text::split(folderPath, '/')) {
    // An existing folder is reused in its stored spelling: with "Maps" on disk and case ignored, a
    // request for "maps/custom" creates custom inside Maps.
    std::optional<Entry> entry = findEntry(resolved.relative, segment, caseSensitive_);
    if (entry && (entry->isLink || !entry->isDirectory)) {
      throw IOError("Cannot create directory " + quotedName(segment) + " in " + quotedName(displayFolder()) +
                    ": a file or link of that name exists");
    }
    std::string stored = entry ? entry->storedName : std::string(segment);
    fs::path next = resolved.path / stored;
    if (!entry) {
      // EEXIST is accepted because the folder can appear between the lookup and this call.
      if (::mkdir(next.c_str(), 0755) != 0 && errno != EEXIST) {
        // Saved at once, since later calls may change errno.
        int err = errno;
        if (err == ENAMETOOLONG || err == EINVAL) {
          throw NameNotAllowedError("Directory name " + quotedName(segment) + " is not allowed");
        }
        throwWriteFailure(err, std::string(segment), displayFolder());
      }
      // The parent's cached index was read before the folder existed; without this, the next
      // lookup would not find it.
      invalidate(resolved.relative);
    }
    resolved.path = next;
    resolved.relative = joinRelative(resolved.relative, stored);
  }
  return resolved;
}

namespace {

// Every spelling of `leaf`, and every part of it, in `folder` except `keep`; never a folder.
std::vector<fs::path> staleCopies(const fs::path& folder, const std::vector<std::string>& keep,
                                  std::string_view leaf) {
  std::error_code ec;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string stored = it->path().filename().string();
    if (std::find(keep.begin(), keep.end(), stored) != keep.end()) continue;
    // A view into either stored or part, both of which live until the end of the loop body. For
    // leaf ra2.mix with ra2.mix kept, RA2.MIX and ra2.mix.part000 are stale and ra2.mix.bak is
    // not.
    std::string_view logical = stored;
    std::optional<std::pair<std::string, int>> part = parsePartName(stored);
    if (part) logical = part->first;
    if (!text::equalsIgnoreCase(logical, leaf)) continue;
    fs::file_status status = it->symlink_status(ec);
    if (!ec && !fs::is_directory(status)) stale.push_back(it->path());
  }
  return stale;
}

// Completes a switched write: the pieces still under their temporary names
// move into place, then the old spellings and parts go, then the record.
void completeSwitch(const fs::path& folder, std::string_view leaf, std::string_view generation,
                    const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces) {
    const fs::path temporary = folder / temporaryName(piece, generation);
    // A piece no longer under its temporary name was moved by an earlier, interrupted run.
    // Skipping it allows this function to be run again on the same record.
    if (fs::exists(fs::symlink_status(temporary))) ::rename(temporary.c_str(), (folder / piece).c_str());
  }
  std::error_code ec;
  // Stale parts have to go because partsOf would pick them up, either in place of a new whole file
  // or as a tail behind fewer new parts.
  for (const fs::path& path : staleCopies(folder, pieces, leaf)) fs::remove(path, ec);
  // The record goes last: if it went earlier, a crash could leave stale copies behind with nothing
  // to tell recovery about them.
  fs::remove(folder / switchRecordName(leaf, generation), ec);
}

// Writes the switch record: the names of the pieces, one a line. It lands by
// one rename, so it is either absent or whole.
int writeSwitchRecord(const fs::path& folder, std::string_view leaf, std::string_view generation,
                      const std::vector<std::string>& pieces) {
  std::string text;
  for (const std::string& piece : pieces) text += piece + "\n";
  // The temporary name of the record ends in the writing marker and a generation, so recovery sees
  // it as a temporary and not as a record until the rename.
  const fs::path temporary = folder / temporaryName(switchRecordName(leaf, generation), generation);
  int err = writeNewFile(temporary, 0, text.size(), [&](uint64_t offset, std::span<uint8_t> out) {
    // writeNewFile asks for offsets below the length it was given, so the subtraction cannot wrap.
    const size_t n = std::min<size_t>(out.size(), text.size() - static_cast<size_t>(offset));
    std::memcpy(out.data(), text.data() + offset, n);
    return n;
  });
  if (err == 0 && ::rename(temporary.c_str(), (folder / switchRecordName(leaf, generation)).c_str()) != 0) {
    err = errno;
  }
  // Covers a failed write as well as a failed rename, so no half-made record stays behind.
  if (err != 0) ::unlink(temporary.c_str());
  return err;
}

// One folder of recovery: switches recorded are completed, other temporaries removed.
void recoverFolder(const fs::path& folder) {
  std::error_code ec;
  // Names are collected first and acted on afterwards, so the folder is not changed while it is
  // being listed.
  std::vector<fs::path> records, temporaries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string stored = it->path().filename().string();
    if (fs::is_directory(it->symlink_status(ec))) continue;
    if (splitMarked(stored, kSwitchMarker)) records.push_back(it->path());
    if (splitMarked(stored, kTemporaryMarker)) temporaries.push_back(it->path());
  }
  // Records must come before the removal below, because the pieces of a recorded write may still
  // be under their temporary names and would be deleted.
  for (const fs::path& record : records) {
    // The result can be dereferenced unchecked because the list holds just names that already
    // matched this marker.
    const auto [leaf, generation] = *splitMarked(record.filename().string(), kSwitchMarker);
    std::vector<std::string> pieces;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) pieces.push_back(line);
    }
    completeSwitch(folder, leaf, generation, pieces);
  }
  // What remains belongs to writes that never got a record, so the old copy still counts. Files
  // that completeSwitch has moved are gone from here, and removing a missing path is no error.
  for (const fs::path& temporary : temporaries) fs::remove(temporary, ec);
}

}  // namespace

// Must not run while a write is in progress, since it would delete that write's temporary files.
// It suits the moment storage is opened, before anything is written.
void RealFileSystemDir::recoverInterruptedWrites() {
  std::vector<fs::path> folders{root_};
  std::error_code ec;
  // The iterator does not enter linked folders by default. The folders are listed in full before
  // any is repaired, so the walk does not run over a changing tree.
  for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    if (fs::is_directory(it->symlink_status(ec))) folders.push_back(it->path());
  }
  for (const fs::path& folder : folders) recoverFolder(folder);
  // Files may have moved or vanished in many folders, so the whole shared cache is dropped.
  indexes_->clear();
}

void RealFileSystemDir::writeFile(const VirtualFile& file, std::optional<std::string_view> path) {
  std::span<const uint8_t> bytes = file.getBytes();
  // Without a path the file goes under its own name. The lambda holds a view of the bytes, which
  // is enough because writeStream finishes reading before it returns.
  writeStream(path.value_or(file.filename()), bytes.size(), [bytes](uint64_t offset, std::span<uint8_t> out) {
    size_t count = static_cast<size_t>(std::min<uint64_t>(out.size(), bytes.size() - offset));
    std::memcpy(out.data(), bytes.data() + offset, count);
    return count;
  });
}

void RealFileSystemDir::writeStream(std::string_view path, uint64_t size, const ChunkReader& read) {
  std::string normalized = normalizeGamePath(path);
  auto [folderPath, leafView] = splitParent(normalized);
  std::string leaf(leafView);
  // Such a name would later be read as a piece of another file: a file called a.mix.part000 would
  // show up as a.mix.
  if (parsePartName(leaf)) throw NameNotAllowedError("File name " + quotedName(leaf) + " is not allowed");
  // Missing folders are made before any byte is written, and they stay even if the write then
  // fails.
  Resolved folder = createFolders(folderPath);

  std::optional<Entry> existing = findEntry(folder.relative, leaf, caseSensitive_);
  // Checked up front so that the rename at the end does not replace a link or run into a folder.
  if (existing && (existing->isDirectory || existing->isLink)) {
    throw IOError("Cannot write file " + quotedName(normalized) + ": a " +
                  (existing->isLink ? "link" : "directory") + " of that name exists in " +
                  quotedName(displayFolder()));
  }
  struct Piece {
    std::string name;
    uint64_t start, length;
  };
  std::vector<Piece> pieces;
  // A file of exactly the part size stays whole, and an empty file becomes one piece of length 0.
  if (size <= partSize_) {
    pieces.push_back({leaf, 0, size});
  } else {
    // With a part size of 100, a file of 250 bytes becomes part 000 at 0, part 001 at 100 and part
    // 002 at 200 with the last 50 bytes.
    for (uint64_t offset = 0, number = 0; offset < size; offset += partSize_, ++number) {
      pieces.push_back(
          {partName(leaf, static_cast<int>(number)), offset, std::min<uint64_t>(partSize_, size - offset)});
    }
  }
  // Every piece is written under a temporary name first; only a complete set
  // replaces the old copy, so a failure midway leaves the old one whole.
  const std::string generation = newGeneration();
  std::vector<std::string> names;
  for (const Piece& piece : pieces) {
    const fs::path temporary = folder.path / temporaryName(piece.name, generation);
    // The reader is given offsets within the whole file, not within the piece, and it is asked for
    // them in rising order.
    const int err = writeNewFile(temporary, piece.start, piece.length, read);
    // Added before the error check, so the cleanup below also removes the piece that failed
    // halfway.
    names.push_back(piece.name);
    if (err != 0) {
      for (const std::string& name : names) ::unlink((folder.path / temporaryName(name, generation)).c_str());
      invalidate(folder.relative);
      throwWriteFailure(err, normalized, displayFolder());
    }
  }
  // The short route needs a single piece and no other spelling or part to remove. Writing ra2.mix
  // over an old ra2.mix qualifies; with RA2.MIX or ra2.mix.part000 on disk the switch record is
  // needed.
  if (names.size() == 1 && staleCopies(folder.path, names, leaf).empty()) {
    // One rename replaces the file: atomic as it is.
    const fs::path temporary = folder.path / temporaryName(names.front(), generation);
    if (::rename(temporary.c_str(), (folder.path / names.front()).c_str()) != 0) {
      // Kept before the unlink below, which may overwrite errno.
      const int err = errno;
      ::unlink(temporary.c_str());
      invalidate(folder.relative);
      throwWriteFailure(err, normalized, displayFolder());
    }
  } else {
    // Several renames and removals: the switch record makes them one step.
    // Once it exists the new copy wins, and opening storage after a crash
    // completes what is left (recoverInterruptedWrites).
    if (const int err = writeSwitchRecord(folder.path, leaf, generation, names); err != 0) {
      // No record exists yet, so the old copy still counts and the new pieces can simply be
      // dropped.
      for (const std::string& name : names) ::unlink((folder.path / temporaryName(name, generation)).c_str());
      invalidate(folder.relative);
      throwWriteFailure(err, normalized, displayFolder());
    }
    completeSwitch(folder.path, leaf, generation, names);
  }
  // The names in the folder may have changed, and a cached index would go on giving the old ones.
  invalidate(folder.relative);
}

void RealFileSystemDir::deleteFile(std::string_view path, std::optional<bool> caseSensitive) {
  std::optional<std::string> normalized = tryNormalizeGamePath(path);
  if (!normalized)
    throw NameNotAllowedError("File name " + quotedName(path) + " is not allowed for deletion");
  std::optional<Resolved> file = resolveFile(*normalized, caseSensitive.value_or(caseSensitive_));
  // Deleting a file that is not there is not an error.
  if (!file) return;
  // The parts come first, in number order. Once part 000 is gone, resolveFile no longer finds the
  // split file, even if a later removal fails.
  std::vector<fs::path> targets = partsOf(*file);
  targets.push_back(file->path);
  std::error_code ec;
  for (const fs::path& target : targets) {
    // The path of a split file itself usually does not exist, so a missing target is passed over.
    if (!fs::remove(target, ec) && ec && ec != std::errc::no_such_file_or_directory) {
      throw IOError("Could not delete " + quotedName(*normalized) + " in directory " +
                    quotedName(displayFolder()) + " (" + ec.message() + ")");
    }
  }
  // The key is the parent folder in its stored spelling, taken from the resolved file and not from
  // the caller's path.
  invalidate(std::string(splitParent(file->relative).first));
}

RealFileSystemDir RealFileSystemDir::getDirectory(std::string_view path) const {
  std::optional<std::string> normalized = tryNormalizeGamePath(path);
  std::optional<Resolved> folder = normalized ? resolveFolder(*normalized, caseSensitive_) : std::nullopt;
  if (!folder) throw FileNotFoundError("Directory " + quotedName(path) + " not found");
  // The new object shares the index cache, so a change made through either of the two is seen by
  // the other.
  return RealFileSystemDir(base_, folder->relative, caseSensitive_, partSize_, indexes_);
}

std::shared_ptr<const GameDirectory> RealFileSystemDir::subdirectory(std::string_view path) const {
  std::optional<std::string> normalized = tryNormalizeGamePath(path);
  std::optional<Resolved> folder = normalized ? resolveFolder(*normalized, caseSensitive_) : std::nullopt;
  // Reports a missing folder as null, where getDirectory throws.
  if (!folder) return nullptr;
  return std::shared_ptr<const GameDirectory>(
      new RealFileSystemDir(base_, folder->relative, caseSensitive_, partSize_, indexes_));
}

RealFileSystemDir RealFileSystemDir::getOrCreateDirectory(std::string_view path) {
  // Existing folders are accepted as they are, so a repeated call gives the same folder; a file or
  // link in the way raises an error.
  Resolved folder = createFolders(normalizeGamePath(path));
  return RealFileSystemDir(base_, folder.relative, caseSensitive_, partSize_, indexes_);
}

void RealFileSystemDir::deleteDirectory(std::string_view path, bool recursive) {
  std::optional<std::string> normalized = tryNormalizeGamePath(path);
  std::optional<Resolved> folder = normalized ? resolveFolder(*normalized, caseSensitive_) : std::nullopt;
  if (!folder) {
    throw FileNotFoundError("Directory " + quotedName(path) +
                            " not found for deletion (case-insensitive check failed).");
  }
  std::error_code ec;
  // Without recursive, a folder that still has content is refused before anything is removed.
  if (!recursive && !fs::is_empty(folder->path, ec)) {
    throw IOError("Can't delete non-empty directory when recursive = false");
  }
  // remove_all does not follow links: a link inside is removed, not its target.
  fs::remove_all(folder->path, ec);
  if (ec) {
    throw IOError("Could not delete directory " + quotedName(*normalized) + " (" + ec.message() + ")");
  }
  // Indexes of the folder and all below it are now void. The plain prefix test may also drop a
  // neighbour, as "Maps2" when "Maps" is deleted, which costs just another read of that folder.
  for (auto it = indexes_->begin(); it != indexes_->end();) {
    it = text::startsWithIgnoreCase(it->first, folder->relative) ? indexes_->erase(it) : std::next(it);
  }
  // The parent's index still lists the deleted folder and has to be read again.
  invalidate(std::string(splitParent(folder->relative).first));
}

}  // namespace veldrun
