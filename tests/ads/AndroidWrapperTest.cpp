// The plugin wrapper: which plugin class and method each operation calls, the queued calls
// that run on the main thread only (from whichever thread they are asked), the synchronous
// load queries, and the layout text.

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "../platform/native/PluginFixture.h"
#include "TestHost.h"
#include "ads/AndroidWrapper.h"
#include "platform/native/NativePlugin.h"

namespace {

using engine::native::AdFormat;

// One plugin call as the spy saw it. The expected rows in the tests give the first four fields and
// leave `thread` at its default, the id that stands for no thread.
struct PluginCall {
  std::string op;
  AdFormat format = AdFormat::Banner;
  std::string key;
  std::string layout;
  std::thread::id thread = {};
  // Leaves `thread` out, so a table row can equal a recorded call without knowing where it ran. A
  // test that cares about the thread has to compare it separately.
  bool operator==(const PluginCall& o) const {
    return op == o.op && format == o.format && key == o.key && layout == o.layout;
  }
};

// Lets gtest print a failed comparison as a readable call instead of raw bytes. It must stay in
// the namespace of PluginCall, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const PluginCall& c) {
  return os << c.op << "(" << engine::native::AdFormatName(c.format) << ", \"" << c.key << "\", " << c.layout << ")";
}

// Records every call with its thread; IsLoaded answers from `loaded`.
class SpyPlugin : public engine::native::NativePlugin {
public:
  // Init has no ad format, so Banner is only a filler here; the expected row must use the same
  // one.
  void Init(const std::string& k) override { Record({"Init", AdFormat::Banner, k, ""}); }
  void Load(AdFormat f, const std::string& k) override { Record({"Load", f, k, ""}); }
  void Show(AdFormat f, const std::string& k, const std::string& l) override { Record({"Show", f, k, l}); }
  // The query is recorded like the commands. The answer depends on the key alone: any format gets
  // true for the key held in `loaded`.
  bool IsLoaded(AdFormat f, const std::string& k) override {
    Record({"IsLoaded", f, k, ""});
    return k == loaded;
  }
  void Hide(AdFormat f, const std::string& k) override { Record({"Hide", f, k, ""}); }
  // The number travels as text in `key`: 3 is recorded as "3". NativeVideo is a fixed value here,
  // not an argument of the call.
  void SetMaxClickCnt(int n) override { Record({"SetMaxClickCnt", AdFormat::NativeVideo, std::to_string(n), ""}); }
  std::string GetDeviceId() override { return "spy"; }

  // Returns a copy made under the lock, so a test can walk through it while other calls are still
  // being recorded.
  std::vector<PluginCall> Calls() {
    std::lock_guard lock(mutex);
    return calls;
  }
  std::string loaded = "ready";

private:
  // Takes the id of the thread that made the call, which is what the main-thread checks rely on.
  // The parameter is by value because it is stamped and then moved into the list.
  void Record(PluginCall c) {
    c.thread = std::this_thread::get_id();
    std::lock_guard lock(mutex);
    calls.push_back(std::move(c));
  }
  std::mutex mutex;
  std::vector<PluginCall> calls;
};

class AndroidWrapperTest : public testsupport::HostTest {
protected:
  // The host is set up before the plugin is selected. The raw pointer must be read before the
  // move, which leaves `made` null; `spy` only observes and must not be deleted by a test.
  void SetUp() override {
    HostTest::SetUp();
    auto made = std::make_unique<SpyPlugin>();
    spy = made.get();
    engine::native::NativePlugin::Select(std::move(made));
  }
  // Undoes SetUp in the opposite order: the plugin goes first, while the host is still there.
  void TearDown() override {
    engine::native::NativePlugin::Reset();
    HostTest::TearDown();
  }
  SpyPlugin* spy = nullptr;
};

const AdRect kRect{10.5f, 20.5f, 300.4f, 50.6f};
const char* kLayout = R"({"posX":"10","posY":"20","sizeX":"300","sizeY":"51"})";

