/*
 * Walks, writes, reads, copies, compares and flushes folder trees through file descriptors. Walks
 * open each subfolder relative to its parent's descriptor and refuse links, so a path is not
 * resolved again from the top at each step. TreeWriter divides a file into pieces and writes them
 * all through writePieces, and readTreeFile joins them again, so both must agree on partName.
 * Copying and comparing start from listTree and depend on its fixed order. System errors end in
 * fail, which reports a full disk or quota as its own exception type.
 */
#include "engine/mods/install/content_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "common/text.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun::mods {

namespace {

using shell::UniqueFd;

// O_DIRECTORY with O_NOFOLLOW makes the open fail when the last component is a link, even one that
// leads to a folder.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr size_t kCopyChunk = size_t{1} << 20;

// Takes the error number as an argument, so it is captured before formatting the message can
// change errno. A full disk and an exceeded quota get their own type so that callers can tell them
// from other failures.
[[noreturn]] void fail(std::string_view what, std::string_view path, int err) {
  if (err == ENOSPC || err == EDQUOT) throw StorageQuotaError();
  throw IOError(fmt::format("Could not {} {}: {}", what, quotedName(path), std::strerror(err)));
}
[[noreturn]] void fail(std::string_view what, std::string_view path, const std::error_code& error) {
  fail(what, path, error.value());
}

UniqueFd openRoot(const std::string& root) {
  UniqueFd fd(::open(root.c_str(), kFolderFlags));
  if (!fd) fail("open the folder", root, errno);
  return fd;
}

// Pads to at least three digits: number 2 of "a.mix" is "a.mix.part002", and number 1000 simply
// gets four. Changing this format would make split files already on disk unreadable.
std::string partName(std::string_view leaf, uint64_t number) {
  return fmt::format("{}.part{:03d}", leaf, number);
}

std::string join(std::string_view folder, std::string_view name) {
  return folder.empty() ? std::string(name) : std::string(folder) + "/" + std::string(name);
}

// Depth first, with names sorted within each folder. The result is not the order of the full
// paths: folder "a" and its "a/x" come before "a.b", although "a.b" sorts before "a/x" as text.
// sameTree relies on two equal trees being listed alike.
void listInto(int folder, const std::string& prefix, std::vector<TreeEntry>& out) {
  std::error_code error;
  std::vector<std::string> names = shell::listFolderNames(folder, error);
  if (error) fail("list", prefix.empty() ? "." : prefix, error);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    struct stat info {};
    std::string path = join(prefix, name);
    // Inspects the entry itself and not what a link points to, so a link is listed as a link.
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) fail("inspect", path, errno);
    if (S_ISDIR(info.st_mode)) {
      out.push_back({path, TreeEntryKind::Folder, 0});
      // The open refuses links again, so an entry swapped for a link after the inspection gives an
      // error instead of leading out of the tree.
      UniqueFd child(::openat(folder, name.c_str(), kFolderFlags));
      if (!child) fail("open the folder", path, errno);
      listInto(child.get(), path, out);
    } else if (S_ISREG(info.st_mode)) {
      out.push_back({path, TreeEntryKind::File, static_cast<uint64_t>(info.st_size)});
    } else {
      out.push_back({path, S_ISLNK(info.st_mode) ? TreeEntryKind::Link : TreeEntryKind::Other, 0});
    }
  }
}

// Opens the folder at `segments` below `root` without creating anything.
UniqueFd openFolderBelow(int root, std::span<const std::string_view> segments, std::string_view path) {
  // Works on a duplicate, so that the loop can close each folder as it moves on while the caller's
  // descriptor stays open. With no segments the result is the duplicate of the root.
  UniqueFd current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
  for (std::string_view segment : segments) {
    UniqueFd next(::openat(current.get(), std::string(segment).c_str(), kFolderFlags));
    if (!next) {
      // A missing folder on the way, or something else in its place, means that the file does not
      // exist. Other errors, such as denied access, stay errors.
      if (errno == ENOENT || errno == ENOTDIR)
        throw FileNotFoundError("File " + quotedName(path) + " not found");
      fail("open the folder of", path, errno);
    }
    current = std::move(next);
  }
  return current;
}

