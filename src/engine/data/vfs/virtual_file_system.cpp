/*
 * Resolves game file names against a stack of mounted archives kept in descending priority, where
 * the first archive that contains a name supplies the file. Lookups go through winnerIndex, which
 * remembers stack positions in two caches, one by requested spelling and one by canonical key.
 * Because those positions shift with the stack, every mount and removal must end in
 * contentChanged, which empties both caches. Archives whose contents can change while mounted are
 * tracked separately, and their revisions are checked at each lookup.
 */
#include "engine/data/vfs/virtual_file_system.h"

#include <algorithm>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun {

namespace {

// Beyond this many remembered lookups the cache starts over.
constexpr size_t kLookupCacheLimit = 1 << 16;

// Lookup and mount names: the canonical key, or the lower-cased text when the
// name is not a valid game path (so it can never match).
std::string mountKey(std::string_view name) {
  std::optional<std::string> key = tryCanonicalGameKey(name);
  return key ? *key : text::toLowerAscii(name);
}

}  // namespace

ArchiveMatch ArchiveMatch::of(const ArchiveDescriptor& descriptor) {
  return {descriptor.filename, descriptor.layer,        descriptor.priority,  descriptor.source,
          descriptor.profile,  descriptor.campaignOnly, descriptor.provenance};
}

VirtualFileSystem::VirtualFileSystem(std::shared_ptr<const RealFileSystem> rfs,
                                     std::shared_ptr<const MixPublicKey> mixKey)
    : rfs_(std::move(rfs)), mixKey_(std::move(mixKey)) {}

// Fills in the descriptor's defaults and inserts the archive at its place in the stack. Returns
// false, leaving everything as it was, if the name is already mounted and duplicates are not
// allowed.
bool VirtualFileSystem::addArchive(std::shared_ptr<const Archive> archive, std::string_view name,
                                   ArchiveDescriptorFields fields, AddArchiveOptions options) {
  std::string filename = tryNormalizeGamePath(name).value_or(std::string(name));
  std::string key = mountKey(filename);
  if (!options.allowDuplicateName && hasArchive(key)) return false;

  ArchiveDescriptor descriptor;
  descriptor.id = fields.id.value_or(filename);
  descriptor.filename = filename;
  descriptor.layer = fields.layer;
  // An explicit priority wins, then the layer's number, then 0: ModPatch alone gives 400, and
  // ModPatch with priority 450 gives 450.
  descriptor.priority = fields.priority ? *fields.priority
                        : fields.layer  ? static_cast<int>(*fields.layer)
                                        : 0;
  descriptor.source = fields.source.value_or("game");
  descriptor.profile = fields.profile;
  descriptor.campaignOnly = fields.campaignOnly.value_or(false);
  descriptor.provenance = fields.provenance.empty() ? std::vector<std::string>{filename} : fields.provenance;
  descriptor.order = ++mountCounter_;

  // After every mount of higher or equal priority: equal priorities keep mount order.
  auto position = std::find_if(stack_.begin(), stack_.end(), [&](const Mounted& mounted) {
    // With priorities 500, 300, 300 in the stack, a new 400 goes in second place and a new 300
    // goes last.
    return mounted.descriptor.priority < descriptor.priority;
  });
  // Must come before the next line, which moves the archive away. The list holds plain pointers,
  // and the stack entries keep their targets alive.
  if (archive->canChange()) changeable_.push_back(archive.get());
  stack_.insert(position, Mounted{std::move(archive), std::move(descriptor), std::move(key)});
  contentChanged();
  log::info("VFS", "Added archive {} to VFS", quotedName(filename));
  return true;
}

bool VirtualFileSystem::hasArchive(std::string_view name) const {
  return getArchiveDescriptor(name) != nullptr;
}

// With duplicate names this returns the first in stack order, the one with the highest precedence.
// The pointer leads into stack_ and must not be kept across a mount or removal.
const VirtualFileSystem::Mounted* VirtualFileSystem::findMounted(std::string_view name) const {
  std::string key = mountKey(name);
  for (const Mounted& mounted : stack_) {
    if (mounted.key == key) return &mounted;
  }
  return nullptr;
}

std::shared_ptr<const Archive> VirtualFileSystem::getArchive(std::string_view name) const {
  const Mounted* mounted = findMounted(name);
  return mounted ? mounted->archive : nullptr;
}

const ArchiveDescriptor* VirtualFileSystem::getArchiveDescriptor(std::string_view name) const {
  const Mounted* mounted = findMounted(name);
  return mounted ? &mounted->descriptor : nullptr;
}

// Removes every mount that shares the name's key, not just the first, so duplicates from several
// directories go together.
bool VirtualFileSystem::removeArchive(std::string_view name) {
  const Mounted* found = findMounted(name);
  if (!found) return false;
  // Copied because found points into stack_ and is no longer valid after the erase.
  std::string filename = found->descriptor.filename;
  std::string key = found->key;
  std::erase_if(stack_, [&](const Mounted& m) { return m.key == key; });
  // Rebuilt from the remaining stack, since pointers to the removed archives could otherwise
  // dangle.
  changeable_.clear();
  for (const Mounted& mounted : stack_) {
    if (mounted.archive->canChange()) changeable_.push_back(mounted.archive.get());
  }
  contentChanged();
  log::info("VFS", "Removed archive {} from VFS", quotedName(filename));
  return true;
}

