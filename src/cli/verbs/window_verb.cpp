// `veldrun` with no verb: open the window. `--quit-after-frames N` closes it
// after N frames, for smoke tests.
#include "cli/verbs/verbs.h"
#include "shell/desktop_app.h"

namespace veldrun::cli {

void registerWindowVerb(VerbRegistry& verbs) {
  auto quitAfterFrames = std::make_shared<int>(0);
  verbs.app()
      .add_option("--quit-after-frames", *quitAfterFrames,
                  "Close the window after N frames (for smoke tests)")
      ->check(CLI::PositiveNumber);
  verbs.setDefault([quitAfterFrames, &verbs] {
    shell::DesktopOptions options{.dataDir = verbs.global().dataDir, .quitAfterFrames = std::nullopt};
    if (*quitAfterFrames > 0) options.quitAfterFrames = *quitAfterFrames;
    return shell::runDesktopApp(options);
  });
}

}  // namespace veldrun::cli
