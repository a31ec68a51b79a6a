/*
 * Makes sure some game is imported, using generated demo content when there is none.
 * ensureGameImport decides from the import status and either reports what is there or hands over
 * to importDemoContent, which writes the demo folder if needed and imports it through the shell's
 * command. Both fill the same report, so callers need not know which way was taken.
 */
#include "engine/app/startup/demo_import.h"

#include <filesystem>

#include "common/error.h"
#include "common/log.h"
#include "common/worker_pool.h"
#include "demo/generator.h"
#include "shell/command_dispatcher.h"
#include "shell/import_status.h"

namespace veldrun::app {

namespace {

std::string demoFolderOf(const shell::AppData& appData) {
  return (std::filesystem::path(appData.folder()) / kDemoContentFolder).string();
}

// Writes the demo folder unless it holds this version already.
bool ensureDemoFolder(const std::filesystem::path& folder, WorkerPool& pool) {
  if (demo::demoContentVersionIn(folder) == demo::kDemoContentVersion) return false;
  log::info("Content", "Generating the demo content in {}", folder.string());
  demo::writeDemoFolder(demo::generateDemoContent(pool), folder);
  return true;
}

}  // namespace

GameImportReport importDemoContent(const shell::AppData& appData, WorkerPool& pool) {
  GameImportReport report;
  report.demoFolder = demoFolderOf(appData);
  // The folder must be complete before the command below reads it.
  report.demoGenerated = ensureDemoFolder(report.demoFolder, pool);
  shell::CommandDispatcher dispatcher(appData, pool);
  const std::optional<shell::CommandResult> result =
      dispatcher.invoke(shell::kImportGameDirectoryCommand, {{"sourcePath", report.demoFolder}});
  // An empty result means the dispatcher did not run such a command; a result that is not ok
  // brings its own error text.
  if (!result || !result->ok)
    throw Error(result ? result->error : "The game import command is not available");
  report.demoImported = true;
  report.importedDemoVersion = demo::kDemoContentVersion;
  report.importedFiles = result->value["fileCount"].get<uint64_t>();
  report.importedBytes = result->value["totalBytes"].get<uint64_t>();
  return report;
}

GameImportReport ensureGameImport(const shell::AppData& appData, WorkerPool& pool) {
  const shell::ImportStatus status = shell::readImportStatus(appData);
  // Stays 0 when nothing is imported.
  const int importedDemo = status.gameResources ? demo::demoContentVersionIn(appData.gameResourceRoot()) : 0;
  // Any other version counts, not just a lower one: with a built-in version 3, an imported 2 or 4
  // is replaced, while 0, the user's own game, is kept.
  const bool olderDemo = importedDemo > 0 && importedDemo != demo::kDemoContentVersion;
  if (!status.gameResources || olderDemo) return importDemoContent(appData, pool);
  // demoGenerated and demoImported keep their false defaults here, as nothing was written or
  // imported.
  GameImportReport report;
  report.demoFolder = demoFolderOf(appData);
  report.importedDemoVersion = importedDemo;
  report.importedFiles = status.gameResources->fileCount;
  report.importedBytes = status.gameResources->totalBytes;
  return report;
}

}  // namespace veldrun::app