// Runs every row through one wrapper, checks that the spy has seen nothing, then lets one frame
// drain the queue and compares the calls with the rows.
TEST_F(AndroidWrapperTest, QueuedCallsReachTheirPluginClassOnTheMainThreadOnly) {
  struct Case {
    std::function<void(AndroidWrapper&)> call;
    PluginCall expected;
  };
  // The order of the rows matters, because call i is compared with row i. The NativeFull
  // operations reach the plugin as NativeVideo, and only the row that shows it expects "|type1" in
  // the key.
  const std::vector<Case> cases = {
      {[](AndroidWrapper& w) { w.Init("key|id"); }, {"Init", AdFormat::Banner, "key|id", ""}},
      {[](AndroidWrapper& w) { w.LoadInterstitial("i"); }, {"Load", AdFormat::Interstitial, "i", ""}},
      {[](AndroidWrapper& w) { w.ShowInterstitial("i"); }, {"Show", AdFormat::Interstitial, "i", ""}},
      {[](AndroidWrapper& w) { w.LoadRewardVideo("r"); }, {"Load", AdFormat::RewardVideo, "r", ""}},
      {[](AndroidWrapper& w) { w.ShowRewardVideo("r"); }, {"Show", AdFormat::RewardVideo, "r", ""}},
      {[](AndroidWrapper& w) { w.LoadBanner("b"); }, {"Load", AdFormat::Banner, "b", ""}},
      {[](AndroidWrapper& w) { w.ShowBanner("b", kRect); }, {"Show", AdFormat::Banner, "b", kLayout}},
      {[](AndroidWrapper& w) { w.HideBanner("b"); }, {"Hide", AdFormat::Banner, "b", ""}},
      {[](AndroidWrapper& w) { w.LoadNativeBanner("nb"); }, {"Load", AdFormat::NativeBanner, "nb", ""}},
      {[](AndroidWrapper& w) { w.ShowNativeBanner("nb", kRect); }, {"Show", AdFormat::NativeBanner, "nb", kLayout}},
      {[](AndroidWrapper& w) { w.HideNativeBanner("nb"); }, {"Hide", AdFormat::NativeBanner, "nb", ""}},
      {[](AndroidWrapper& w) { w.LoadNativeCard("nc"); }, {"Load", AdFormat::NativeCard, "nc", ""}},
      {[](AndroidWrapper& w) { w.ShowNativeCard("nc", kRect); }, {"Show", AdFormat::NativeCard, "nc", kLayout}},
      {[](AndroidWrapper& w) { w.HideNativeCard("nc"); }, {"Hide", AdFormat::NativeCard, "nc", ""}},
      {[](AndroidWrapper& w) { w.LoadNativeFull(""); }, {"Load", AdFormat::NativeVideo, "", ""}},
      {[](AndroidWrapper& w) { w.ShowNativeFull(""); }, {"Show", AdFormat::NativeVideo, "|type1", ""}},
      {[](AndroidWrapper& w) { w.HideNativeFull(""); }, {"Hide", AdFormat::NativeVideo, "", ""}},
      {[](AndroidWrapper& w) { w.SetMaxNativeFullClick(3); }, {"SetMaxClickCnt", AdFormat::NativeVideo, "3", ""}},
  };
  AndroidWrapper wrapper;
  const auto mainThread = std::this_thread::get_id();
  // Half of them are asked from another thread.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Even rows are asked from this thread and odd rows from a helper. Joining the helper before
    // the next row keeps the queue in table order; with helpers running side by side the
    // comparison by index would fail at random.
    if (i % 2 == 0)
      cases[i].call(wrapper);
    else
      std::thread([&] { cases[i].call(wrapper); }).join();
  }
  EXPECT_TRUE(spy->Calls().empty());  // nothing runs before the queue drains
  Frames(1);
  auto calls = spy->Calls();
  // Must stop the test on a mismatch, since the loop below indexes `calls` by the number of rows.
  ASSERT_EQ(calls.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(calls[i], cases[i].expected);
    // Checked apart from the line above because equality ignores the thread.
    EXPECT_EQ(calls[i].thread, mainThread) << calls[i];
  }
}

