/*
 * Runs the importer on a small made-up installation, delivered as a plain folder, as a zip and as
 * a listed content source, and checks what ends up in a temporary storage folder. The archives are
 * built in memory, so the tests need no real game files. An Imported object bundles one empty
 * storage folder, an importer that writes to it and the status reports it sends; tests create a
 * second one where leftovers from an earlier import could hide a failure. Failed imports are told
 * apart by error type and, in several cases, by the exact message. The final test checks the
 * extraction size limits without an importer.
 */
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "common/log.h"
#include "engine/data/mix/mix_writer.h"
#include "engine/storage/extraction_limits.h"
#include "engine/storage/game_res_importer.h"
#include "engine/storage/storage_errors.h"
#include "support/memory_content_source.h"
#include "support/test_files.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

namespace fs = std::filesystem;

// Packs the pairs into one mix archive and returns its bytes as a string, so a result can itself
// be a member: installationFiles puts the local.mix built here inside RA2.MIX. An empty list gives
// an archive without members.
std::string mixOf(std::initializer_list<std::pair<std::string, std::string>> members) {
  MixWriter writer;
  for (const auto& [name, bytes] : members) writer.add(name, bytes);
  std::vector<uint8_t> bytes = writer.write();
  return std::string(bytes.begin(), bytes.end());
}

std::string toneWav() {
  DataStream out;
  // At 22050 samples a second this is 0.2 seconds of sound. With two bytes a sample the data chunk
  // holds 8820 bytes, and the RIFF size field becomes 36 + 8820 = 8856.
  int samples = 4410;
  // The RIFF size leaves out its own first 8 bytes, so the constant 36 is 4 for "WAVE", 24 for the
  // format chunk with its header and 8 for the header of the data chunk.
  out.writeString("RIFF").writeUint32(36 + samples * 2).writeString("WAVE");
  // PCM, one channel, 22050 Hz. The byte rate 44100 is 22050 times the 2-byte sample frame and has
  // to change together with the sample rate.
  out.writeString("fmt ").writeUint32(16).writeUint16(1).writeUint16(1).writeUint32(22050).writeUint32(44100);
  out.writeUint16(2).writeUint16(16).writeString("data").writeUint32(static_cast<uint32_t>(samples * 2));
  // The peak of 6000 stays well inside the 16-bit range, so the cast cannot overflow.
  for (int i = 0; i < samples; ++i) out.writeInt16(static_cast<int16_t>(6000 * std::sin(i * 0.1)));
  return out.toBinaryString();
}

// The files of a small installation, by path.
std::vector<std::pair<std::string, std::string>> installationFiles() {
  // The splash pair and the theme list sit two archives deep, in local.mix inside RA2.MIX. The
  // list names the tracks grinder and lost, but theme.mix below holds only grinder.wav, which sets
  // up the missing-track warning.
  std::string local =
      mixOf({{"glsl.shp", "shp"},
             {"gls.pal", "pal"},
             {"theme.ini", "[Themes]\n1=GRINDER\n2=LOST\n[GRINDER]\nSound=grinder\n[LOST]\nSound=lost\n"}});
  // The names mix upper and lower case on purpose, because the tests expect the archives under
  // lower-case names. The readme shows that a file the importer has no use for stays behind.
  return {{"RA2.MIX", mixOf({{"local.mix", local}})},
          {"Language.mix", mixOf({{"ra2ts_l.bik", "video"}})},
          {"multi.mix", mixOf({{"multi.ini", ""}})},
          {"expand01.mix", mixOf({{"rules.ini", ""}})},
          {"theme.mix", mixOf({{"grinder.wav", toneWav()}})},
          {"Audio.bag", "bag"},
          {"audio.idx", "idx"},
          {"readme.txt", "not copied"},
          {"Taunts/tau1.wav", "taunt"}};
}

// The member order matters: the storage opens the path of storageDir, and the importer is built on
// the storage and reports through a callback that appends to reports. The callback holds this
// object's address, so an Imported must stay where it was constructed.
struct Imported {
  testing::TempDir storageDir;
  RealFileSystemDir storage{storageDir.path()};
  std::vector<ImportStatus> reports;
  GameResImporter importer;

  Imported()
      : importer(storage, settings(), [this](const ImportStatus& status) { reports.push_back(status); }) {}

