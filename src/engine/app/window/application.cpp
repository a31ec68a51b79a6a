/*
 * Opens the window and runs start-ups in it until one ends the program, then turns the outcome
 * into the exit code. runWindow reads the script and makes the window; a Session and its run()
 * hold what outlives a restart, such as the lock, the frames and the session values. start() shows
 * a splash, loads the content, builds the sound service and the routed interface over it, and
 * pumps frames. What it builds lives on its stack or is dropped by a scope guard, so one start is
 * torn down before the next begins.
 */
#include "engine/app/window/application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "common/log.h"
#include "common/worker_pool.h"
#include "engine/app/prefs/audio_prefs.h"
#include "engine/app/screens/screen_routes.h"
#include "engine/app/startup/content_start.h"
#include "engine/app/window/window_frames.h"
#include "engine/app/window/window_startup_ui.h"
#include "engine/audio/service/audio_content.h"
#include "engine/data/strings/game_strings_loader.h"
#include "engine/rules/content/engine_content_source.h"
#include "engine/rules/rules.h"
#include "platform/dialogs/system_dialogs.h"
#include "shell/desktop_audio.h"
#include "shell/startup_housekeeping.h"

namespace veldrun::app {

namespace {

constexpr std::string_view kComponent = "Application";

enum class StartOutcome { Closed, Restart, Failed };

// A failure that ends the program: on stderr and in the log, and, when a
// person is at the window, in a message box until they close it.
void reportFailure(const std::string& report, WindowStartupUi* ui) {
  std::fprintf(stderr, "%s\n", report.c_str());
  log::error(kComponent, "{}", report);
  // Without someone to close it a message box would hold up the exit, so a start that may not ask
  // stops at stderr and the log.
  if (!ui || !ui->canAsk()) return;
  // Closing the window under the message counts as having read it; the callers already end with a
  // failure.
  try {
    ui->alert(report);
  } catch (const WindowClosedError&) {
  }
}

class Session {
 public:
  // Throws IOError when the audio-out file cannot be created.
  Session(const WindowOptions& options, platform::Window& window, std::vector<ScriptStep> script)
      : options_(options),
        appData_(options.dataDir),
        frames_(window, options, std::move(script)),
        dialogs_(platform::makeSystemDialogs()),
        audio_(std::make_unique<shell::DesktopAudio>(options.audioOut)) {
    // Runs within frames_.frame(), so also for the splash, when no start has made a sound service
    // yet.
    frames_.setFrameListener([this] {
      if (sound_) sound_->update(std::chrono::duration<double, std::milli>(clock::now() - started_).count());
      audio_->frameDone();
    });
    const AppConfig config = loadAppConfig(embeddedResourceFetcher());
    frames_.setConfiguredViewport({config.viewportWidth, config.viewportHeight}, config.loaded);
  }

  int run() {
    // Declared outside the loop, so the lock is held across restarts and let go when run()
    // returns.
    std::optional<shell::AppDataLock> lock;
    try {
      lock.emplace(shell::runStartupHousekeeping(appData_));
    } catch (const std::exception& e) {
      reportFailure(std::string("Veldrun could not start: ") + e.what(), nullptr);
      return 1;
    }
    for (;;) {
      switch (start()) {
        case StartOutcome::Closed:
          return 0;
        case StartOutcome::Failed:
          return 1;
        case StartOutcome::Restart:
          log::info(kComponent, "Restarting the start-up.");
          break;
      }
    }
  }

