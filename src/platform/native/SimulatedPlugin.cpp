/*
 * Plays the part of an ad plugin on the desktop: ad calls become work for one background thread,
 * which sends the callbacks to the ad receiver. Loads wait in a list sorted by due time, while
 * Init, Show, Hide and the screen's reports queue as jobs. Show and Hide take a second hop, from
 * the plugin thread to the main-thread queue, because the ad screen belongs to the main thread.
 * Both threads share Core under its mutex. Time advances only when Sync stores a new clock value,
 * and Sync then blocks the frame until the thread has caught up.
 */
#include "platform/native/SimulatedPlugin.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "platform/io/Paths.h"
#include "platform/io/Settings.h"
#include "platform/native/DeviceId.h"
#include "platform/native/NativeReceivers.h"
#include "platform/native/SimulatedAdScreen.h"

namespace engine::native {
namespace {

// How long a frame waits for the plugin thread to deliver what is due.
constexpr auto kSyncLimit = std::chrono::seconds(1);

// NaN also becomes 0, since it fails the comparison.
double NonNegative(double v) { return v > 0 ? v : 0; }

SimulatedPlugin::Config Sanitized(SimulatedPlugin::Config c) {
  c.fillRate = std::clamp(c.fillRate, 0.0, 1.0);
  c.loadSeconds = NonNegative(c.loadSeconds);
  c.closeSeconds = NonNegative(c.closeSeconds);
  c.rewardSeconds = NonNegative(c.rewardSeconds);
  return c;
}

// Called only from Run and from the jobs it runs, so receivers are always reached on the plugin
// thread with the mutex released.
void Deliver(AdFormat format, const std::string& key, const char* event, std::string_view extraKey = {},
             std::string_view extraValue = {}) {
  NativeReceivers::Send(kAdReceiverObject, CallbackMethod(format, event), CallbackJson(key, extraKey, extraValue));
}

}  // namespace

// Held by shared_ptr so that closures waiting in the main-thread queue can keep a weak_ptr and do
// nothing once the plugin is gone.
struct SimulatedPlugin::Core {
  struct Pending {
    double due;
    std::uint64_t order;
    AdFormat format;
    std::string key;
    bool fills;
  };

  // Guards the fields below except dataDir, deviceId, screen and thread.
  mutable std::mutex mutex;
  std::condition_variable wake;  // the plugin thread waits for work
  std::condition_variable idle;  // a frame waits for what is due to be delivered
  std::deque<std::function<void()>> jobs;
  std::vector<Pending> pending;  // loads in flight, by due time then order of the calls
  // A set, so two filled loads of one key still allow a single Show.
  std::set<std::pair<AdFormat, std::string>> loaded;
  Config config;
  std::mt19937_64 random{std::random_device{}()};
  std::uint64_t nextOrder = 0;
  double now = 0;  // the host's real time at the last frame
  bool busy = false;
  bool stop = false;
  std::filesystem::path dataDir;
  std::string deviceId;
  std::mutex deviceIdMutex;
  SimulatedAdScreen* screen = nullptr;  // main thread only
  std::thread thread;

  // The caller holds the mutex. Looking at the front is enough because Load keeps the list sorted.
  bool DueLocked() const { return !pending.empty() && pending.front().due <= now; }
  // Busy counts too: a job being run has already left the queue, and without it a frame would go
  // on before that job's callback was sent.
  bool IdleLocked() const { return !busy && jobs.empty() && !DueLocked(); }

  void Enqueue(std::function<void()> job) {
    {
      std::lock_guard lock(mutex);
      jobs.push_back(std::move(job));
    }
    wake.notify_one();
  }

  // Handles one item per turn, jobs before due loads. The mutex is released around each job and
  // callback because they may lock it themselves, as Show's job does. On stop, whatever is still
  // queued is dropped.
  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || !jobs.empty() || DueLocked(); });
      if (stop) return;
      busy = true;
      if (!jobs.empty()) {
        auto job = std::move(jobs.front());
        jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
      } else {
        Pending done = std::move(pending.front());
        pending.erase(pending.begin());
        // Marked before the callback goes out, so a receiver asking IsLoaded from its load
        // callback gets true.
        if (done.fills) loaded.insert({done.format, done.key});
        lock.unlock();
        if (done.fills)
          Deliver(done.format, done.key, "Load");
        else
          Deliver(done.format, done.key, "Fail", "errorMsg", "no fill (simulated)");
        lock.lock();
      }
      busy = false;
      if (IdleLocked()) idle.notify_all();
    }
  }
};