  // A stand-in splash drawing: the two files' bytes side by side.
  static GameResImportSettings settings() {
    GameResImportSettings settings;
    // The test archives hold "shp" and "pal" as contents, so the result is "shppal". Reading that
    // back from glsl.png shows that both files were found and passed in the right order, without
    // needing a drawable image.
    settings.renderSplash = [](const VirtualFile& shp, const VirtualFile& pal) {
      std::string both = shp.stream().toBinaryString() + pal.stream().toBinaryString();
      return std::vector<uint8_t>(both.begin(), both.end());
    };
    return settings;
  }

  // Looks for an exact key among the collected reports; their order and repeats do not matter
  // here.
  bool reported(std::string_view key) const {
    return std::any_of(reports.begin(), reports.end(), [&](const ImportStatus& s) { return s.key == key; });
  }
};

TEST(GameResImporter, FolderImportStoresArchivesMusicVideoAndTaunts) {
  testing::TempDir source;
  for (const auto& [path, bytes] : installationFiles()) testing::writeTestFile(source / path, bytes);
  Imported run;
  LogCapture log;
  run.importer.importFolder(source.path());
  const fs::path& storage = run.storageDir.path();
  for (const char* stored : {"ra2.mix", "language.mix", "multi.mix", "expand01.mix", "audio.bag", "audio.idx",
                             "ra2ts_l.bik", "glsl.png", "Taunts/tau1.wav", "music/grinder.mp3"}) {
    EXPECT_TRUE(fs::exists(storage / stored)) << stored;
  }
  // The lower-case name was checked above, so this line shows that the source spelling was not
  // stored as well. It relies on a file system that tells letter case apart.
  EXPECT_FALSE(fs::exists(storage / "RA2.MIX"));
  // The music archive is not kept: its track is stored as music/grinder.mp3 instead.
  EXPECT_FALSE(fs::exists(storage / "theme.mix"));
  EXPECT_FALSE(fs::exists(storage / "readme.txt"));
  // The video is a member of Language.mix, so it must be unpacked in addition to the archive being
  // copied.
  EXPECT_EQ(testing::readTestFile(storage / "ra2ts_l.bik"), "video");
  EXPECT_EQ(testing::readTestFile(storage / "glsl.png"), "shppal");
  // A listed track without a sound file costs only a warning; the import still reaches its success
  // report.
  EXPECT_TRUE(log.contains("The track \"lost.wav\" is missing from \"theme.mix\"; skipping it."));
  EXPECT_TRUE(run.reported("ts:import_importing"));
  EXPECT_TRUE(run.reported("ts:import_importing_pg"));
  EXPECT_TRUE(run.reported("Game assets successfully imported."));
}

TEST(GameResImporter, FolderFailuresNameTheFile) {
  {
    testing::TempDir source;
    for (const auto& [path, bytes] : installationFiles()) {
      // Both multi.mix and theme.mix are held back, yet the error below names multi.mix, so that
      // is the absence which stops the import.
      if (path != "multi.mix" && path != "theme.mix") testing::writeTestFile(source / path, bytes);
    }
    Imported run;
    try {
      run.importer.importFolder(source.path());
      // FAIL returns from the whole test function, so an import that wrongly succeeds also skips
      // the second block.
      FAIL();
    } catch (const GameResFileNotFoundError& e) {
      EXPECT_STREQ(e.what(), "Game resource file not found: multi.mix. The selected folder must contain it.");
    }
  }
  {
    testing::TempDir source;
    for (const auto& [path, bytes] : installationFiles()) testing::writeTestFile(source / path, bytes);
    // This extra archive is not part of the common installation, so the importer must pick it up
    // by its name. Having no bytes, it stops the import instead of being passed over.
    testing::writeTestFile(source / "expand02.mix", "");
    Imported run;
    try {
      run.importer.importFolder(source.path());
      FAIL();
    } catch (const ChecksumError& e) {
      EXPECT_STREQ(e.what(), "Mix file \"expand02.mix\" is empty");
    }
  }
}