 private:
  // One start-up and its interface, until the window closes or a restart is asked.
  StartOutcome start() {
    auto splash = std::make_unique<gui::SplashScreen>(
        gui::SplashTexts{.loading = "Initializing...", .copyright = {}, .disclaimer = {}});
    // Taken before the move below: splashUi then owns the splash, and startupUi needs it by its
    // own type.
    gui::SplashScreen& splashScreen = *splash;
    gui::UiRoot splashUi(frames_.computeViewport(), std::make_unique<gui::Cursor>(std::nullopt));
    splashUi.setScreen(std::move(splash));
    frames_.show(&splashUi);
    WindowStartupUi startupUi(frames_, splashUi, splashScreen, *dialogs_, !options_.nonInteractive);
    // Puts the splash on the window before the loading below holds up this thread.
    if (!frames_.frame()) return StartOutcome::Closed;

    std::unique_ptr<ContentStart> content;
    try {
      content = ContentStart::run(appData_, WorkerPool::shared(),
                                  {.content = options_.content, .ui = &startupUi, .session = &session_});
    } catch (const WindowClosedError&) {
      return StartOutcome::Closed;
    } catch (const std::exception& e) {
      reportFailure(e.what(), &startupUi);
      return StartOutcome::Failed;
    }

    if (!prepareMatchContent(*content, startupUi)) return StartOutcome::Failed;

    // Without an audio device the silent service takes every request.
    LocalAudioPreferences audioPreferences(content->prefs());
    // Made from the content's engine and rules and the preferences above, so soundScope, declared
    // after them all, drops it first on every way out.
    sound_ = audio_->makeService(audio::audioContentOf(content->engine(), &content->rules().getRules().ini),
                                 &audioPreferences);
    const SoundScope soundScope(sound_);

    gui::UiRoot ui(frames_.computeViewport(),
                   std::make_unique<gui::Cursor>(gui::loadCursorArt(content->engine().vfs())));
    gui::Router router;
    registerRoutes(router, ui, *content, frames_.device());
    router.go("/");
    frames_.show(&ui);
    while (frames_.frame()) {
      if (frames_.takeRestartRequest()) {
        // frames_ keeps a plain pointer, and `ui` dies with this return.
        frames_.show(nullptr);
        return StartOutcome::Restart;
      }
    }
    frames_.show(nullptr);
    return StartOutcome::Closed;
  }

  // The content a match needs (the deferred archives, the rules again), with
  // a second try; false when both failed and the person at the window was told.
  bool prepareMatchContent(ContentStart& content, WindowStartupUi& startupUi) {
    // The first failure warns and goes round; the second also warns, then breaks out to the
    // report.
    for (int attempt = 1;; ++attempt) {
      try {
        rules::prepareMatchContent(content.engine(), content.rules());
        return true;
      } catch (const std::exception& e) {
        log::warn(kComponent, "Preparing the game content failed (attempt {}): {}", attempt, e.what());
        if (attempt == 2) break;
      }
    }
    reportFailure(content.strings().get("GUI:ContentPrepareFailed"), &startupUi);
    return false;
  }

  // Ends the start's sound service with the start (it plays through the content).
  struct SoundScope {
    std::unique_ptr<audio::SoundService>& sound;
    ~SoundScope() { sound.reset(); }
  };
  using clock = std::chrono::steady_clock;

  const WindowOptions& options_;
  shell::AppData appData_;
  WindowFrames frames_;
  std::unique_ptr<platform::Dialogs> dialogs_;
  std::unique_ptr<shell::DesktopAudio> audio_;
  std::unique_ptr<audio::SoundService> sound_;
  // Set once for the session, so the time given to the sound service keeps growing across
  // restarts.
  clock::time_point started_ = clock::now();
  SessionValues session_;
};

}  // namespace

int runWindow(const WindowOptions& options) {
  // Read before any window opens, so an unusable script ends with 2 and nothing shown.
  std::vector<ScriptStep> script;
  try {
    if (options.script) script = readInputScript(*options.script);
  } catch (const InputScriptError& e) {
    std::fprintf(stderr, "veldrun: %s\n", e.what());
    return 2;
  }
  std::unique_ptr<platform::Window> window;
  try {
    platform::WindowSettings settings;
    if (options.windowSize) {
      settings.width = options.windowSize->width;
      settings.height = options.windowSize->height;
      // The asked size wins over the minimum: with a minimum width of 800, asking for 640 lowers
      // the minimum to 640.
      settings.minimumWidth = std::min(settings.minimumWidth, settings.width);
      settings.minimumHeight = std::min(settings.minimumHeight, settings.height);
    }
    window = std::make_unique<platform::Window>(settings);
    // The session is a temporary, gone before `window`, which it refers to, even when run()
    // throws.
    return Session(options, *window, std::move(script)).run();
  } catch (const std::exception& e) {
    reportFailure(std::string("error while running Veldrun desktop application: ") + e.what(), nullptr);
    return 1;
  }
}

}  // namespace veldrun::app