// The defaults in Config serve as fallbacks for missing settings.
SimulatedPlugin::Config SimulatedPlugin::ConfigFromSettings() {
  Config c;
  c.fillRate = Settings::GetDouble("adSimFillRate", c.fillRate);
  c.loadSeconds = Settings::GetDouble("adSimLoadSeconds", c.loadSeconds);
  c.closeSeconds = Settings::GetDouble("adSimCloseSeconds", c.closeSeconds);
  c.rewardSeconds = Settings::GetDouble("adSimRewardSeconds", c.rewardSeconds);
  return Sanitized(c);
}

SimulatedPlugin::SimulatedPlugin(Config config, std::filesystem::path dataDir) : core_(std::make_shared<Core>()) {
  core_->config = Sanitized(config);
  core_->dataDir = dataDir.empty() ? Paths::PersistentDataPath() : std::move(dataDir);
  // Set before the first frame, so a Load made earlier still gets a sensible due time.
  core_->now = Time::realtimeSinceStartup();
  Core* core = core_.get();
  screen_ = std::make_unique<SimulatedAdScreen>(
      [core](AdFormat format, const std::string& key, const char* event, bool rewarded) {
        // Copied, as the job runs later on another thread and must not depend on the pointer
        // passed in.
        std::string name = event;
        core->Enqueue([format, key, name, rewarded] {
          if (name == "Close" && format == AdFormat::RewardVideo)
            Deliver(format, key, "Close", "isRewarded", rewarded ? "true" : "false");
          else
            Deliver(format, key, name.c_str());
        });
      });
  core_->screen = screen_.get();
  std::weak_ptr<Core> weak = core_;
  frameHook_ = FrameLoop::AddHandler(FramePhase::Poll, "simulated ad plugin", [this, weak] {
    if (weak.lock()) Sync();
  });
  // Started last, once the fields it uses are set. The raw pointer holds because the destructor
  // joins the thread before core_ goes.
  core_->thread = std::thread([core] { core->Run(); });
}

// The order matters: no more frames call Sync, then the thread ends, and only then does the screen
// go, since running jobs may still post work for it.
SimulatedPlugin::~SimulatedPlugin() {
  FrameLoop::RemoveHandler(frameHook_);
  {
    std::lock_guard lock(core_->mutex);
    core_->stop = true;
  }
  core_->wake.notify_all();
  if (core_->thread.joinable()) core_->thread.join();
  core_->screen = nullptr;
  screen_.reset();
}

void SimulatedPlugin::Sync() {
  Core& c = *core_;
  std::unique_lock lock(c.mutex);
  c.now = Time::realtimeSinceStartup();
  if (c.IdleLocked()) return;  // the common frame: nothing due, the thread sleeps on
  // The new time may have made a load due, and the sleeping thread rechecks its condition only
  // when woken.
  c.wake.notify_one();
  // Waiting releases the mutex so the thread can work. After a timeout the frame goes on and the
  // rest is delivered later.
  if (!c.idle.wait_for(lock, kSyncLimit, [&] { return c.IdleLocked(); }))
    Log::Warning("simulated ad plugin: callbacks late by more than a second");
}

void SimulatedPlugin::Init(const std::string&) {
  core_->Enqueue([] {
    NativeReceivers::Send(kAdReceiverObject, "OnInitFinish", CallbackJson("", "isSuccess", "true"));
  });
}

