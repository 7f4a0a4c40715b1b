#include "app/Program.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <ostream>
#include <thread>

#include "app/AutoPlay.h"
#include "app/DesktopHelp.h"
#include "app/GameBoot.h"
#include "app/GameState.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "config/ConfigExtend.h"
#include "launch/GameLaunch.h"
#include "launch/scenes/SceneMgr.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Guard.h"
#include "platform/core/Host.h"
#include "platform/device/Device.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/sdl/AudioMixer.h"
#include "platform/sdl/TtfTextMeasurer.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowRenderer.h"
#include "platform/sound/Audio.h"
#include "play/GameMgr.h"

namespace app {
namespace {

constexpr double kHeadlessFrame = 1.0 / 30;

// What runs before every frame: the level shortcut, the script or the bot. The bot starts
// once the shortcut's level is under way, so that the two never start a level each.
class Driver {
public:
  Driver(const Options& options, std::vector<ScriptStep> steps, double frameSeconds, std::ostream& err)
      : options_(options), err_(err) {
    if (options.script) runner_.emplace(std::move(steps), state_, frameSeconds);
    if (options.autoplay) bot_.emplace(*options.autoplay, state_, frameSeconds);
  }

  void BeforeFrame() {
    if (options_.level && !levelStarted_) StartLevelWhenReady();
    if (quitting_) return;
    if (runner_ && !runner_->Tick()) Quit(runner_->error().empty() ? 0 : 1);
    if (bot_ && (levelStarted_ || !options_.level) && !bot_->Tick()) Quit(bot_->exitCode());
  }

  int exitCode() const { return exitCode_; }

private:
  void StartLevelWhenReady() {
    GameLaunch* launch = GameLaunch::Instance();
    if (!launch || !launch->isInit) return;
    if (!SceneMgr::IsHome() && !GameMgr::Instance().isGameStart) return;
    levelStarted_ = true;
    const LevelChoice& level = *options_.level;
    // The configuration is only known once the launch has loaded it: a level it does not
    // have, or one the game flow refuses, is a bad command line all the same.
    std::string why;
    try {
      why = MissingLevel(level);
      if (why.empty()) {
        GameMgr::Instance().PlayGame(GameType::LUMORA, level.world, level.index);
        return;
      }
    } catch (const std::exception& e) {
      why = e.what();
    }
    err_ << "lumora: --level " << level.world << ":" << level.index << ": " << why << "\n";
    Quit(2);
  }
  // Why the configuration has no such level; empty when it has.
  static std::string MissingLevel(const LevelChoice& level) {
    IGameConfig& config = GameMgr::Instance().GetGameConfig(GameType::LUMORA);
    if (!ConfigExtend::GetWorld(config, level.world)) {
      std::string ids;
      for (IConfigWorld* world : config.Worlds()) ids += (ids.empty() ? "" : ", ") + std::to_string(world->uId());
      return "no world " + std::to_string(level.world) + " in the configuration (worlds: " + ids + ")";
    }
    const std::int32_t count = ConfigExtend::GetWorldLevelCount(config, level.world);
    if (level.index >= count)
      return "world " + std::to_string(level.world) + " has levels 0 to " + std::to_string(count - 1);
    return "";
  }
  void Quit(int code) {
    if (quitting_) return;
    quitting_ = true;
    exitCode_ = code;
    engine::FrameLoop::RequestQuit(code);
  }

  const Options& options_;
  std::ostream& err_;
  GameState state_;
  std::optional<ScriptRunner> runner_;
  std::optional<AutoPlay> bot_;
  bool levelStarted_ = false;
  bool quitting_ = false;
  int exitCode_ = 0;
};

}  // namespace

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  std::vector<ScriptStep> steps;
  try {
    options = ParseOptions(args);
    if (options.help) {
      out << Usage();
      return 0;
    }
    if (options.script) {
      std::string why;
      std::optional<std::string> text = engine::ReadFile(*options.script, &why);
      if (!text) throw OptionError("--script: cannot read " + options.script->string() + ": " + why);
      steps = ParseScript(*text);
    }
  } catch (const OptionError& e) {
    err << "lumora: " << e.what() << "\n";
    return 2;
  } catch (const ScriptError& e) {
    err << "lumora: " << options.script->string() << ": " << e.what() << "\n";
    return 2;
  }

  engine::ResetHost();
  BootConfig boot{options.dataDir, options.packageDir, options.settingsFile, options.clockMs};
  ConfigureGame(boot);
  std::error_code ec;
  if (!std::filesystem::is_directory(engine::Paths::PackagePath() / "ui", ec)) {
    err << "lumora: no game content in " << engine::Paths::PackagePath().string()
        << " (build the lumora_content target, or pass --package-dir)\n";
    return 2;
  }

  engine::SdlWindow window;
  engine::SdlWindowRenderer windowRenderer;
  if (!options.headless) {
    std::string why;
    if (!window.Open({}, &why) || !windowRenderer.Open(window, false, &why)) {
      err << "lumora: cannot open a window: " << why << " (run with --headless where there is no display)\n";
      return 1;
    }
    engine::Audio::SetBackend(engine::MakeAudioBackend());
    // Ctrl-drag pinches about the picture while a level is on screen, else the screen centre.
    window.input().SetPinchCentre([] {
      return GameState::PictureCentre().value_or(engine::Vector2{engine::Device::ScreenWidth() / 2.0f,
                                                                 engine::Device::ScreenHeight() / 2.0f});
    });
  } else {
    engine::Device::SetScreenSize(1080, 1920);
    // Headless runs follow a manual clock that each frame moves on by its fixed delta.
    if (!options.clockMs) engine::Clock::SetUtcMilliseconds(engine::Clock::UtcNowMilliseconds());
  }
  engine::Paths::OpenLogFile();
  engine::TtfTextMeasurer::Install();
  RegisterGame();

  const double frame = options.fixedDt.value_or(kHeadlessFrame);
  Driver driver(options, std::move(steps), frame, err);
  StartGame();
  if (!options.headless) DesktopHelp::ShowOnce();

  int code = 0;
  if (options.headless) {
    // With --realtime each frame lasts at least its delta on the steady clock; a frame that
    // took longer is not made up for by shorter ones.
    auto next = std::chrono::steady_clock::now();
    const auto delta = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frame));
    while (!engine::FrameLoop::QuitRequested()) {
      if (options.realtime) {
        next = std::max(next + delta, std::chrono::steady_clock::now());
        std::this_thread::sleep_until(next);
      }
      // Guarded as the window's frame handler is: a fault is logged and the run goes on.
      engine::Guarded("automation", [&driver] { driver.BeforeFrame(); });
      if (engine::FrameLoop::QuitRequested()) break;
      StepHeadlessFrame(frame);
    }
    engine::FrameLoop::RunQuitHandlers();
    code = driver.exitCode();
  } else {
    window.Attach();
    const int handler = engine::FrameLoop::AddHandler(engine::FramePhase::Poll, "automation",
                                                      [&driver] { driver.BeforeFrame(); });
    code = engine::FrameLoop::Run();
    engine::FrameLoop::RemoveHandler(handler);
    window.Detach();
  }
  // Everything the run made goes while the program's statics still exist.
  engine::ResetHost();
  return code;
}

}  // namespace app
