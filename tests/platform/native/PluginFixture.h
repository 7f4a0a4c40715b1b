/*
 * Runs each test against a newly selected simulated plugin and logs what it calls back. SetUp
 * registers the recorder before it selects the plugin, so no callback is missed; a test then moves
 * time on with Run and Frames, acts through LoadNow and Tap, and checks the log or the ad's node.
 * Callbacks can come from another thread than the test's, so the log is kept behind a mutex.
 * TearDown resets the plugin before it unregisters the recorder.
 */
#pragma once
// A host with a 1080 × 1920 screen, an event system and the simulated ad plugin selected,
// and a recorder of the plugin's callbacks to "MopubWrapper" (method, payload, thread).

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestHost.h"
#include "platform/device/Device.h"
#include "platform/native/NativePlugin.h"
#include "platform/native/NativeReceivers.h"
#include "platform/native/SimulatedAdScreen.h"
#include "platform/native/SimulatedPlugin.h"
#include "platform/scene/Node.h"
#include "platform/widgets/input/EventSystem.h"
#include "platform/widgets/input/Input.h"

namespace plugintest {

using engine::native::AdFormat;
using engine::native::SimulatedPlugin;

struct Callback {
  std::string method;
  nlohmann::json payload;
  std::thread::id thread;
};

class CallbackRecorder {
public:
  void Start() {
    // The handler captures this, so Stop has to run before the recorder is destroyed.
    engine::native::NativeReceivers::Register(engine::native::kAdReceiverObject,
                                              [this](const std::string& method, const std::string& json) {
                                                std::lock_guard lock(mutex_);
                                                calls_.push_back({method, nlohmann::json::parse(json),
                                                                  std::this_thread::get_id()});
                                              });
  }
  void Stop() { engine::native::NativeReceivers::Unregister(engine::native::kAdReceiverObject); }
  // Returns a copy made under the lock, so a test can index it while more callbacks arrive.
  std::vector<Callback> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::vector<std::string> Methods() const {
    std::vector<std::string> out;
    // Calls takes the lock itself; holding the mutex here as well would deadlock, as it is not
    // recursive.
    for (const auto& c : Calls()) out.push_back(c.method);
    return out;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }

private:
  mutable std::mutex mutex_;
  std::vector<Callback> calls_;
};

class PluginTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    engine::Device::SetScreenSize(1080, 1920);
    engine::Node::Create("EventSystem")->AddComponent<engine::EventSystem>();
    recorder.Start();
    mainThread = std::this_thread::get_id();
    Select({});
  }
  void TearDown() override {
    engine::native::NativePlugin::Reset();
    recorder.Stop();
    engine::Device::Reset();
    HostTest::TearDown();
  }

  void Select(SimulatedPlugin::Config config) {
    auto made = std::make_unique<SimulatedPlugin>(config);
    // Taken before the move, which hands ownership to NativePlugin; the raw pointer follows the
    // latest selection.
    plugin = made.get();
    engine::native::NativePlugin::Select(std::move(made));
  }

  // Loads and waits out the load delay.
  void LoadNow(AdFormat format, const std::string& key) {
    plugin->Load(format, key);
    // Follows the current config: a delay of 0.2 s runs for 0.25 s.
    Run(plugin->config().loadSeconds + 0.05);
  }

  void Tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    engine::Vector2 at = node->rect().TransformPoint({0, 0});
    engine::Input::InjectPointer(0, engine::PointerPhase::Down, at);
    // A frame between down and up lets the press be handled before the release.
    Frames(1);
    engine::Input::InjectPointer(0, engine::PointerPhase::Up, at);
    Frames(1);
  }

  engine::Node* Shown(AdFormat format, const std::string& key) { return plugin->screen().Find(format, key); }

  CallbackRecorder recorder;
  SimulatedPlugin* plugin = nullptr;
  std::thread::id mainThread;
};

}  // namespace plugintest
