/*
 * Fills engine storage from a game installation given as a folder, an archive file or a content
 * source. A content source is first staged in a temporary folder and then treated like a picked
 * folder, while an archive is unpacked by name pattern and takes its own route; both routes pass
 * each MIX archive to importMix. There a theme archive is turned into music and not stored, and
 * other archives are stored and, if readable, remembered in stored_. The theme lists come out of
 * those remembered archives, so ra2.mix and ra2md.mix have to be imported before any theme
 * archive, which importOrder brings about.
 */
#include "engine/storage/game_res_importer.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <regex>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/vfs/game_path.h"
#include "engine/data/vfs/storage_layout.h"
#include "engine/storage/archive_extractor.h"
#include "engine/storage/splash_image.h"
#include "engine/storage/storage_errors.h"
#include "engine/storage/theme_converter.h"
#include "engine/storage/theme_tracks.h"

namespace veldrun {

namespace {

// These lead the import order even when the source lacks them, which is how a missing one gets
// noticed. They are in lower case because importMix and themeLists compare names exactly.
constexpr const char* kRequiredMix[] = {"ra2.mix", "language.mix", "multi.mix"};
constexpr const char* kMenuVideoSpellings[] = {"ra2ts_l.bik", "RA2TS_L.BIK", "Ra2ts_l.bik", "RA2TS_L.bik"};
// The position matters: importArchive takes the matches of entry 0 as MIX archives and copies
// those of the later entries as they are.
constexpr const char* kArchivePatterns[] = {"*.mix", "audio*.bag", "audio*.idx", "ares*.bag", "ares*.idx"};

bool isRequiredMix(std::string_view name) {
  return std::any_of(std::begin(kRequiredMix), std::end(kRequiredMix),
                     [&](const char* required) { return text::equalsIgnoreCase(required, name); });
}

// The three required archives first, then the others in name order.
std::vector<std::string> importOrder(std::vector<std::string> others) {
  // The required names are put back in front below, so any spelling of them must go here or it
  // would be imported twice. Example: theme.mix, RA2.MIX and Ares.mix give ra2.mix, language.mix,
  // multi.mix, Ares.mix, theme.mix.
  std::erase_if(others, [](const std::string& name) { return isRequiredMix(name); });
  std::sort(others.begin(), others.end(), [](const std::string& a, const std::string& b) {
    // Name order also puts ra2md.mix before thememd.mix, whose track list it holds. Names that
    // differ only in case fall back to an exact comparison, so the order does not depend on the
    // input.
    int folded = text::compareIgnoreCase(a, b);
    return folded != 0 ? folded < 0 : a < b;
  });
  std::vector<std::string> order(std::begin(kRequiredMix), std::end(kRequiredMix));
  order.insert(order.end(), others.begin(), others.end());
  return order;
}

bool isLooseAudio(std::string_view name) {
  static const std::regex bank(R"((audio|ares)(\d\d)?\.(bag|idx))", std::regex::icase);
  return std::regex_match(std::string(name), bank) || text::endsWithIgnoreCase(name, ".wav");
}

// Removes a temporary folder however the scope is left.
class TemporaryFolderGuard {
 public:
  explicit TemporaryFolderGuard(std::filesystem::path path) : path_(std::move(path)) {}
  ~TemporaryFolderGuard() {
    // The error code form is used because a destructor may run while another exception unwinds,
    // and a second one would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    if (ec)
      log::warn("GameRes", "Could not remove the temporary folder {}: {}", path_.string(), ec.message());
  }
  // A copy would remove the folder when it goes out of scope, while the first guard's user may
  // still need it.
  TemporaryFolderGuard(const TemporaryFolderGuard&) = delete;
  TemporaryFolderGuard& operator=(const TemporaryFolderGuard&) = delete;

