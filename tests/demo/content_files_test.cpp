// The generated folder as a modder meets it: `veldrun demo-content` writes
// the same bytes every time, every archive names its members, and `veldrun
// inspect` and `veldrun convert` read every file it holds.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "cli/command_line.h"
#include "common/log.h"
#include "common/text.h"
#include "common/worker_pool.h"
#include "demo/generator.h"
#include "engine/data/formats/audio/idx_file.h"
#include "engine/data/mix/local_mix_database.h"
#include "engine/data/mix/mix_file.h"
#include "engine/data/mix/mix_hash.h"
#include "support/process.h"
#include "support/test_paths.h"

namespace veldrun::demo {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& path, std::span<const uint8_t> bytes) {
  // ofstream does not create directories, so they must exist first. The temporary stream closes at
  // the end of its statement, so the file is complete when the function returns.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Every member of an archive (and of the archives inside it) written below
// `dir/<archive>/`, found by the names its local mix database gives; the
// archives' problems (a member without a name, a name without a member) are
// collected.
struct ExtractedFile {
  fs::path path;
  // The archive that holds the file directly. For a member of a nested archive this is the nested
  // archive's name, and it serves as the key into kPaletteOf.
  std::string archive;
};

// Compares names and entries in both directions, then writes the members and recurses into nested
// archives. The recursion passes on the same `dir`, so each archive gets a folder directly below
// it, however deep it was nested: a member of isotemp.mix lands in `dir/isotemp.mix/`. Two
// archives of the same name would share a folder.
void extractArchive(const std::string& name, const VirtualFile& file, const fs::path& dir,
                    std::vector<ExtractedFile>& out, std::vector<std::string>& problems) {
  const MixFile mix(file.stream());
  const std::optional<std::vector<std::string>> names = readLocalMixDatabase(mix);
  // Without names no member can be written out, so the archive is reported and left.
  if (!names) return problems.push_back(name + " has no local mix database");
  // Entries carry only the hash of a name, so the names are hashed to be compared with them.
  std::set<uint32_t> named;
  for (const std::string& member : *names) {
    named.insert(hashFilename(member));
    if (!mix.containsFile(member)) problems.push_back(name + " names " + member + " but does not hold it");
  }
  for (const MixEntry& entry : mix.entries()) {
    if (!named.contains(entry.hash))
      problems.push_back(fmt::format("{} holds 0x{:08x} without a name", name, entry.hash));
  }
  for (const std::string& member : *names) {
    // The database only serves the lookup and is not content to extract. Names without a member
    // were already reported above and cannot be opened.
    if (member == kLocalMixDatabaseName || !mix.containsFile(member)) continue;
    const VirtualFile bytes = mix.openFile(member);
    const fs::path path = dir / name / member;
    writeBytes(path, bytes.getBytes());
    out.push_back({path, name});
    // The nested archive was already written and listed as a file of its own, so it is inspected
    // whole as well as through its members.
    if (text::endsWithIgnoreCase(member, ".mix")) extractArchive(member, bytes, dir, out, problems);
  }
}

// Runs the command line in this process, as `veldrun ARGS...` would.
struct CommandRun {
  int exitCode;
  std::string output;
};
// Swaps the buffers of std::cout and std::cerr during the call. The returned text is all of
// standard output followed by all of standard error, not the order in which they were written.
CommandRun veldrun(const std::vector<std::string>& args) {
  std::vector<std::string> words = {"veldrun"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `words`, so the list must be complete by now; a later
  // insertion could move the strings and leave argv dangling.
  for (std::string& word : words) argv.push_back(word.data());
  std::ostringstream out, err;
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  const int code = cli::runCommandLine(static_cast<int>(argv.size()), argv.data());
  // The old buffers must go back before `out` and `err` are destroyed, or the global streams would
  // write into dead objects.
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  return {code, out.str() + err.str()};
}

// The palette each archive's pictures are drawn with.
const std::map<std::string, std::string, std::less<>> kPaletteOf = {
    {"cameo.mix", "cameo.pal"},     {"cameobw.mix", "cameo.pal"},   {"cache.mix", "anim.pal"},
    {"neutral.mix", "isotem.pal"},  {"isogen.mix", "isotem.pal"},   {"isotemp.mix", "isotem.pal"},
    {"load.mix", "mplsa.pal"},      {"tem.mix", "temperat.pal"},    {"local.mix", "gls.pal"},
    {"generic.mix", "unittem.pal"}, {"conquer.mix", "unittem.pal"},
};

TEST(DemoContentCommand, WritesTheSameFolderEveryTimeAndNamesEveryMember) {
  testing::TempDir dir;
  for (const char* folder : {"a", "b"}) {
    // Each folder is made by a separate process, so no state left in memory by the first run can
    // make the second one match. Standard error is joined in so that a failure shows its message.
    const testing::ProcessResult run = testing::runCommand(
        fmt::format("'{}' demo-content '{}' 2>&1", VELDRUN_EXECUTABLE, (dir.path() / folder).string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Wrote the demo content"), std::string::npos) << run.output;
  }
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path() / "a")) {
    names.push_back(entry.path().filename().string());
    EXPECT_EQ(readBytes(entry.path()), readBytes(dir.path() / "b" / entry.path().filename())) << entry.path();
  }
  // directory_iterator gives no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"language.mix", "multi.mix", "ra2.mix", "theme.mix",
                                             "veldrun-demo.txt"}));
  EXPECT_EQ(demoContentVersionIn(dir.path() / "a"), kDemoContentVersion);

  std::vector<ExtractedFile> files;
  std::vector<std::string> problems;
  for (const char* archive : {"ra2.mix", "language.mix", "multi.mix", "theme.mix"})
    extractArchive(archive, VirtualFile::fromRealFile((dir.path() / "a" / archive).string()),
                   dir.path() / "x", files, problems);
  EXPECT_EQ(problems, std::vector<std::string>{});
  // A lower bound, so that an extraction that found next to nothing does not pass merely for
  // having no problems.
  EXPECT_GT(files.size(), 200u);
}

