/*
 * Connects the engine to the desktop shell for seeding, importing a game folder and installing
 * mods. A mod goes from the native picker to an import command, whose reply becomes a
 * ContentSource that reads the files back through the mod scheme; disposing of the source deletes
 * the import. A cancelled picker is no error and gives false or nothing. A failed game import
 * shows an alert and returns false, while a failed mod import throws.
 */
#include "engine/bridge/native_shell.h"

#include <fmt/format.h>

#include <map>

#include "common/log.h"
#include "engine/bridge/scheme_fetch.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun::bridge {

namespace {

constexpr const char* kComponent = "nativeShell";

// Turns an unknown command into an ordinary failure, so that callers need to test only `ok`.
shell::CommandResult invokeCommand(const shell::CommandDispatcher& commands, const char* name,
                                   const nlohmann::json& arguments) {
  std::optional<shell::CommandResult> result = commands.invoke(name, arguments);
  if (!result) return shell::CommandResult::failure(std::string("Unknown shell command ") + name);
  return *result;
}

}  // namespace

HostKind detectHost(const ShellServices& services) {
  // The command dispatcher alone decides this. The gameRes and modRes handlers may still be null
  // under DesktopShell and are tested where they are used.
  return services.commands ? HostKind::DesktopShell : HostKind::NoShell;
}

SeedResult NativeShell::seedGameResources(RealFileSystemDir& storage) {
  // The empty result looks the same as a run that found no manifest.
  if (!desktopShellPresent() || !services_.gameRes) return {};
  return bridge::seedGameResources(*services_.gameRes, storage, host_);
}

bool NativeShell::pickGameFolderNatively(const StatusReporter& status) {
  if (!desktopShellPresent()) return false;
  std::optional<std::filesystem::path> folder =
      host_.pickFolder("Select your Red Alert 2 / Yuri's Revenge folder");
  if (!folder) return false;
  host_.showOverlay("Importing game files...");
  // The progress callback refers to `status` in the caller, so it must not be kept beyond this
  // call.
  std::optional<shell::CommandResult> result = services_.commands->invoke(
      shell::kImportGameDirectoryCommand, {{"sourcePath", folder->string()}},
      [&](const shell::ImportProgress& p) {
        std::string text = fmt::format("Importing game files... {} / {} files", p.doneFiles, p.totalFiles);
        host_.showOverlay(text);
        if (status) status(text);
      });
  host_.showOverlay(std::nullopt);
  // No result means that the shell does not know the command; that and a failure with an empty
  // error text get the general message.
  if (!result || !result->ok) {
    host_.alert(result && !result->error.empty() ? result->error
                                                 : "Could not import the selected game folder.");
    return false;
  }
  // A count that the reply leaves out is logged as 0 and does not make the import fail.
  log::info(kComponent, "Imported {} game files ({} bytes) from the selected desktop folder",
            result->value.value("fileCount", uint64_t{0}), result->value.value("totalBytes", uint64_t{0}));
  // Cleared before the restart is requested, so the new start-up does not pick up the old
  // selection.
  host_.clearContentSelection();
  host_.requestRestart();
  return true;
}