// Reads all of `fd` through `visit`.
void readAll(int fd, std::string_view path, const ByteVisitor& visit, std::vector<uint8_t>& buffer) {
  // A read interrupted by a signal is repeated and a short read is passed on as it is; only 0 ends
  // the file. The buffer is reused, so a visitor must not keep the span.
  while (true) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("read", path, errno);
    if (n == 0) return;
    visit(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(n)));
  }
}

void writeAllBytes(int fd, std::span<const uint8_t> bytes, std::string_view path) {
  std::span<const char> text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (std::error_code error = shell::writeAll(fd, text)) fail("write", path, error);
}

void syncFd(int fd, std::string_view path) {
  // EINVAL and EROFS mean that this object cannot be flushed or that its file system is read-only.
  // Neither says that written data was lost, so they are not treated as failures.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) fail("flush", path, errno);
}

// Flushes the contents before the folder that lists them, so the folder's own flush comes last.
// Links and special files are passed over.
void syncInto(int folder, const std::string& prefix) {
  std::error_code error;
  for (const std::string& name : shell::listFolderNames(folder, error)) {
    struct stat info {};
    std::string path = join(prefix, name);
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) fail("inspect", path, errno);
    if (S_ISDIR(info.st_mode)) {
      UniqueFd child(::openat(folder, name.c_str(), kFolderFlags));
      if (!child) fail("open the folder", path, errno);
      syncInto(child.get(), path);
    } else if (S_ISREG(info.st_mode)) {
      UniqueFd file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
      if (!file) fail("open", path, errno);
      syncFd(file.get(), path);
    }
  }
  // The listing error is looked at after the loop but before the folder itself is flushed, so an
  // incomplete listing never counts as a flushed folder.
  if (error) fail("list", prefix.empty() ? "." : prefix, error);
  syncFd(folder, prefix.empty() ? "." : prefix);
}

}  // namespace

std::vector<TreeEntry> listTree(const std::string& root) {
  std::vector<TreeEntry> entries;
  UniqueFd fd = openRoot(root);
  listInto(fd.get(), "", entries);
  return entries;
}

// A part size of 0 is raised to 1, because write divides by it.
TreeWriter::TreeWriter(const std::string& root, uint64_t partSize)
    : root_(root), partSize_(std::max<uint64_t>(partSize, 1)), folders_(openRoot(root)) {}

void TreeWriter::write(std::string_view path, uint64_t size, const ContentChunkReader& read,
                       const ByteVisitor& observe) {
  std::string leaf(gamePathLeaf(path));
  std::vector<Piece> pieces;
  // With a part size of 4, a file of 4 bytes stays whole under its own name, 10 bytes become parts
  // of 4, 4 and 2, and 8 bytes become 4, 4 and 0.
  if (size <= partSize_) {
    pieces.push_back({leaf, size});
  } else {
    for (uint64_t number = 0; number <= size / partSize_; ++number) {
      pieces.push_back({partName(leaf, number), std::min(partSize_, size - number * partSize_)});
    }
  }
  writePieces(path, pieces, size, read, observe);
}

// The listed size is the expected size, so a file that grew or shrank since the listing fails the
// copy. Keeping the name on disk means that a part stays a part and is not split again.
void TreeWriter::copyFrom(const std::string& sourceRoot, const TreeEntry& file) {
  // The piece is copied whole under its own name.
  writePieces(file.path, {{std::string(gamePathLeaf(file.path)), file.size}}, file.size,
              openTreeFile(sourceRoot, file.path), {});
}