// Writes a zip of `files`, plus a link member when asked.
void writeZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& files,
              const std::string& linkMember = {}) {
  archive* zip = archive_write_new();
  archive_write_set_format_zip(zip);
  archive_write_open_filename(zip, path.c_str());
  for (const auto& [name, bytes] : files) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_write_header(zip, entry);
    archive_write_data(zip, bytes.data(), bytes.size());
    archive_entry_free(entry);
  }
  // A link entry has a target but no contents, so no data is written after its header. The target
  // lies outside the folders the import works with.
  if (!linkMember.empty()) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, linkMember.c_str());
    archive_entry_set_filetype(entry, AE_IFLNK);
    archive_entry_set_symlink(entry, "/etc/passwd");
    archive_write_header(zip, entry);
    archive_entry_free(entry);
  }
  // Closing writes the central directory, the zip's list of members; the file is not complete
  // before this.
  archive_write_close(zip);
  archive_write_free(zip);
}

TEST(GameResImporter, ArchiveImportIsConfinedAndRefusesLinks) {
  testing::TempDir temp;
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& [path, bytes] : installationFiles()) {
    // Matching "udio" drops both Audio.bag and audio.idx whatever the case of their first letter,
    // so this import also shows that the audio files may be absent. The rest go below a "Game/"
    // folder, so the importer has to find them under a leading folder.
    if (path.find("udio") == std::string::npos) files.emplace_back("Game/" + path, bytes);
  }
  files.emplace_back("../../escape.mix", mixOf({}));
  writeZip(temp / "game.zip", files, "Game/link.mix");
  Imported run;
  LogCapture log;
  run.importer.importArchive(temp / "game.zip");
  const fs::path& storage = run.storageDir.path();
  EXPECT_TRUE(fs::exists(storage / "ra2.mix"));
  EXPECT_TRUE(fs::exists(storage / "music/grinder.mp3"));
  EXPECT_TRUE(fs::exists(storage / "Taunts/tau1.wav"));
  EXPECT_FALSE(fs::exists(storage / "link.mix"));
  // From a folder directly inside "cache", two levels up is the storage folder itself, so a member
  // written out under its own path would appear here.
  EXPECT_FALSE(fs::exists(storage / "escape.mix"));
  EXPECT_FALSE(fs::exists(temp.path().parent_path() / "escape.mix"));
  EXPECT_TRUE(log.contains("Skipping the unsafe archive member \"../../escape.mix\""));
  EXPECT_TRUE(log.contains("No archive member matches audio*.bag; skipping it."));
  // The temporary extraction folder is gone.
  EXPECT_TRUE(fs::is_empty(storage / "cache"));

  // The archive can be opened and holds the splash pair, but the other required archives are
  // absent. The fresh storage of the second run keeps files from the first import from filling the
  // gap.
  writeZip(temp / "incomplete.zip",
           {{"ra2.mix", mixOf({{"local.mix", mixOf({{"glsl.shp", ""}, {"gls.pal", ""}})}})}});
  Imported second;
  EXPECT_THROW(second.importer.importArchive(temp / "incomplete.zip"), GameResFileNotFoundError);
}

TEST(GameResImporter, StagedSourcesAreCheckedAndCleanedUp) {
  Imported run;
  ContentSource empty{"directory", std::nullopt, {}, {}, {}};
  try {
    run.importer.importSource(empty);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "The selected game content contains no readable files");
  }
  std::vector<std::pair<std::string, std::string>> files = installationFiles();
  // The same installation as in the folder test, listed below a "Game" folder.
  ContentSource source = testing::memoryContentSource(files, "directory", "Game");
  run.importer.importSource(source);
  EXPECT_TRUE(fs::exists(run.storageDir / "ra2.mix"));
  EXPECT_TRUE(fs::is_empty(run.storageDir / "cache"));

  // The source has just been imported successfully, so this one changed size is the sole reason
  // for the failure below.
  source.files[0].size += 1;  // a source that delivers fewer bytes than it listed
  Imported short_;
  EXPECT_THROW(short_.importer.importSource(source), IOError);
}

TEST(ExtractionLimits, CapsHold) {
  // The limit is inclusive: a file of exactly the maximum size passes and one more byte is
  // refused.
  EXPECT_NO_THROW(checkExtractedFileSize("a", kMaxExtractedFileSize));
  EXPECT_THROW(checkExtractedFileSize("a", kMaxExtractedFileSize + 1), IOError);
  testing::TempDir temp;
  EXPECT_NO_THROW(checkExtractionBudget(1024, temp.path()));
  EXPECT_THROW(checkExtractionBudget(kMaxExtractedTotalSize + 1, temp.path()), IOError);
}

}  // namespace
}  // namespace veldrun