// Checks the importer's reply and builds a source from it. The source's callbacks keep plain
// pointers to the mod handler and the command dispatcher, so both must outlive it.
ContentSource NativeShell::modContentSource(const std::string& kind,
                                            const nlohmann::ordered_json& result) const {
  auto token = result.find("token");
  auto files = result.find("files");
  if (token == result.end() || !token->is_string() || token->get<std::string>().empty() ||
      files == result.end() || !files->is_array() || files->empty()) {
    throw Error("The desktop mod importer returned no readable files");
  }
  ContentSource source;
  source.kind = kind;
  if (auto name = result.find("sourceName"); name != result.end() && name->is_string()) {
    source.name = name->get<std::string>();
  }
  for (const auto& file : *files) {
    std::optional<std::string> path = file.contains("path") && file["path"].is_string()
                                          ? tryNormalizeGamePath(file["path"].get<std::string>())
                                          : std::nullopt;
    // An unusable entry is skipped, and only a list with nothing left is an error. The size must
    // be held as an unsigned JSON number: an entry with size -1 is dropped, and so is a positive
    // one stored as signed.
    if (!path || !file.contains("size") || !file["size"].is_number_unsigned()) continue;
    source.files.push_back({*path, file["size"].get<uint64_t>()});
  }
  if (source.files.empty()) throw Error("The desktop mod importer returned no readable files");

  std::string importToken = token->get<std::string>();
  const shell::SchemeHandler* modRes = services_.modRes;
  // Looked up on every read, so an import of many files is not read in quadratic time.
  std::multimap<std::string, uint64_t> listed;
  // Duplicates are kept, and the served size must match each of them: a path listed with both 10
  // and 12 bytes cannot be opened. A path that is not listed gets no size check.
  for (const ContentSourceFile& file : source.files) listed.emplace(file.path, file.size);
  source.openFile = [modRes, importToken, listed = std::move(listed)](const std::string& path) {
    // A source can be built without a mod handler; the error comes when a file is opened.
    if (!modRes) throw Error("Desktop mod file could not be read (" + path + ")");
    shell::SchemeResponse response = fetchFromScheme(*modRes, importToken + "/" + path);
    if (response.status != 200) throw Error("Desktop mod file could not be read (" + path + ")");
    auto [first, last] = listed.equal_range(path);
    for (auto file = first; file != last; ++file) {
      if (file->second != response.body.size()) {
        throw Error("Desktop mod file could not be read (" + path + "): it has " +
                    std::to_string(response.body.size()) + " bytes, not " + std::to_string(file->second));
      }
    }
    // The body keeps the served file open; chunks are read from it on demand.
    return ContentChunkReader([body = std::move(response.body)](uint64_t offset, std::span<uint8_t> out) {
      return body.readAt(offset, out);
    });
  };
  const shell::CommandDispatcher* commands = services_.commands;
  source.onDispose = [commands, importToken] {
    shell::CommandResult deleted =
        invokeCommand(*commands, shell::kDeleteModImportCommand, {{"token", importToken}});
    // Only logged, because pickAndInstallMod disposes of the source in a destructor, where an
    // exception during unwinding would end the program.
    if (!deleted.ok) log::warn(kComponent, "Could not clean up desktop mod import");
  };
  return source;
}

std::optional<ContentSource> NativeShell::pickModSource(const std::string& mode, bool multiple,
                                                        const StatusReporter& status) {
  if (!desktopShellPresent()) return std::nullopt;
  std::vector<std::string> paths;
  // Any mode other than "directory" is handled as archives.
  if (mode == "directory") {
    std::optional<std::filesystem::path> folder = host_.pickFolder("Select an extracted mod folder");
    if (!folder) return std::nullopt;
    paths.push_back(folder->string());
    if (status) status("Preparing mod folder...");
  } else {
    for (const auto& file :
         host_.pickFiles("Select mod ZIP archive(s)", "Mod ZIP archives", {"zip"}, multiple)) {
      paths.push_back(file.string());
    }
    // An empty list is taken as a cancelled picker.
    if (paths.empty()) return std::nullopt;
    if (status) status("Extracting mod ZIP archive...");
  }
  std::string kind = mode == "directory" ? "directory" : "archives";
  shell::CommandResult result = invokeCommand(*services_.commands, shell::kImportModSourceCommand,
                                              {{"sourcePaths", paths}, {"sourceKind", kind}});
  // Passes the shell's own error text on to the caller.
  if (!result.ok) throw Error(result.error);
  return modContentSource(kind, result.value);
}

std::optional<InstalledMod> NativeShell::pickAndInstallMod(const ModInstaller& install,
                                                           const std::string& mode,
                                                           const StatusReporter& status) {
  std::optional<ContentSource> source =
      pickModSource(mode == "directory" ? "directory" : "archives", true, status);
  // Tested before the guard below is made, as the guard dereferences the source.
  if (!source) return std::nullopt;
  struct DisposeAlways {
    ContentSource& source;
    ~DisposeAlways() { source.dispose(); }
  } guard{*source};
  // The guard disposes of the source once the result is built, or when install throws. The
  // installer must therefore have read what it needs by the time it returns, since the import is
  // deleted right afterwards.
  return install(*source);
}

}  // namespace veldrun::bridge
