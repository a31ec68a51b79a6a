// `veldrun mix list ARCHIVE [--names FILE]` and
// `veldrun mix extract ARCHIVE [NAME...] -o DIR`.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "cli/verbs/verbs.h"
#include "common/text.h"
#include "engine/data/mix/mix_file.h"
#include "engine/data/mix/mix_hash.h"
#include "engine/data/mix/mix_name_table.h"
#include "engine/data/vfs/game_path.h"
#include "engine/storage/extraction_limits.h"
#include "engine/storage/real_file_system_dir.h"

namespace veldrun::cli {

namespace {

// Both subcommands bind their options to this one struct. Only one of them can be chosen in a run,
// so they do not overwrite each other; listing leaves members and outputDir empty.
struct MixOptions {
  std::string archive;
  std::string namesFile;
  std::vector<std::string> members;
  std::string outputDir;
};

// Builds the table that turns ids into names. The index is walked by hash, and a name from the
// archive's own table is added only where the user's list gave none.
MixNameTable namesFor(const MixFile& archive, const std::string& namesFile) {
  MixNameTable names;
  if (!namesFile.empty()) {
    std::ifstream in(namesFile);
    // A list that was asked for but cannot be read stops the verb; otherwise the output would
    // silently fall back to bare ids.
    if (!in) throw Error("Could not read the name list " + quotedName(namesFile));
    // The user's list comes first: it names what the archive's own list may not.
    for (std::string line; std::getline(in, line);) {
      // Trimming also removes the carriage return that getline leaves on lines with Windows
      // endings, which would otherwise become part of the name. Blank lines are skipped.
      std::string_view name = text::trim(line);
      if (!name.empty()) names.add(name);
    }
  }
  MixNameTable known = MixNameTable::forArchive(archive);
  for (const MixEntry& entry : archive.entries()) {
    if (!names.find(entry.hash)) {
      if (const std::string* name = known.find(entry.hash)) names.add(*name);
    }
  }
  return names;
}

MixFile openArchive(const std::string& path) {
  return MixFile(VirtualFile::fromMappedFile(path).stream());
}

// Eight padded digits give a fixed width of ten characters, which fits the id column of the
// listing: 255 becomes 0x000000ff. Extraction accepts the same text as a member name.
std::string idText(uint32_t id) {
  return fmt::format("0x{:08x}", id);
}

int listArchive(const MixOptions& options) {
  MixFile archive = openArchive(options.archive);
  MixNameTable names = namesFor(archive, options.namesFile);
  std::cout << fmt::format("{} layout, {} entries, body {} bytes, data at {}\n",
                           mixLayoutName(archive.layout()), archive.entries().size(), archive.bodySize(),
                           archive.dataStart());
  std::cout << fmt::format("{:<10}  {:>10}  {:>10}  {}\n", "id", "offset", "size", "name");
  for (const MixListingEntry& entry : listMixEntries(archive, names)) {
    std::cout << fmt::format("{:<10}  {:>10}  {:>10}  {}\n", idText(entry.id), entry.offset, entry.size,
                             entry.name.value_or("-"));
  }
  return kExitOk;
}

// What one extracted member is called on disk: its name when known and safe,
// else its id.
std::string outputName(uint32_t id, const MixNameTable& names) {
  if (const std::string* name = names.find(id)) {
    if (std::optional<std::string> safe = tryNormalizeGamePath(*name)) return *safe;
    std::cerr << "veldrun: member " << idText(id) << " has an unsafe name; extracting it by id\n";
  }
  return idText(id);
}

// The ids to extract: the named members, or every id of the index.
std::vector<uint32_t> selectMembers(const MixFile& archive, const std::vector<std::string>& requested) {
  std::vector<uint32_t> ids;
  std::set<uint32_t> seen;
  if (requested.empty()) {
    for (const MixEntry& entry : archive.entries()) {
      // A hash that occurs twice in the index is taken once, because members are opened by hash
      // and a second pass would write the same name again.
      if (seen.insert(entry.hash).second) ids.push_back(entry.hash);
    }
    return ids;
  }
  for (const std::string& name : requested) {
    uint32_t id = hashFilename(name);
    // Text that starts with 0x replaces the hash of the name with the id it spells: 0x000000ff
    // selects id 255. If no hex digit follows, stoul throws and guarded reports it.
    if (text::startsWithIgnoreCase(name, "0x") && name.size() > 2) {
      id = static_cast<uint32_t>(std::stoul(name.substr(2), nullptr, 16));
    }
    if (!archive.findEntry(id)) throw Error("The archive holds no " + quotedName(name));
    // The same member asked for by name and again by id is extracted once. The order of the
    // request is kept.
    if (seen.insert(id).second) ids.push_back(id);
  }
  return ids;
}

// Works in two passes over the ids: the first checks sizes and adds them up, the second writes. An
// archive that breaks a limit therefore fails before any member is written.
int extractArchive(const MixOptions& options) {
  MixFile archive = openArchive(options.archive);
  MixNameTable names = namesFor(archive, options.namesFile);
  std::vector<uint32_t> ids = selectMembers(archive, options.members);
  // Names typed by the user join the table, so a member that no list knows is still written under
  // the name it was asked for by.
  for (const std::string& name : options.members) names.add(name);

  uint64_t total = 0;
  for (uint32_t id : ids) {
    // The pointer needs no null check, since selectMembers returns only ids taken from the index
    // or found in it.
    const MixEntry* entry = archive.findEntry(id);
    checkExtractedFileSize(idText(id), entry->length);
    total += entry->length;
  }
  std::filesystem::create_directories(options.outputDir);
  checkExtractionBudget(total, options.outputDir);
  RealFileSystemDir output(options.outputDir);
  for (uint32_t id : ids) {
    std::string name = outputName(id, names);
    output.writeFile(archive.openFileByHash(id, name), name);
  }
  std::cout << fmt::format("Extracted {} files ({} bytes) to {}\n", ids.size(), total, options.outputDir);
  return kExitOk;
}

// Turns an exception from either subcommand into a failure message that begins with the archive
// path.
int guarded(const std::function<int()>& run, const std::string& archive) {
  try {
    return run();
  } catch (const std::exception& e) {
    return failWith(archive + ": " + e.what());
  }
}

}  // namespace

void registerMixVerbs(VerbRegistry& verbs) {
  auto options = std::make_shared<MixOptions>();
  // The callback has to be registered before the list subcommand exists, so it captures a shared
  // slot that is filled in further down. By the time the callback runs, the slot points to the
  // subcommand.
  auto listChosen = std::make_shared<CLI::App*>(nullptr);
  CLI::App* mix = verbs.add("mix", "List or extract MIX archives", [options, listChosen] {
    return guarded([&] { return (*listChosen)->parsed() ? listArchive(*options) : extractArchive(*options); },
                   options->archive);
  });
  // Exactly one subcommand is required. The callback relies on this when it treats "not list" as
  // extract.
  mix->require_subcommand(1);

  CLI::App* list = mix->add_subcommand("list", "List the members of a MIX archive");
  *listChosen = list;
  list->add_option("archive", options->archive, "The archive")->required();
  list->add_option("--names", options->namesFile, "A file of member names, one a line");

  CLI::App* extract = mix->add_subcommand("extract", "Extract members of a MIX archive");
  extract->add_option("archive", options->archive, "The archive")->required();
  extract->add_option("names", options->members, "Members to extract (names or 0x ids); all by default");
  extract->add_option("-o,--output", options->outputDir, "The folder to write into")->required();
  extract->add_option("--names", options->namesFile, "A file of member names, one a line");
}

}  // namespace veldrun::cli