void TreeWriter::writePieces(std::string_view path, const std::vector<Piece>& pieces, uint64_t size,
                             const ContentChunkReader& read, const ByteVisitor& observe) {
  std::vector<std::string> segments;
  for (std::string_view segment : text::split(path, '/')) segments.emplace_back(segment);
  std::error_code error;
  // Creates what is missing of the path without its last segment: for "a/b/c.mix" the folders "a"
  // and "a/b". The descriptor is a plain number that is not closed here.
  int folder = folders_.open(std::span(segments).first(segments.size() - 1), error);
  if (error) fail("create the folders of", path, error);
  std::vector<std::string> created;
  try {
    // The buffer fits the file, from 1 byte up to 1 MiB. The lower bound keeps it from being empty
    // for an empty file.
    std::vector<uint8_t> chunk(
        static_cast<size_t>(std::min<uint64_t>(std::max<uint64_t>(size, 1), kCopyChunk)));
    uint64_t offset = 0;
    for (const Piece& piece : pieces) {
      // O_EXCL makes an existing file an error, so nothing already stored is overwritten.
      UniqueFd out(
          ::openat(folder, piece.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
      if (!out) fail("create", path, errno);
      // Noted only after the create succeeded. The clean-up below therefore deletes files made by
      // this call and never one that was already there.
      created.push_back(piece.name);
      for (uint64_t done = 0; done < piece.length;) {
        size_t wanted = static_cast<size_t>(std::min<uint64_t>(piece.length - done, chunk.size()));
        // A reader may return less than asked and the loop goes on from the new offset. The outer
        // min keeps an overstated count from running past the buffer.
        size_t got = std::min(read(offset, std::span(chunk.data(), wanted)), wanted);
        if (got == 0) {
          throw IOError(fmt::format("{} ended after {} of its {} bytes", quotedName(path), offset, size));
        }
        std::span<const uint8_t> bytes(chunk.data(), got);
        writeAllBytes(out.get(), bytes, path);
        if (observe) observe(bytes);
        done += got;
        offset += got;
      }
    }
    uint8_t extra;
    // Probes for one byte just past the expected end, which must give 0. It also checks an empty
    // file, for which the loop above reads nothing.
    if (read(size, std::span(&extra, 1)) != 0) {
      throw IOError(fmt::format("{} holds more than its {} bytes", quotedName(path), size));
    }
  } catch (...) {
    // Removes the pieces, including complete earlier parts, since a contiguous run of parts would
    // read back as a shorter file. Folders created on the way stay.
    for (const std::string& name : created) ::unlinkat(folder, name.c_str(), 0);
    throw;
  }
}

// Only the file stays open after the return. The descriptor is shared because a std::function must
// be copyable; copies of the reader use the same one, and it is closed with the last of them.
// Reads name their offset, so copies do not disturb each other's position.
ContentChunkReader openTreeFile(const std::string& root, std::string_view path) {
  std::vector<std::string_view> segments = text::split(path, '/');
  UniqueFd rootFd = openRoot(root);
  UniqueFd folder = openFolderBelow(rootFd.get(), std::span(segments).first(segments.size() - 1), path);
  auto file = std::make_shared<UniqueFd>(
      ::openat(folder.get(), std::string(segments.back()).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!*file) {
    if (errno == ENOENT) throw FileNotFoundError("File " + quotedName(path) + " not found");
    fail("open", path, errno);
  }
  return [file, name = std::string(path)](uint64_t offset, std::span<uint8_t> out) -> size_t {
    while (true) {
      ssize_t n = ::pread(file->get(), out.data(), out.size(), static_cast<off_t>(offset));
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) fail("read", name, errno);
    }
  };
}

void readTreeFile(const std::string& root, std::string_view path, const ByteVisitor& visit) {
  std::vector<std::string_view> segments = text::split(path, '/');
  UniqueFd rootFd = openRoot(root);
  UniqueFd folder = openFolderBelow(rootFd.get(), std::span(segments).first(segments.size() - 1), path);
  std::string leaf(segments.back());
  std::vector<uint8_t> buffer(kCopyChunk);
  // A file under its plain name wins; parts are looked for only when that name does not exist. Any
  // other error stops here, so an unreadable file is not mistaken for a split one.
  UniqueFd whole(::openat(folder.get(), leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (whole) {
    readAll(whole.get(), path, visit, buffer);
    return;
  }
  if (errno != ENOENT) fail("open", path, errno);
  // Numbering is contiguous: the first gap ends the file.
  for (uint64_t number = 0;; ++number) {
    UniqueFd part(::openat(folder.get(), partName(leaf, number).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!part) {
      if (errno != ENOENT) fail("open", path, errno);
      // No whole file and no part 0 means that there is no such file. A later missing part is
      // simply the end.
      if (number == 0) throw FileNotFoundError("File " + quotedName(path) + " not found");
      return;
    }
    readAll(part.get(), path, visit, buffer);
  }
}

void copyTree(const std::string& from, const std::string& to, std::span<const std::string_view> firstFiles,
              std::span<const std::string_view> lastFiles) {
  std::vector<TreeEntry> entries = listTree(from);
  if (std::error_code error = shell::createFolders(to)) fail("create", to, error);
  std::vector<const TreeEntry*> folders, files;
  for (const TreeEntry& entry : entries) {
    if (entry.kind == TreeEntryKind::Folder) folders.push_back(&entry);
    if (entry.kind == TreeEntryKind::File) files.push_back(&entry);
    // Refuses the tree before any file is copied, though the folder `to` may already have been
    // created.
    if (entry.kind == TreeEntryKind::Link || entry.kind == TreeEntryKind::Other)
      throw IOError("Cannot copy " + quotedName(entry.path) + ": it is not a file or a folder");
  }
  auto depth = [](const TreeEntry* entry) { return std::count(entry->path.begin(), entry->path.end(), '/'); };
  // Depth is the number of slashes, so "a" comes before "a/b". The stable sort keeps the listing
  // order among folders of equal depth.
  std::stable_sort(folders.begin(), folders.end(), [&](auto* a, auto* b) { return depth(a) < depth(b); });
  auto group = [&](const TreeEntry* entry) {
    auto named = [&](std::span<const std::string_view> names) {
      // Compares the whole path, so "sub/x" does not match the name "x" and falls into the middle
      // group.
      return std::find(names.begin(), names.end(), entry->path) != names.end();
    };
    return named(firstFiles) ? 0 : named(lastFiles) ? 2 : 1;
  };
  std::stable_sort(files.begin(), files.end(), [&](auto* a, auto* b) { return group(a) < group(b); });

  UniqueFd target = openRoot(to);
  shell::FolderMaker made(std::move(target));
  // Creates empty folders too, which the writer alone would miss because it makes folders only for
  // files.
  for (const TreeEntry* folder : folders) {
    std::vector<std::string> segments;
    for (std::string_view segment : text::split(folder->path, '/')) segments.emplace_back(segment);
    std::error_code error;
    made.open(segments, error);
    if (error) fail("create the folder", folder->path, error);
  }
  // copyFrom does not split files, so the part size has no effect here.
  TreeWriter writer(to, UINT64_MAX);
  for (const TreeEntry* file : files) writer.copyFrom(from, *file);
}

bool sameTree(const std::string& a, const std::string& b) {
  std::vector<TreeEntry> left = listTree(a), right = listTree(b);
  // Equal counts let the loop compare entry by entry; because both lists have the same order, the
  // first difference in path, kind or size settles the answer without reading content.
  if (left.size() != right.size()) return false;
  // Must be at least as large as the chunks readTreeFile hands out, which are at most kCopyChunk,
  // because the visitor below reads that many bytes into it.
  std::vector<uint8_t> other(kCopyChunk);
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i].path != right[i].path || left[i].kind != right[i].kind || left[i].size != right[i].size)
      return false;
    if (left[i].kind != TreeEntryKind::File) continue;
    UniqueFd in(::open((b + "/" + right[i].path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in) fail("open", right[i].path, errno);
    bool equal = true;
    uint64_t offset = 0;
    readTreeFile(a, left[i].path, [&](std::span<const uint8_t> bytes) {
      // The visitor cannot stop the read, so after the first difference the remaining chunks are
      // only passed over.
      if (!equal) return;
      ssize_t n = ::pread(in.get(), other.data(), bytes.size(), static_cast<off_t>(offset));
      equal = n == static_cast<ssize_t>(bytes.size()) &&
              std::memcmp(other.data(), bytes.data(), bytes.size()) == 0;
      offset += bytes.size();
    });
    if (!equal) return false;
  }
  return true;
}

void syncTree(const std::string& root) {
  UniqueFd fd = openRoot(root);
  syncInto(fd.get(), "");
  size_t slash = root.find_last_of('/');
  // The entry naming the root lives in its parent, so that is flushed last: "/data/mods/x" flushes
  // "/data/mods", and "/mods" flushes "/". A root without a slash has no parent in its path, and
  // the step is skipped.
  if (slash != std::string::npos) syncFolder(slash == 0 ? "/" : root.substr(0, slash));
}

void syncFolder(const std::string& folder) {
  UniqueFd fd = openRoot(folder);
  syncFd(fd.get(), folder);
}

}  // namespace veldrun::mods
