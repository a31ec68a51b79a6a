// VirtualFileSystem: the archive stack. Every game file is found by name,
// case-insensitively, in the archive of highest precedence (priority, then
// mount order); loose files, mods and map archives override the game's
// archives through their layers. Lookups update caches, so one VFS is used
// from one thread (the engine's), const or not.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/mix/mix_key.h"
#include "engine/data/vfs/archive.h"
#include "engine/data/vfs/game_profile.h"
#include "engine/data/vfs/real_file_system.h"
#include "engine/data/vfs/resource_layer.h"

namespace veldrun {

struct AddArchiveOptions {
  bool allowDuplicateName = false;
};

// One archive holding a name, as `resolve` reports it.
struct ArchiveMatch {
  std::string archive;
  std::optional<ResourceLayer> layer;
  int priority = 0;
  std::string source;
  std::optional<std::string> profile;
  bool campaignOnly = false;
  std::vector<std::string> provenance;

  static ArchiveMatch of(const ArchiveDescriptor& descriptor);
};

struct AddMixOptions {
  bool required = false;
};

struct ExtraMixOptions {
  bool deferProfileArchives = false;
  bool deferMapArchives = false;
};

// A file found loose or inside the stack, with where it came from.
struct ResolvedFile {
  VirtualFile file;
  const ArchiveDescriptor* container = nullptr;  // null for a loose file
  std::vector<std::string> provenance;
};

struct CampaignArchiveReport {
  std::vector<ArchiveMatch> loaded;  // sorted by name
  std::vector<std::string> skipped;  // sorted
};

// Builds an audio bank archive from its .bag and .idx files.
using AudioBagFactory = std::function<std::shared_ptr<const Archive>(VirtualFile bag, VirtualFile idx)>;

struct VfsResolution {
  std::string requested;
  std::optional<std::string> normalized;
  bool found = false;
  std::optional<ArchiveMatch> winner;
  std::vector<ArchiveMatch> shadowed;  // every archive holding the name, best first
};

class VirtualFileSystem {
 public:
  // Without a real file system only archives mounted by hand are seen.
  explicit VirtualFileSystem(std::shared_ptr<const RealFileSystem> rfs = nullptr,
                             std::shared_ptr<const MixPublicKey> mixKey = MixPublicKey::standard());
  VirtualFileSystem(const VirtualFileSystem&) = delete;
  VirtualFileSystem& operator=(const VirtualFileSystem&) = delete;

  // Mounts `archive` as `name`. A name already mounted is skipped (false)
  // unless duplicates are allowed.
  bool addArchive(std::shared_ptr<const Archive> archive, std::string_view name,
                  ArchiveDescriptorFields fields = {}, AddArchiveOptions options = {});
  bool hasArchive(std::string_view name) const;
  // The best-ranked mount of that name, or null.
  std::shared_ptr<const Archive> getArchive(std::string_view name) const;
  const ArchiveDescriptor* getArchiveDescriptor(std::string_view name) const;
  // Removes every mount of the name; false when none was mounted.
  bool removeArchive(std::string_view name);
  // Distinct mount names, in stack order.
  std::vector<std::string> listArchives() const;

  bool fileExists(std::string_view name) const;
  // Throws FileNotFoundError: File "x" not found in VFS.
  VirtualFile openFile(std::string_view name) const;
  // The file and the descriptor of the archive it came from, or nullopt.
  struct Found {
    VirtualFile file;
    const ArchiveDescriptor* descriptor;
  };
  std::optional<Found> findFile(std::string_view name) const;
  VfsResolution resolve(std::string_view name) const;
  VfsResolution explain(std::string_view name) const { return resolve(name); }

  // The names of listable archives and the recorded extra files, sorted by
  // canonical key.
  std::vector<std::string> listFiles() const;
  // Names that `listFiles` reports although no listable archive holds them
  // (campaign INI files found inside archives).
  void recordListedFile(std::string name);

  // Increases with every mount and unmount; derived caches compare it.
  uint64_t getContentGeneration() const { return contentGeneration_; }