// Gives names in precedence order, with archives mounted several times under one name listed once.
std::vector<std::string> VirtualFileSystem::listArchives() const {
  std::vector<std::string> names;
  StringSet seen;
  for (const Mounted& mounted : stack_) {
    if (seen.insert(mounted.key)) names.push_back(mounted.descriptor.filename);
  }
  return names;
}

void VirtualFileSystem::contentChanged() {
  ++contentGeneration_;
  requestedCache_.clear();
  canonicalCache_.clear();
}

// Reduces the state of all changeable archives to one number, so a lookup can notice a content
// change with a single comparison.
uint64_t VirtualFileSystem::changeableRevisionSum() const {
  uint64_t sum = 0;
  for (const Archive* archive : changeable_) sum += archive->contentRevision();
  return sum;
}

// Returns the stack position of the archive that supplies the name, or -1. Misses are cached too,
// so asking repeatedly for an absent file does not search the stack again.
std::ptrdiff_t VirtualFileSystem::winnerIndex(std::string_view name) const {
  uint64_t revisions = changeableRevisionSum();
  // Both caches are dropped together when an archive's contents changed or when 65536 spellings
  // have been remembered, which bounds their memory.
  if (revisions != cachedRevisionSum_ || requestedCache_.size() >= kLookupCacheLimit) {
    requestedCache_.clear();
    canonicalCache_.clear();
    cachedRevisionSum_ = revisions;
  }
  // Consumers ask for the same spellings again and again: answer those
  // without normalising.
  if (auto cached = requestedCache_.find(name); cached != requestedCache_.end()) return cached->second;
  std::ptrdiff_t winner = canonicalWinner(name);
  requestedCache_.emplace(std::string(name), winner);
  return winner;
}

// Spellings that differ only in case share one entry here, so the stack is searched once for all
// of them. An invalid path gives -1 without a search.
std::ptrdiff_t VirtualFileSystem::canonicalWinner(std::string_view name) const {
  std::optional<std::string> normalized = tryNormalizeGamePath(name);
  if (!normalized) return -1;
  std::string key = text::toLowerAscii(*normalized);
  if (auto cached = canonicalCache_.find(key); cached != canonicalCache_.end()) return cached->second;
  std::ptrdiff_t winner = -1;
  for (size_t i = 0; i < stack_.size(); ++i) {
    if (stack_[i].archive->containsFile(*normalized)) {
      winner = static_cast<std::ptrdiff_t>(i);
      break;
    }
  }
  canonicalCache_.emplace(std::move(key), winner);
  return winner;
}

bool VirtualFileSystem::fileExists(std::string_view name) const {
  return winnerIndex(name) >= 0;
}

std::optional<VirtualFileSystem::Found> VirtualFileSystem::findFile(std::string_view name) const {
  std::ptrdiff_t winner = winnerIndex(name);
  if (winner < 0) return std::nullopt;
  const Mounted& mounted = stack_[static_cast<size_t>(winner)];
  // A winner exists only if the name could be normalised, so normalising it again here yields the
  // path the search used.
  return Found{mounted.archive->openFile(normalizeGamePath(name)), &mounted.descriptor};
}

VirtualFile VirtualFileSystem::openFile(std::string_view name) const {
  std::optional<Found> found = findFile(name);
  if (!found) throw FileNotFoundError("File " + quotedName(name) + " not found in VFS");
  // Consumers see the name they asked for.
  return VirtualFile(std::move(found->file.stream()), std::string(name));
}

// Searches the whole stack without the caches, to report every archive that holds the name. The
// shadowed list includes the winner as its first element.
VfsResolution VirtualFileSystem::resolve(std::string_view name) const {
  VfsResolution resolution;
  resolution.requested = std::string(name);
  resolution.normalized = tryNormalizeGamePath(name);
  if (!resolution.normalized) return resolution;
  for (const Mounted& mounted : stack_) {
    if (mounted.archive->containsFile(*resolution.normalized)) {
      resolution.shadowed.push_back(ArchiveMatch::of(mounted.descriptor));
    }
  }
  resolution.found = !resolution.shadowed.empty();
  if (resolution.found) resolution.winner = resolution.shadowed.front();
  return resolution;
}

void VirtualFileSystem::recordListedFile(std::string name) {
  listedFiles_.insert(std::move(name));
}

// Merges the names of all archives that can list them, going from highest precedence down, so the
// spelling kept for a key is that of the topmost archive. The result is sorted by key, which makes
// the order independent of mounting.
std::vector<std::string> VirtualFileSystem::listFiles() const {
  StringMap<std::string> byKey;  // canonical key -> first name seen
  for (const Mounted& mounted : stack_) {
    std::optional<std::vector<std::string>> names = mounted.archive->listFiles();
    if (!names) continue;
    for (std::string& listed : *names) {
      std::string key = mountKey(listed);
      byKey.insert(std::move(key), std::move(listed));
    }
  }
  // Added last, so a recorded name only fills a gap and does not replace a spelling supplied by an
  // archive.
  for (const std::string& listed : listedFiles_) byKey.insert(mountKey(listed), listed);
  std::vector<std::pair<std::string, std::string>> sorted(byKey.begin(), byKey.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> names;
  names.reserve(sorted.size());
  for (auto& [key, listed] : sorted) names.push_back(std::move(listed));
  return names;
}

}  // namespace veldrun
