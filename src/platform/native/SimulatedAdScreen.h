#pragma once
// The placeholder ads of the simulated plugin on screen: engine widgets on a canvas of its
// own drawn above everything (the last sorting layer, sorting order 32767, kept across
// scene loads). Main thread only. They are meant to be recognised at once as test ads,
// not as part of the game: dark full-screen panels or yellow strips, each titled "广告"
// with the ad kind.
//
// - Interstitial and native video: a full-screen panel whose close button appears after
//   the close delay.
// - Rewarded video: a full-screen panel with a countdown ("广告 · 激励视频 15") and a close
//   button from the start; a close rewards only once the countdown has finished.
// - Banner, native banner, native card: a strip in the rectangle it is given.
// Tapping an ad's body is a click. What happens is reported through Report (the plugin
// turns it into callbacks on its own thread): "Impression" when an ad is up, "Click",
// and "Close" (with rewarded) when it is gone.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Timer.h"
#include "platform/native/NativePlugin.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace engine {
class Text;
}

namespace engine::native {

struct AdRectPixels {
  int x = 0, y = 0, width = 0, height = 0;  // screen pixels, origin top-left
};

// The rectangle of a layout text; nullopt when a field is missing or not a whole number.
std::optional<AdRectPixels> ParseLayout(const std::string& layout);

class SimulatedAdScreen {
public:
  using Report = std::function<void(AdFormat format, const std::string& key, const char* event, bool rewarded)>;
  static constexpr const char* kRootName = "NativeAdSim";
  static constexpr int kSortingOrder = 32767;

  explicit SimulatedAdScreen(Report report);
  ~SimulatedAdScreen();  // removes what is on screen without reporting
  SimulatedAdScreen(const SimulatedAdScreen&) = delete;
  SimulatedAdScreen& operator=(const SimulatedAdScreen&) = delete;

  // Puts an ad up (an ad of the same format and key already up is closed first). A
  // banner-like ad with a malformed layout is not shown (logged).
  void Open(AdFormat format, const std::string& key, const std::string& layout, double closeSeconds,
            double rewardSeconds);
  // Takes the ad down as the plugin's hide does; false when it was not up.
  bool Remove(AdFormat format, const std::string& key);
  // The topmost full-screen ad closes as by its close button (also before the button
  // shows); false when none is up.
  bool CloseFullScreen();
  // Ends the countdown of the rewarded video on screen now; false when none counts down.
  bool FinishCountdown();

  // Each ad up: format, key, and for full-screen ads whether the close button shows and
  // the countdown's seconds left (0 once finished).
  nlohmann::json State() const;
  // The node of an ad up ("Ad:<format>:<key>" under the root), else nullptr.
  Node* Find(AdFormat format, const std::string& key) const;
  Node* Root() const { return root_.get(); }

private:
  struct Shown {
    AdFormat format;
    std::string key;
    Ref<Node> node;
    Ref<Node> close;
    Ref<Text> title;
    Timer::Ptr timer;
    double countdownLeft = 0;
    bool countdownDone = false;
  };

  Node* EnsureRoot();
  void Build(Shown& ad, const AdRectPixels* area, double closeSeconds, double rewardSeconds);
  void Close(AdFormat format, const std::string& key);
  void Prune();
  std::vector<Shown>::iterator Locate(AdFormat format, const std::string& key);
  void SetCountdownText(Shown& ad);

  Report report_;
  Ref<Node> root_;
  std::vector<Shown> shown_;
};

}  // namespace engine::native