// No frame runs between question and answer, so a query that went through the queue could not
// return the spy's result here.
TEST_F(AndroidWrapperTest, LoadQueriesAskThePluginAtOnce) {
  struct Case {
    std::function<bool(AndroidWrapper&, const std::string&)> ask;
    AdFormat format;
  };
  const std::vector<Case> cases = {
      {[](AndroidWrapper& w, const std::string& k) { return w.IsInterstitialLoaded(k); }, AdFormat::Interstitial},
      {[](AndroidWrapper& w, const std::string& k) { return w.IsRewardVideoLoaded(k); }, AdFormat::RewardVideo},
      {[](AndroidWrapper& w, const std::string& k) { return w.IsBannerLoaded(k); }, AdFormat::Banner},
      {[](AndroidWrapper& w, const std::string& k) { return w.IsNativeBannerLoaded(k); }, AdFormat::NativeBanner},
      {[](AndroidWrapper& w, const std::string& k) { return w.IsNativeCardLoaded(k); }, AdFormat::NativeCard},
      {[](AndroidWrapper& w, const std::string& k) { return w.IsNativeFullLoaded(k); }, AdFormat::NativeVideo},
  };
  AndroidWrapper wrapper;
  for (const Case& c : cases) {
    EXPECT_TRUE(c.ask(wrapper, "ready"));
    EXPECT_FALSE(c.ask(wrapper, "other"));
    // The last recorded call is the "other" query, which shows the format that the wrapper passed
    // on. The extra parentheses are needed because the macro would split the braces at their
    // commas.
    EXPECT_EQ(spy->Calls().back(), (PluginCall{"IsLoaded", c.format, "other", ""}));
  }
}

// Needs neither host nor plugin, as ToJson is a static function of the rectangle alone.
TEST(AndroidWrapperLayout, RoundsEachValueToTheNearestIntWithHalvesToEven) {
  struct Case {
    AdRect rect;
    const char* json;
  };
  // Halves go to the even neighbour: 11.5 gives 12, 0.5 gives 0, and both 1.5 and 2.5 give 2.
  // Negative values follow the same rule, so -1.5 gives -2, while -0.5 gives "0" without a minus
  // sign.
  const Case cases[] = {
      {{10.5f, 20.5f, 300.4f, 50.6f}, R"({"posX":"10","posY":"20","sizeX":"300","sizeY":"51"})"},
      {{11.5f, 0.5f, 1.5f, 2.5f}, R"({"posX":"12","posY":"0","sizeX":"2","sizeY":"2"})"},
      {{-0.5f, -1.5f, 1079.49f, 1920}, R"({"posX":"0","posY":"-2","sizeX":"1079","sizeY":"1920"})"},
      // Not a number of pixels: 0 rather than an undefined conversion.
      {{std::nanf(""), INFINITY, -INFINITY, 3e30f}, R"({"posX":"0","posY":"0","sizeX":"0","sizeY":"0"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(AndroidWrapper::ToJson(c.rect), c.json);
}

// With the simulated plugin: the answers come from its thread, the ads appear on screen.
class AndroidWrapperOnPluginTest : public plugintest::PluginTest {};

// Follows one ad through load, show and close. It counts as loaded only between the plugin's load
// answer and the show, which uses it up.
TEST_F(AndroidWrapperOnPluginTest, RewardedVideoLoadsShowsAndClosesThroughThePlugin) {
  AndroidWrapper wrapper;
  wrapper.LoadRewardVideo("reward");
  EXPECT_FALSE(wrapper.IsRewardVideoLoaded("reward"));
  Run(0.6);
  ASSERT_EQ(recorder.Methods(), std::vector<std::string>{"OnRewardAdLoad"});
  EXPECT_TRUE(wrapper.IsRewardVideoLoaded("reward"));
  wrapper.ShowRewardVideo("reward");
  Frames(4);
  ASSERT_NE(Shown(AdFormat::RewardVideo, "reward"), nullptr);
  EXPECT_FALSE(wrapper.IsRewardVideoLoaded("reward"));
  Run(15.1);
  EXPECT_TRUE(plugin->CloseFullScreen());
  Frames(2);
  auto calls = recorder.Calls();
  // Guards the indexing below. The three calls are the load, the impression and the close, in that
  // order.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].method, "OnRewardAdImpression");
  // isRewarded is the text "true", not a JSON boolean. The nested braces build an object because
  // each inner pair starts with a string.
  EXPECT_EQ(calls[2].payload, nlohmann::json({{"unitId", "reward"}, {"isRewarded", "true"}}));
  for (const auto& c : calls) EXPECT_NE(c.thread, mainThread);
}

}  // namespace