  const RealFileSystem* realFileSystem() const { return rfs_.get(); }
  // Loose files are found anywhere in the installation tree.
  const RfsEntry* findRfsEntry(std::string_view name) const;
  std::vector<std::string> listRfsFiles() const;
  std::vector<RfsEntry> listRfsFileEntries() const;
  // The loose file first, else the copy in the stack.
  std::optional<ResolvedFile> resolveFileWithRfs(std::string_view name) const;
  // The same, warning "File "x" not found in VFS, returning undefined" when absent.
  std::optional<VirtualFile> openFileWithRfs(std::string_view name) const;

  // Mounting by name. Each returns whether the archive is mounted afterwards.
  bool addMixFile(std::string_view name, ArchiveDescriptorFields fields = {}, AddMixOptions options = {});
  bool addBagFile(std::string_view name);
  void setAudioBagFactory(AudioBagFactory factory) { audioBagFactory_ = std::move(factory); }
  void loadAudioBagFiles();
  void loadImplicitMixFiles(const GameProfile& profile);
  void loadExtraMixFiles(const GameProfile& profile, ExtraMixOptions options = {});
  void loadNestedMixFiles(const GameProfile& profile, bool deferProfileArchives = false);
  // Mounts what loadExtraMixFiles deferred, once; a failed run is retried by the next call.
  void loadDeferredExtraMixFiles(const GameProfile& profile);
  // Loose INI, CSF, SHP, PAL and PCX files (and top-level WAV) as "mem.archive".
  void loadStandaloneFiles(const CaseInsensitiveSet& exclusions = {});
  void loadMapArchives(const GameProfile& profile);
  void loadDeferredMapArchives(const GameProfile& profile);
  CampaignArchiveReport loadCampaignArchives(const GameProfile& profile,
                                             const std::vector<std::string>& names = {});
  size_t deferredExtraCount() const { return deferred_.size(); }

 private:
  struct Mounted {
    std::shared_ptr<const Archive> archive;
    ArchiveDescriptor descriptor;
    std::string key;  // canonical mount name
  };
  // The best-ranked mount of the name, or null.
  const Mounted* findMounted(std::string_view name) const;
  // The stack position of the archive that wins `name`, or -1.
  std::ptrdiff_t winnerIndex(std::string_view name) const;
  std::ptrdiff_t canonicalWinner(std::string_view name) const;
  void contentChanged();
  uint64_t changeableRevisionSum() const;

  struct Deferred {
    std::string name;
    std::optional<RfsEntry> entry;
    ArchiveDescriptorFields fields;
  };
  // Mounts each top-level copy of `name` in every directory (root ModCore,
  // mod folders ModPatch, or all at `everyLayerAt`); false when none was found.
  bool mountLayers(std::string_view name, bool campaignOnly, std::optional<ResourceLayer> everyLayerAt = {});
  bool mountExtraArchive(const std::string& name, const RfsEntry* entry, bool campaignOnly);
  bool deferralApplies(const GameProfile& profile, bool requested) const;
  bool hasCampaignContent(const GameProfile& profile) const;

  std::shared_ptr<const RealFileSystem> rfs_;
  std::shared_ptr<const MixPublicKey> mixKey_;
  AudioBagFactory audioBagFactory_;
  std::vector<Deferred> deferred_;
  bool deferredLoaded_ = false;
  bool mapArchivesLoaded_ = false;

  std::vector<Mounted> stack_;              // priority descending, then mount order
  std::vector<const Archive*> changeable_;  // mounted archives that can change
  uint64_t mountCounter_ = 0;
  uint64_t contentGeneration_ = 0;
  CaseInsensitiveSet listedFiles_;

  // Lookup results by the name as requested and by canonical key, valid for
  // one content generation and one state of the archives that can change
  // after mounting.
  struct RequestedNameHash {
    using is_transparent = void;
    // Deliberately not noexcept: the table then keeps each node's hash, so a
    // bucket walk never hashes a stored name again.
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  mutable std::unordered_map<std::string, std::ptrdiff_t, RequestedNameHash, std::equal_to<>> requestedCache_;
  mutable std::unordered_map<std::string, std::ptrdiff_t> canonicalCache_;
  mutable uint64_t cachedRevisionSum_ = 0;
};

}  // namespace veldrun
