#pragma once
// The desktop's ad plugin. It runs a thread of its own and calls back from it, as the
// phone's plugin does, so receivers meet a foreign thread for real:
// - Load answers with a load callback (or a fail one, by the fill rate) after the load
//   delay; every Load gets its own answer.
// - Show of a loaded ad puts a placeholder ad on the screen (SimulatedAdScreen, built on
//   the main thread: the plugin thread only posts to the main-thread queue); impression
//   when it is up, click on a tap of its body, close when it is gone ("isRewarded" "true"
//   only for a rewarded video whose countdown finished). Show of an ad that is not loaded
//   shows nothing. A shown ad is used up: IsLoaded is false until the next load.
// - Hide takes a banner-like ad (or a native video) down, with its close callback.
//
// Its clock is the host's real time (Time::realtimeSinceStartup), read once a frame at the
// poll phase; before the main-thread queue drains, that frame waits (a second at most) for
// the plugin thread to deliver every callback already due. Headless runs, whose frames go
// faster than the wall clock, therefore see each callback at the same frame every time.
//
// Settings: "adSimFillRate" (0..1, default 1), "adSimLoadSeconds" (default 0.5),
// "adSimCloseSeconds" (the interstitial's close button, default 2), "adSimRewardSeconds"
// (the rewarded video's countdown, default 15).

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/native/NativePlugin.h"

namespace engine::native {

class SimulatedAdScreen;

class SimulatedPlugin : public NativePlugin {
public:
  struct Config {
    double fillRate = 1.0;
    double loadSeconds = 0.5;
    double closeSeconds = 2.0;
    double rewardSeconds = 15.0;
  };
  static Config ConfigFromSettings();

  // Main thread. The device id is kept in `dataDir`.
  explicit SimulatedPlugin(Config config = ConfigFromSettings(), std::filesystem::path dataDir = {});
  ~SimulatedPlugin() override;  // main thread; ends the thread, takes the ads off the screen
  SimulatedPlugin(const SimulatedPlugin&) = delete;
  SimulatedPlugin& operator=(const SimulatedPlugin&) = delete;

  void Init(const std::string& appKeyAndId) override;
  void Load(AdFormat format, const std::string& key) override;
  void Show(AdFormat format, const std::string& key, const std::string& layout) override;
  bool IsLoaded(AdFormat format, const std::string& key) override;
  void Hide(AdFormat format, const std::string& key) override;
  void SetMaxClickCnt(int count) override;
  std::string GetDeviceId() override;

  // Any thread; a new value counts from the next Load (fill, load delay) or Show.
  Config config() const;
  void SetConfig(const Config& config);

  // Main thread: the screen's controls (as the close button would; the countdown ends now).
  bool CloseFullScreen();
  bool FinishCountdown();
  SimulatedAdScreen& screen();
  // Main thread: {"loaded": [{format, key}], "loading": n, "shown": [...], "fillRate", ...}.
  nlohmann::json State() const;

  // Main thread: delivers every callback due by the host's time now (what the frame hook
  // does before the queue drains).
  void Sync();

  // The plugin in use when it is the simulated one, else nullptr.
  static SimulatedPlugin* Active();

private:
  struct Core;
  std::shared_ptr<Core> core_;
  std::unique_ptr<SimulatedAdScreen> screen_;
  int frameHook_ = 0;
};

}  // namespace engine::native