 private:
  std::filesystem::path path_;
};

}  // namespace

std::string menuVideoNameFor(GameEdition edition) {
  return edition == GameEdition::YurisRevenge ? "ra2ts_l_yr.bik" : "ra2ts_l.bik";
}

GameResImporter::GameResImporter(RealFileSystemDir storage, GameResImportSettings settings,
                                 ImportReporter reporter)
    : storage_(std::move(storage)), settings_(std::move(settings)), reporter_(std::move(reporter)) {
  // importThemeMusic and storeSplashImage call these hooks without a check, so an empty one must
  // be filled here.
  if (!settings_.convertTheme) settings_.convertTheme = convertWavToMp3;
  if (!settings_.renderSplash) settings_.renderSplash = renderSplashImage;
}

bool GameResImporter::isThemeArchive(std::string_view name) {
  std::string_view leaf = gamePathLeaf(name);
  // The first dot must be the one of the extension: theme.mix has it at 5 = 9 - 4 and passes,
  // theme.bak.mix has it at 5 but would need 9.
  return text::startsWithIgnoreCase(leaf, "theme") && text::endsWithIgnoreCase(leaf, ".mix") &&
         leaf.find('.') == leaf.size() - 4;
}

void GameResImporter::report(std::string key, std::string detail) const {
  if (reporter_) reporter_({std::move(key), std::move(detail)});
}

RealFileSystemDir GameResImporter::temporaryFolder(std::string_view prefix) {
  static std::mt19937_64 random{std::random_device{}()};
  // Shifting 64 random bits right by 16 leaves 48, which fill exactly the 12 hex digits. The
  // folder lies inside storage, and its caller has to remove it through a TemporaryFolderGuard.
  return storage_.getOrCreateDirectory(
      fmt::format("{}/{}{:012x}", settings_.cacheFolder, prefix, random() >> 16));
}

void GameResImporter::importFolder(const std::filesystem::path& folder) {
  importFromDirectory(RealFileSystemDir(folder));
}

void GameResImporter::importFromDirectory(const RealFileSystemDir& source) {
  std::vector<std::string> mixFiles;
  for (const std::string& name : source.getRawFiles()) {
    if (text::endsWithIgnoreCase(name, ".mix")) mixFiles.push_back(name);
  }
  // The list holds the required names in lower case whatever the folder contains, so each name is
  // first resolved to the spelling found there.
  for (const std::string& name : importOrder(mixFiles)) {
    report("ts:import_importing", name);
    std::optional<std::string> stored = source.resolveEntryName(name);
    if (!stored || !source.containsFile(*stored)) {
      // Only a missing required archive ends the import; another one is skipped with a warning.
      if (text::equalsIgnoreCase(name, "theme.mix") || !isRequiredMix(name)) {
        log::warn("GameRes", "{} is not in the selected folder; skipping it.", quotedName(name));
        continue;
      }
      throw GameResFileNotFoundError(name, "The selected folder must contain it.");
    }
    // importMix tests for names such as "language.mix" with an exact comparison, so the name must
    // be lower-cased before the call.
    importMix(text::toLowerAscii(name), source.getRawFile(*stored));
  }
  for (const std::string& name : source.getRawFiles()) {
    if (!isLooseAudio(name)) continue;
    try {
      storage_.writeFile(source.getRawFile(name), text::toLowerAscii(name));
    } catch (const FileNotFoundError&) {
      log::warn("GameRes", "{} disappeared during the import; skipping it.", quotedName(name));
    }
  }
  copyProfileFiles(source);
  copyTaunts(source);
  report("Game assets successfully imported.");
}

void GameResImporter::copyProfileFiles(const RealFileSystemDir& source) {
  std::vector<std::string> paths = source.getEntriesRecursive();
  // The profile is chosen from all paths of the installation, and it decides which loose files and
  // map folders are copied besides the archives.
  const GameProfile& profile = detectGameProfile(paths);
  for (const std::string& file : profile.looseResourceFiles) {
    if (!source.containsFile(file)) continue;
    report("Importing " + file + "...");
    storage_.writeFile(source.getRawFile(file), text::toLowerAscii(file));
  }
  for (const std::string& folder : profile.looseMapFolders) {
    for (const std::string& path : paths) {
      // The added slash keeps the match to whole folder names: for "Maps", the path Maps/a.map
      // matches and MapsOld/a.map does not.
      if (!text::startsWithIgnoreCase(path, folder + "/") || !text::endsWithIgnoreCase(path, ".map"))
        continue;
      report("Importing " + path + "...");
      // A folder named "Maps" is kept apart from the engine's own maps folder.
      storage_.writeFile(source.getRawFile(path), storagePathOfGameFile(text::toLowerAscii(path)));
    }
  }
}

void GameResImporter::copyTaunts(const RealFileSystemDir& source) {
  // Created before the source is looked at, so storage has a taunt folder even when the
  // installation has none.
  RealFileSystemDir taunts = storage_.getOrCreateDirectory(settings_.tauntFolder);
  try {
    RealFileSystemDir picked = source.getDirectory(settings_.tauntFolder);
    for (const std::string& name : picked.getRawFiles()) taunts.writeFile(picked.getRawFile(name), name);
  } catch (const FileNotFoundError&) {
    // No taunts in this installation.
  } catch (const Error& e) {
    log::warn("GameRes", "Could not copy the taunts: {}", e.what());
  }
}

void GameResImporter::importMix(const std::string& name, const VirtualFile& file) {
  // Emptiness is tested before parsing, because it has two outcomes: an empty theme archive costs
  // just the music, any other empty archive ends the import.
  if (file.getSize() == 0) {
    if (isThemeArchive(name)) {
      log::warn("GameRes", "The theme archive {} is empty; no music imported.", quotedName(name));
      return;
    }
    throw ChecksumError("Mix file " + quotedName(name) + " is empty");
  }
  // Stays null when the archive cannot be read. Such a file is still stored below unless it is a
  // theme archive, but nothing is taken out of it.
  std::shared_ptr<const MixFile> archive;
  try {
    archive = std::make_shared<MixFile>(file.stream(), settings_.mixPublicKey);
  } catch (const Error& e) {
    log::warn("GameRes", "{} is not a readable MIX archive: {}", quotedName(name), e.what());
  }
  if (isThemeArchive(name)) {
    if (archive) importThemeMusic(name, *archive);
    return;
  }
  storage_.writeFile(file, name);
  if (!archive) return;
  // Keeps the parsed archive at hand for themeLists, which a later theme archive in the same
  // import relies on.
  stored_.emplace_back(name, archive);
  if (name == "language.mix" || name == "langmd.mix") {
    report("ts:import_importing_long", name);
    storeMenuVideo(*archive);
  }
  // ra2md.mix does not end in "ra2.mix" and is passed over. The archive is already stored at this
  // point, so an exception from storeSplashImage leaves it in place.
  if (text::endsWithIgnoreCase(name, "ra2.mix")) storeSplashImage(*archive);
}

void GameResImporter::storeMenuVideo(const MixFile& archive) {
  for (const char* spelling : kMenuVideoSpellings) {
    if (!archive.containsFile(spelling)) continue;
    VirtualFile video = archive.openFile(spelling);
    // An empty video ends the search without trying further spellings and leads to the warning
    // below; nothing is stored.
    if (video.getSize() == 0) break;
    report("ts:import_storing_video");
    storage_.writeFile(video, settings_.menuVideoName);
    return;
  }
  log::warn("GameRes", "No menu video found; the menu shows without it.");
}

void GameResImporter::storeSplashImage(const MixFile& ra2) {
  if (!ra2.containsFile("local.mix")) throw GameResFileNotFoundError("local.mix", "ra2.mix must contain it.");
  // Opened outside the try below: a missing or unreadable nested archive ends the import, while a
  // failed drawing is merely logged.
  MixFile local(ra2.openFile("local.mix").stream(), settings_.mixPublicKey);
  for (const char* required : {"glsl.shp", "gls.pal"}) {
    if (!local.containsFile(required))
      throw GameResFileNotFoundError(required, "local.mix in ra2.mix must contain it.");
  }
  try {
    std::vector<uint8_t> png = settings_.renderSplash(local.openFile("glsl.shp"), local.openFile("gls.pal"));
    storage_.writeFile(VirtualFile::fromBytes(std::move(png), settings_.splashImageName));
  } catch (const Error& e) {
    // The splash picture is a nicety: the import goes on without it.
    log::warn("GameRes", "Could not draw the splash image: {}", e.what());
  }
}

std::vector<IniFile> GameResImporter::themeLists() const {
  struct Source {
    const char* archive;
    const char* nested;
    const char* list;
  };
  std::vector<IniFile> lists;
  // The outer loop runs over the sources and not over stored_, so the ra2.mix list comes before
  // the ra2md.mix list whatever order they were stored in.
  for (Source source :
       {Source{"ra2.mix", "local.mix", "theme.ini"}, Source{"ra2md.mix", "localmd.mix", "thememd.ini"}}) {
    for (const auto& [name, archive] : stored_) {
      if (name != source.archive || !archive->containsFile(source.nested)) continue;
      try {
        MixFile nested(archive->openFile(source.nested).stream(), settings_.mixPublicKey);
        if (nested.containsFile(source.list))
          lists.push_back(IniFile::fromVirtualFile(nested.openFile(source.list)));
      } catch (const Error& e) {
        log::warn("GameRes", "Could not read {}: {}", quotedName(source.list), e.what());
      }
    }
  }
  return lists;
}

void GameResImporter::importThemeMusic(const std::string& name, const MixFile& theme) {
  // Track names depend on the lists from the archives stored so far. When no name can be found
  // there is nothing to convert, and the import goes on without music.
  std::vector<std::string> tracks = themeTrackNames(theme, themeLists());
  if (tracks.empty()) {
    log::warn("GameRes", "The theme archive {} is not in the MIX name database; no music imported.",
              quotedName(name));
    return;
  }
  RealFileSystemDir music = storage_.getOrCreateDirectory(settings_.musicFolder);
  for (size_t i = 0; i < tracks.size(); ++i) {
    const std::string& track = tracks[i];
    if (!text::endsWithIgnoreCase(track, ".wav")) {
      log::warn("GameRes", "{} in {} is not a WAV file; skipping it.", quotedName(track), quotedName(name));
    } else if (!theme.containsFile(track) || theme.openFile(track).getSize() == 0) {
      log::warn("GameRes", "The track {} is missing from {}; skipping it.", quotedName(track),
                quotedName(name));
    } else {
      // Each track is converted on its own, so one that fails is logged and the rest still become
      // music.
      try {
        music.writeFile(VirtualFile::fromBytes(settings_.convertTheme(theme.openFile(track).getBytes()),
                                               musicFileNameOf(track)));
      } catch (const Error& e) {
        log::warn("GameRes", "Could not convert the track {}: {}", quotedName(track), e.what());
      }
    }
    // Whole percent, counted for skipped tracks too, so the last report is 100. With three tracks
    // the values are 33, 66 and 100.
    report("ts:import_importing_pg", fmt::format("{} {}", name, (i + 1) * 100 / tracks.size()));
  }
}

void GameResImporter::importArchive(const std::filesystem::path& archive) {
  report("ts:import_loading_archive");
  RealFileSystemDir temporary = temporaryFolder("game-archive-import-");
  // Set up before the extraction, so the folder is also removed when extracting or importing
  // throws.
  TemporaryFolderGuard guard(temporary.getNativeHandle());
  std::vector<std::string> patterns(std::begin(kArchivePatterns), std::end(kArchivePatterns));
  for (const std::string& pattern : patterns) report("ts:import_extracting", pattern);
  // One call serves all patterns; its result has one list per pattern, in pattern order.
  std::vector<std::vector<ExtractedFile>> extracted = extractArchiveMembers(archive, patterns, temporary);
  for (size_t i = 0; i < patterns.size(); ++i) {
    if (extracted[i].empty()) log::warn("GameRes", "No archive member matches {}; skipping it.", patterns[i]);
  }
  std::vector<std::string> mixNames;
  for (const ExtractedFile& file : extracted[0]) mixNames.push_back(file.storedPath);
  CaseInsensitiveSet imported;
  for (const std::string& name : importOrder(mixNames)) {
    // importOrder names the required archives even if none was extracted. They are passed over
    // here and reported after the loops, so the rest of the archive is stored first.
    if (!temporary.containsFile(name)) continue;
    importMix(name, temporary.getRawFile(name));
    imported.insert(name);
  }
  // Starts at 1 because list 0 holds the MIX archives, which importMix has already dealt with.
  for (size_t i = 1; i < extracted.size(); ++i) {
    for (const ExtractedFile& file : extracted[i])
      storage_.writeFile(temporary.getRawFile(file.storedPath), file.storedPath);
  }
  RealFileSystemDir taunts = storage_.getOrCreateDirectory(settings_.tauntFolder);
  try {
    // Taunts are extracted straight into storage instead of the temporary folder, and a failure
    // here is logged without ending the import.
    extractArchiveMembers(archive, {"*.wav"}, taunts, settings_.tauntFolder);
  } catch (const Error& e) {
    log::warn("GameRes", "Could not extract the taunts: {}", e.what());
  }
  // The set ignores case, so an archive counts whatever its spelling was. Failing this late leaves
  // everything imported so far in storage.
  for (const char* required : kRequiredMix) {
    if (!imported.contains(required))
      throw GameResFileNotFoundError(required, "The archive does not contain it.");
  }
  if (!storage_.containsFile("ra2.mix")) throw IOError("Import verification failed: ra2.mix not found.");
  report("Game assets successfully imported.");
}

void GameResImporter::importSource(const ContentSource& source) {
  if (source.files.empty()) throw Error("The selected game content contains no readable files");
  RealFileSystemDir temporary = temporaryFolder("game-content-import-");
  TemporaryFolderGuard guard(temporary.getNativeHandle());
  for (const ContentSourceFile& file : source.files) {
    report("Importing " + file.path);
    ContentChunkReader read = source.openFile(file.path);
    temporary.writeStream(file.path, file.size, read);
    uint8_t extra;
    // Asks for one byte just past the listed size; anything but 0 means the source is longer than
    // it said. A source that is too short has already failed in writeStream.
    if (read(file.size, std::span(&extra, 1)) != 0) {
      throw IOError(
          fmt::format("{} holds more than the {} bytes the source listed", quotedName(file.path), file.size));
    }
  }
  // The guard is still alive here, so the staged files last until the import from them has
  // finished.
  importFromDirectory(temporary);
}

}  // namespace veldrun