// Whether it fills is drawn now, not when it falls due. The draw lies in [0, 1), so rate 1 always
// fills and rate 0 never does. With the last frame at 10.0 and a delay of 0.5, the answer goes out
// at the first Sync whose time is at least 10.5.
void SimulatedPlugin::Load(AdFormat format, const std::string& key) {
  {
    std::lock_guard lock(core_->mutex);
    Core& c = *core_;
    bool fills = std::uniform_real_distribution<double>(0.0, 1.0)(c.random) < c.config.fillRate;
    Core::Pending p{c.now + c.config.loadSeconds, c.nextOrder++, format, key, fills};
    // Sorted insertion is needed because the delay can change between calls: a load due at 10.1
    // goes ahead of an earlier one due at 10.5. Equal times keep call order.
    auto at = std::upper_bound(c.pending.begin(), c.pending.end(), p, [](const Core::Pending& a, const Core::Pending& b) {
      return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    c.pending.insert(at, std::move(p));
  }
  core_->wake.notify_one();
}

void SimulatedPlugin::Show(AdFormat format, const std::string& key, const std::string& layout) {
  std::string unit = key;
  if (format == AdFormat::NativeVideo) {
    // Cuts a native video key at its last bar: "a|b|c" becomes "a|b", the key looked up among the
    // loaded ads.
    if (auto bar = unit.rfind('|'); bar != std::string::npos) unit.erase(bar);
  }
  std::weak_ptr<Core> weak = core_;
  core_->Enqueue([weak, format, unit, layout] {
    auto core = weak.lock();
    if (!core) return;
    Config config;
    {
      std::lock_guard lock(core->mutex);
      // Checking and using up the ad are one step, so a second Show of the same load finds
      // nothing.
      if (core->loaded.erase({format, unit}) == 0) {
        Log::Info(std::string("simulated ad plugin: ") + AdFormatName(format) + " " + unit +
                  " is not loaded; nothing is shown");
        return;
      }
      config = core->config;
    }
    MainThread::Post([weak, format, unit, layout, config] {
      auto c = weak.lock();
      if (c && c->screen) c->screen->Open(format, unit, layout, config.closeSeconds, config.rewardSeconds);
    });
  });
}

bool SimulatedPlugin::IsLoaded(AdFormat format, const std::string& key) {
  std::lock_guard lock(core_->mutex);
  return core_->loaded.count({format, key}) != 0;
}

// Takes the same two hops as Show, so a Hide called after a Show does not overtake it.
void SimulatedPlugin::Hide(AdFormat format, const std::string& key) {
  std::weak_ptr<Core> weak = core_;
  core_->Enqueue([weak, format, key] {
    MainThread::Post([weak, format, key] {
      auto c = weak.lock();
      if (c && c->screen) c->screen->Remove(format, key);
    });
  });
}

void SimulatedPlugin::SetMaxClickCnt(int count) {
  Log::Info("simulated ad plugin: native video clicks capped at " + std::to_string(count));
}

// Looked up on first use and then cached, under a mutex of its own so that a slow lookup does not
// hold up the plugin thread or a frame.
std::string SimulatedPlugin::GetDeviceId() {
  std::lock_guard lock(core_->deviceIdMutex);
  if (core_->deviceId.empty()) core_->deviceId = DeviceId::InFolder(core_->dataDir);
  return core_->deviceId;
}

SimulatedPlugin::Config SimulatedPlugin::config() const {
  std::lock_guard lock(core_->mutex);
  return core_->config;
}

// Loads already in flight keep the due time and outcome they were given.
void SimulatedPlugin::SetConfig(const Config& config) {
  std::lock_guard lock(core_->mutex);
  core_->config = Sanitized(config);
}

bool SimulatedPlugin::CloseFullScreen() { return screen_->CloseFullScreen(); }
bool SimulatedPlugin::FinishCountdown() { return screen_->FinishCountdown(); }
SimulatedAdScreen& SimulatedPlugin::screen() { return *screen_; }

nlohmann::json SimulatedPlugin::State() const {
  nlohmann::json state;
  {
    std::lock_guard lock(core_->mutex);
    auto loaded = nlohmann::json::array();
    for (const auto& [format, key] : core_->loaded) loaded.push_back({{"format", AdFormatName(format)}, {"key", key}});
    state["loaded"] = std::move(loaded);
    // Counts every unanswered load, including those already drawn to fail.
    state["loading"] = core_->pending.size();
    state["fillRate"] = core_->config.fillRate;
    state["loadSeconds"] = core_->config.loadSeconds;
    state["closeSeconds"] = core_->config.closeSeconds;
    state["rewardSeconds"] = core_->config.rewardSeconds;
  }
  state["shown"] = screen_->State();
  return state;
}

SimulatedPlugin* SimulatedPlugin::Active() { return dynamic_cast<SimulatedPlugin*>(&NativePlugin::Current()); }

}  // namespace engine::native