// The jobs run side by side; what they make is joined in a fixed order.
TEST(DemoContentGenerator, WritesTheSameBytesWhateverThePoolSize) {
  WorkerPool two(2);
  const DemoFolder few = generateDemoContent(two);
  const DemoFolder many = generateDemoContent(WorkerPool::shared());
  ASSERT_EQ(few.files.size(), many.files.size());
  for (size_t i = 0; i < few.files.size(); ++i) {
    EXPECT_EQ(few.files[i].name, many.files[i].name);
    // Comparing inside EXPECT_TRUE reports the name of a differing file without printing its
    // bytes.
    EXPECT_TRUE(few.files[i].bytes == many.files[i].bytes) << few.files[i].name;
  }
}

TEST(DemoContentFiles, InspectAndConvertReadEveryFile) {
  testing::TempDir dir;
  const DemoFolder folder = generateDemoContent(WorkerPool::shared());
  std::vector<ExtractedFile> files;
  std::vector<std::string> problems;
  for (const ContentFile& file : folder.files) {
    if (text::endsWithIgnoreCase(file.name, ".mix"))
      extractArchive(file.name, VirtualFile::fromBytes(file.bytes, file.name), dir.path() / "x", files,
                     problems);
  }
  ASSERT_EQ(problems, std::vector<std::string>{});
  // Finds the extracted palette that belongs to an archive's pictures. at() throws for an archive
  // missing from kPaletteOf, so a new archive with pictures needs an entry there.
  auto palette = [&](const std::string& archive) {
    for (const ExtractedFile& file : files) {
      if (file.path.filename() == kPaletteOf.at(archive)) return file.path.string();
    }
    return std::string();
  };
  // Starts after generation and extraction, so the warnings checked at the end come from
  // inspecting and converting.
  LogCapture logs;
  // Failures are gathered as text and compared once at the end, so one bad file does not hide the
  // others.
  std::string failures;
  size_t converted = 0;
  for (const ExtractedFile& file : files) {
    const std::string path = file.path.string();
    const CommandRun inspect = veldrun({"inspect", path, "--json"});
    if (inspect.exitCode != 0) failures += "inspect " + path + ": " + inspect.output;
    // An index holds no sound data itself. Its entries name sounds in the .bag of the same stem
    // beside it, and each is converted through the address `bag:name`.
    if (text::endsWithIgnoreCase(path, ".idx")) {
      const IdxFile index(VirtualFile::fromRealFile(path).stream());
      fs::path bag = file.path;
      bag.replace_extension(".bag");
      for (const auto& [name, entry] : index.entries()) {
        const CommandRun sound =
            veldrun({"convert", bag.string() + ":" + name, "-o", (dir.path() / "sound.wav").string()});
        if (sound.exitCode != 0) failures += "convert " + name + ": " + sound.output;
        ++converted;
      }
      continue;
    }
    std::vector<std::string> convert = {"convert", path, "-o", (dir.path() / "out.png").string()};
    const bool picture = text::endsWithIgnoreCase(path, ".shp") || text::endsWithIgnoreCase(path, ".tem") ||
                         text::endsWithIgnoreCase(path, ".vxl");
    if (picture) {
      convert.push_back("--palette");
      convert.push_back(palette(file.archive));
    }
    // Other kinds of file, such as palettes and archives, are only inspected. Maps are converted
    // too, but without a palette argument.
    if (!picture && !text::endsWithIgnoreCase(path, ".map")) continue;
    const CommandRun run = veldrun(convert);
    if (run.exitCode != 0 || !fs::exists(dir.path() / "out.png"))
      failures += "convert " + path + ": " + run.output;
    // Every picture is written to the same out.png. Without this removal, the file left by one
    // conversion would satisfy the exists check of the next.
    fs::remove(dir.path() / "out.png");
    ++converted;
  }
  EXPECT_EQ(failures, "");
  EXPECT_GT(converted, 250u);
  std::string warnings;
  for (const std::string& line : logs.lines(LogLevel::Warn)) warnings += line + "\n";
  EXPECT_EQ(warnings, "");

  // The program itself, once per kind of picture.
  for (const char* member : {"generic.mix/ggcnst.shp", "isotemp.mix/cliff01.tem", "multi.mix/highland.map"}) {
    // Uses the `x/<archive>/<member>` layout that extractArchive wrote above.
    const fs::path path = dir.path() / "x" / member;
    const testing::ProcessResult run = testing::runCommand(fmt::format(
        "'{}' convert '{}' -o '{}' --palette '{}' 2>&1", VELDRUN_EXECUTABLE, path.string(),
        (dir.path() / "smoke.png").string(), (dir.path() / "x/temperat.mix/isotem.pal").string()));
    EXPECT_EQ(run.exitCode, 0) << member << ": " << run.output;
  }
}

}  // namespace
}  // namespace veldrun::demo
