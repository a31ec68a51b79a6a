// `veldrun` with no verb: open the window, with the check hooks that let a
// test or a script drive it: its size, no waiting on anyone, pictures and
// interface dumps at chosen frames, a script of input, a frame limit, and
// the sound recorded into a file instead of played.
#include "cli/verbs/verbs.h"
#include "engine/app/window/application.h"

namespace veldrun::cli {

namespace {

// Validates "frame:N=FILE" as CLI11 reads it.
std::string frameFileProblem(const std::string& spec) {
  return app::parseFrameFile(spec) ? std::string() : "expected frame:N=FILE with N from 1, not " + spec;
}

}  // namespace

void registerWindowVerb(VerbRegistry& verbs) {
  struct Arguments {
    std::string window;
    bool nonInteractive = false;
    std::vector<std::string> screenshots;
    std::vector<std::string> uiDumps;
    std::string script;
    int quitAfterFrames = 0;
    std::string audioOut;
  };
  auto args = std::make_shared<Arguments>();
  CLI::App& root = verbs.app();
  root.add_option("--window", args->window, "The window's inner size, WxH (default 1280x720)")
      ->check([](const std::string& spec) {
        return app::parseWindowSize(spec) ? std::string() : "expected WxH, not " + spec;
      });
  root.add_flag("--non-interactive", args->nonInteractive,
                "Never wait for an answer: a start that would ask stops with its message");
  root.add_option("--screenshot-at", args->screenshots,
                  "Write a PNG of the window at a frame: frame:N=FILE.png")
      ->check(frameFileProblem);
  root.add_option("--ui-dump", args->uiDumps,
                  "Write the interface (screen, widgets, rectangles, texts) at a frame: "
                  "frame:N=FILE.json")
      ->check(frameFileProblem);
  root.add_option("--script", args->script,
                  "Play timed input from FILE (move, click, wheel, key, text, quit)");
  root.add_option("--quit-after-frames", args->quitAfterFrames, "Close the window after N frames")
      ->check(CLI::PositiveNumber);
  root.add_option("--audio-out", args->audioOut,
                  "Record the window's sound into this WAV file (one display frame's worth a frame) "
                  "instead of playing it");
  verbs.setDefault([args, &verbs] {
    app::WindowOptions options;
    options.dataDir = verbs.global().dataDir;
    options.content = {verbs.global().content, verbs.global().mod};
    options.windowSize = app::parseWindowSize(args->window);
    options.nonInteractive = args->nonInteractive;
    for (const std::string& spec : args->screenshots)
      options.screenshots.push_back(*app::parseFrameFile(spec));
    for (const std::string& spec : args->uiDumps) options.uiDumps.push_back(*app::parseFrameFile(spec));
    if (!args->script.empty()) options.script = args->script;
    if (args->quitAfterFrames > 0) options.quitAfterFrames = args->quitAfterFrames;
    if (!args->audioOut.empty()) options.audioOut = args->audioOut;
    return app::runWindow(options);
  });
}

}  // namespace veldrun::cli
