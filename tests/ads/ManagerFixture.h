/*
 * Replaces both outer ends of the ad layer, the wrapper that takes its operations and the sink
 * that takes its analytics events, with lists a test can read. AdsTest::SetUp writes the settings,
 * initialises the preferences, and then installs the fake wrapper and the sink. A test then calls
 * the code under test, feeds plugin answers into MopubWrapper, usually built with Payload, and
 * drains the main-thread queue. What came out is read from `fake` and `records`.
 */
#pragma once
// What the ad manager, placement and router tests share: a fake wrapper in place of the
// plugin that records every operation and answers loads from sets the test fills, the
// placement ids as settings, and the analytics records of the ad steps as the ad layer
// hands them over.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "TestHost.h"
#include "ads/AdServices.h"
#include "ads/IMopubWrapper.h"
#include "ads/MopubWrapper.h"
#include "platform/core/MainThread.h"
#include "platform/io/Settings.h"
#include "progress/PrefsManager.h"

namespace adstest {

// Some tests repeat these ids inside raw JSON text, so a changed id must be changed there too.
inline constexpr const char* kInt = "int00000000001";
inline constexpr const char* kReward = "rew00000000001";
inline constexpr const char* kBanner = "ban00000000001";

struct WrapperCall {
  std::string op;
  std::string key;
  // Stays all zero for operations that have no area.
  AdRect rect{};
};

// Commands are only recorded and have no effect on the loaded set: after a load call a key is
// still not loaded until the test calls SetLoaded.
class FakeWrapper : public IMopubWrapper {
public:
  void Init(const std::string& k) override { Record("Init", k); }
  void LoadInterstitial(const std::string& k) override { Record("LoadInterstitial", k); }
  void ShowInterstitial(const std::string& k) override { Record("ShowInterstitial", k); }
  bool IsInterstitialLoaded(const std::string& k) override { return Has(k); }
  void LoadRewardVideo(const std::string& k) override { Record("LoadRewardVideo", k); }
  void ShowRewardVideo(const std::string& k) override { Record("ShowRewardVideo", k); }
  bool IsRewardVideoLoaded(const std::string& k) override { return Has(k); }
  void LoadNativeBanner(const std::string& k) override { Record("LoadNativeBanner", k); }
  void ShowNativeBanner(const std::string& k, AdRect r) override { Record("ShowNativeBanner", k, r); }
  bool IsNativeBannerLoaded(const std::string& k) override { return Has(k); }
  void HideNativeBanner(const std::string& k) override { Record("HideNativeBanner", k); }
  void LoadBanner(const std::string& k) override { Record("LoadBanner", k); }
  void ShowBanner(const std::string& k, AdRect r) override { Record("ShowBanner", k, r); }
  // The only query that is recorded, so it also shows up in Calls() and Count(). Record and Has
  // each take the lock for themselves; holding it around both would deadlock, as the mutex is not
  // recursive.
  bool IsBannerLoaded(const std::string& k) override {
    Record("IsBannerLoaded", k);
    return Has(k);
  }
  void HideBanner(const std::string& k) override { Record("HideBanner", k); }
  void LoadNativeFull(const std::string& k) override { Record("LoadNativeFull", k); }
  void ShowNativeFull(const std::string& k) override { Record("ShowNativeFull", k); }
  // The prefix keeps this format's entries apart from the other formats, which share plain keys.
  // To make key "a" loaded here, a test calls SetLoaded("native:a", true).
  bool IsNativeFullLoaded(const std::string& k) override { return Has("native:" + k); }
  void HideNativeFull(const std::string& k) override { Record("HideNativeFull", k); }
  void SetMaxNativeFullClick(int v) override { Record("SetMaxNativeFullClick", std::to_string(v)); }
  void LoadNativeCard(const std::string& k) override { Record("LoadNativeCard", k); }
  void ShowNativeCard(const std::string& k, AdRect r) override { Record("ShowNativeCard", k, r); }
  bool IsNativeCardLoaded(const std::string& k) override { return Has(k); }
  void HideNativeCard(const std::string& k) override { Record("HideNativeCard", k); }

  // One set serves all formats, so a plain key set here counts as loaded for each format that
  // looks it up. Setting a key twice or removing an absent one changes nothing.
  void SetLoaded(const std::string& key, bool on) {
    std::lock_guard lock(mutex_);
    if (on) loaded_.insert(key);
    else loaded_.erase(key);
  }
  std::vector<WrapperCall> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // The operations, in order, of one name.
  int Count(const std::string& op) const {
    // Counts on the copy from Calls(), so the lock is not held during the loop; each match adds 1.
    int n = 0;
    for (const auto& c : Calls()) n += c.op == op;
    return n;
  }
  // Forgets the calls only; keys marked as loaded stay so.
  void ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }

private:
  void Record(const std::string& op, const std::string& key, AdRect rect = {}) {
    std::lock_guard lock(mutex_);
    calls_.push_back({op, key, rect});
  }
  bool Has(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return loaded_.count(key) > 0;
  }
  // Mutable so that the const readers can lock it.
  mutable std::mutex mutex_;
  std::vector<WrapperCall> calls_;
  std::set<std::string> loaded_;
};

struct AdRecord {
  std::string event;
  AdServices::Params params;
};

class AdsTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    engine::Settings::SetValues({{"adUnitInterstitial", kInt},
                                 {"adUnitReward", kReward},
                                 {"adUnitBanner", kBanner},
                                 {"adAppKey", "key"},
                                 {"adAppId", "id"}});
    PrefsManager::inst().Initialize(false, std::nullopt);
    auto owned = std::make_unique<FakeWrapper>();
    // Read before the move below empties `owned`. MopubWrapper is given the fake, and the fixture
    // only looks at it.
    fake = owned.get();
    MopubWrapper::inst().UseWrapper(std::move(owned));
    AdServices::SetEventSink([this](const std::string& e, const AdServices::Params& p) {
      records.push_back({e, p});
    });
  }

  // Runs what the plugin's callbacks queued (each drain may queue more).
  void Drain(int rounds = 4) {
    // A fixed number of rounds, so callbacks that keep queueing more cannot hang a test. A chain
    // of callbacks deeper than `rounds` is left unfinished.
    for (int i = 0; i < rounds; ++i) engine::MainThread::Drain();
  }

  // Keeps the order of arrival and returns an empty list when the event never came.
  std::vector<AdRecord> Records(const std::string& event) const {
    std::vector<AdRecord> out;
    for (const auto& r : records)
      if (r.event == event) out.push_back(r);
    return out;
  }

  FakeWrapper* fake = nullptr;
  std::vector<AdRecord> records;
};

// Joins the text without escaping, so the id must not contain quotes or backslashes.
inline std::string Payload(const std::string& unitId) { return "{\"unitId\":\"" + unitId + "\"}"; }

}  // namespace adstest
