// `veldrun demo-content DIR`: writes the built-in demo game folder.
// `veldrun demo-previews DIR`: draws its art and maps as pictures to look at.
#include <iostream>

#include <fmt/format.h>

#include "cli/verbs/verbs.h"
#include "common/worker_pool.h"
#include "demo/generator.h"
#include "demo/previews/demo_previews.h"

namespace veldrun::cli {

void registerDemoVerbs(VerbRegistry& verbs) {
  // The option writes into this string when the command line is parsed, after this function has
  // returned; the action's copy of the pointer keeps it alive.
  auto dir = std::make_shared<std::string>();
  CLI::App* demo = verbs.add("demo-content", "Write the built-in demo game folder", [dir]() -> int {
    try {
      // The content is generated in full before the folder is written, so a failure in the
      // generator leaves the folder untouched.
      const demo::DemoFolder folder = demo::generateDemoContent(WorkerPool::shared());
      demo::writeDemoFolder(folder, *dir);
      size_t bytes = 0;
      // Adds up the entries of `files` only; the archive sizes printed below are not added to this
      // total.
      for (const demo::ContentFile& file : folder.files) bytes += file.bytes.size();
      std::cout << fmt::format("Wrote the demo content to {}: {} files, {} bytes.\n", *dir,
                               folder.files.size(), bytes);
      for (const demo::PackedArchive& archive : folder.archives) {
        // A container is printed as a path prefix: the name "inner" in the container "outer"
        // becomes "outer/inner".
        std::cout << fmt::format("  {}{}: {} members, {} bytes\n",
                                 archive.container.empty() ? "" : archive.container + "/", archive.name,
                                 archive.members.size(), archive.bytes);
      }
      return kExitOk;
    } catch (const std::exception& e) {
      return failWith("could not write the demo content to " + *dir + ": " + e.what());
    }
  });
  demo->add_option("dir", *dir, "The folder to write (created when missing)")->required();

  // Each verb has its own string, so the two directory options cannot overwrite each other.
  auto previewDir = std::make_shared<std::string>();
  CLI::App* previews = verbs.add(
      "demo-previews", "Draw the demo content's art and maps as PNG pictures", [previewDir]() -> int {
        try {
          demo::writeDemoPreviews(*previewDir);
          std::cout << fmt::format("Wrote the demo previews to {}.\n", *previewDir);
          return kExitOk;
        } catch (const std::exception& e) {
          return failWith("could not write the demo previews to " + *previewDir + ": " + e.what());
        }
      });
  previews->add_option("dir", *previewDir, "The folder to write (created when missing)")->required();
}

}  // namespace veldrun::cli
