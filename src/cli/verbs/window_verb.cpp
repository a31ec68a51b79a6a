// `veldrun` with no verb: open the window. `--quit-after-frames N` closes it
// after N frames, for smoke tests; `--audio-out FILE.wav` records the sound
// into a file instead of playing it.
#include "cli/verbs/verbs.h"
#include "shell/desktop_app.h"

namespace veldrun::cli {

void registerWindowVerb(VerbRegistry& verbs) {
  auto quitAfterFrames = std::make_shared<int>(0);
  verbs.app()
      .add_option("--quit-after-frames", *quitAfterFrames,
                  "Close the window after N frames (for smoke tests)")
      ->check(CLI::PositiveNumber);
  auto audioOut = std::make_shared<std::string>();
  verbs.app().add_option("--audio-out", *audioOut,
                         "Record the window's sound into this WAV file (one display frame's worth a frame) "
                         "instead of playing it");
  verbs.setDefault([quitAfterFrames, audioOut, &verbs] {
    shell::DesktopOptions options{
        .dataDir = verbs.global().dataDir, .quitAfterFrames = std::nullopt, .audioOut = std::nullopt};
    if (*quitAfterFrames > 0) options.quitAfterFrames = *quitAfterFrames;
    if (!audioOut->empty()) options.audioOut = *audioOut;
    return shell::runDesktopApp(options);
  });
}

}  // namespace veldrun::cli
