// The resource facade: loaders sharing units, automatic release of idle assets, the
// manager's states and refusals, groups, owner bindings, listening and entities.

#include <gtest/gtest.h>

#include <optional>

#include "ResourceTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioSource.h"
#include "platform/widgets/Image.h"
#include "resources/Asset.h"
#include "resources/AssetDecode.h"
#include "resources/AssetListening.h"
#include "resources/Assets.h"
#include "resources/Bundles.h"
#include "resources/LoadingControl.h"
#include "resources/Res.h"
#include "resources/ResExtend.h"
#include "resources/ResMgr.h"
#include "resources/TextAsset.h"

namespace {

using restest::ResourcesTest;

// Tests also ask for this picture as "Pics/p": the short form gets the resource folder and the
// extension from the loader.
constexpr const char* kPic = "Assets/Resource/Pics/p.png";

class FacadeTest : public ResourcesTest {
protected:
  // A package with one picture and `texts` small text assets, and a manager that has
  // finished Init.
  void StartWith(int texts = 0) {
    BundleWriter w;
    w.AddAsset("pics", kPic, restest::PngBytes(8, 5, 1, 2, 3));
    // Text i reads "text i", so a test can tell which asset arrived. With `texts` at 0 nothing is
    // put into that bundle.
    for (int i = 0; i < texts; ++i) w.AddAsset("texts", TextPath(i), "text " + std::to_string(i));
    w.AddAsset("views", "Assets/Resource/Views/Card.prefab",
                R"({"root": {"name": "Card", "children": [{"name": "Title"}]}})");
    WritePackage(w);
    bool done = false;
    Res::Mgr().Init([&] { done = true; }, [&](const std::string& e) { FAIL() << e; });
    // The callbacks refer to the local `done`, so the wait also keeps it alive until Init has
    // answered.
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    ASSERT_EQ(Res::Mgr().GetState(), ResMgr::State::Completed);
  }
  static std::string TextPath(int i) { return "Assets/Resource/Texts/t" + std::to_string(i) + ".txt"; }
  static LoadingControl& Control() { return Res::Mgr().loadingControl(); }
  // Every image sits on a node of its own, so destroying that node ends the use of one widget
  // without touching another.
  static engine::Image* NewImage(const std::string& name) {
    return engine::Node::Create(name)->AddComponent<engine::Image>();
  }
};

TEST_F(FacadeTest, TwoWidgetsShareOneUnitAndOneBundleRead) {
  StartWith();
  engine::Image* a = NewImage("a");
  engine::Image* b = NewImage("b");
  ResExtend::LoadPNG(a, "Pics/p");
  ResExtend::LoadPNG(b, "Pics/p");
  ASSERT_TRUE(PumpUntil([&] { return a->sprite() && b->sprite(); }));
  // The sprites are compared by their texture: one decoded picture serves both widgets.
  EXPECT_EQ(a->sprite()->texture, b->sprite()->texture);
  EXPECT_EQ(a->sprite()->rect, engine::Rect(0, 0, 8, 5));
  EXPECT_EQ(a->sprite()->pivot.x, 0.0f);
  EXPECT_EQ(a->sprite()->pivot.y, 0.0f);
  auto unit = Control().TryGetAsset(kPic);
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->RefCount(), 3);  // the cache and the two widgets
  EXPECT_EQ(Bundles::LiveCount(), 1u);

  engine::Node::Destroy(a->node());
  // The reference is given back while frames run, not inside Destroy, hence the pump before the
  // count drops from 3 to 2.
  Pump(2);
  EXPECT_EQ(unit->RefCount(), 2);
  // 45 seconds in steps of 0.25, well past the 30 second idle limit, so only b's reference can be
  // keeping the unit loaded.
  Run(45, 0.25);
  EXPECT_EQ(unit->loadState, LoadState::Loaded);  // still shown by b
  EXPECT_TRUE(b->sprite()->texture->pixels);
}

// Seven assets fall idle together, more than one frame may release, so the test sees both the
// waiting time and the spreading over frames.
TEST_F(FacadeTest, IdleAssetsGoNoEarlierThanThirtySecondsAfterLastUseAndAtMostThreePerFrame) {
  constexpr int kTexts = 7;
  StartWith(kTexts);
  std::vector<engine::Node*> holders;
  std::vector<std::shared_ptr<TextAsset>> got(kTexts);
  for (int i = 0; i < kTexts; ++i) {
    holders.push_back(engine::Node::Create("holder" + std::to_string(i)));
    Loader* loader = Res::Mgr().GetResLoading(holders.back());
    ASSERT_TRUE(loader);
    loader->LoadAsync<TextAsset>(TextPath(i), nullptr, [&got, i](std::shared_ptr<TextAsset> t) {
      got[static_cast<std::size_t>(i)] = std::move(t);
    });
  }
  ASSERT_TRUE(PumpUntil([&] {
    for (auto& t : got)
      if (!t) return false;
    return true;
  }));
  // These pointers keep the unit objects readable after release. They are not counted by RefCount,
  // so they do not hold the assets loaded.
  std::vector<std::shared_ptr<Asset>> units;
  for (int i = 0; i < kTexts; ++i) units.push_back(Control().TryGetAsset(TextPath(i)));
  // The holders live on for five seconds after loading, which separates the time of last use from
  // the time of loading.
  Run(5, 0.25);
  for (auto* h : holders) engine::Node::Destroy(h);

  // -1 marks a unit not yet seen unloaded; the first frame that sees it unloaded sets the time
  // once.
  std::vector<double> unloadedAt(kTexts, -1);
  // 400 frames of 0.25 seconds make 100 seconds, room for the 30 idle seconds and for the at least
  // three frames that seven units need at three per frame.
  for (int frame = 0; frame < 400; ++frame) {
    int before = 0;
    for (auto& u : units) before += u->loadState == LoadState::Unload;
    Frames(1, 0.25);
    int after = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
      if (units[i]->loadState == LoadState::Unload) {
        ++after;
        // UseClock is read because recentUseTime is compared with it below; a time from another
        // clock would make the difference meaningless.
        if (unloadedAt[i] < 0) unloadedAt[i] = Asset::UseClock();
      }
    }
    EXPECT_LE(after - before, 3) << "frame " << frame;
  }
  for (std::size_t i = 0; i < units.size(); ++i) {
    ASSERT_GE(unloadedAt[i], 0) << i;
    EXPECT_GE(unloadedAt[i] - units[i]->recentUseTime, 30.0) << i;
    // A released unit has to leave the cache as well, or the next request would be handed an
    // unloaded asset.
    EXPECT_EQ(Control().TryGetAsset(TextPath(static_cast<int>(i))), nullptr);
  }
  // Asked for again, a released path is loaded afresh.
  std::shared_ptr<TextAsset> again;
  Res::Mgr().GetResLoading(engine::Node::Create("again"))->LoadAsync<TextAsset>(
      TextPath(0), nullptr, [&](std::shared_ptr<TextAsset> t) { again = std::move(t); });
  ASSERT_TRUE(PumpUntil([&] { return again != nullptr; }));
  EXPECT_EQ(again->text(), "text 0");
  // The old unit is still held in `units`, so its address cannot have been reused and a different
  // pointer really means a new unit.
  EXPECT_NE(Control().TryGetAsset(TextPath(0)), units[0]);
}

TEST_F(FacadeTest, AnAssetInUseIsNeverReleased) {
  StartWith(1);
  engine::Node* holder = engine::Node::Create("holder");
  std::shared_ptr<TextAsset> text;
  Res::Mgr().GetResLoading(holder)->LoadAsync<TextAsset>(TextPath(0), nullptr,
                                                         [&](std::shared_ptr<TextAsset> t) { text = std::move(t); });
  ASSERT_TRUE(PumpUntil([&] { return text != nullptr; }));
  auto unit = Control().TryGetAsset(TextPath(0));
  // Four times the idle limit passes while the holder lives; its reference, not recent use, keeps
  // the asset.
  Run(120, 0.5);
  EXPECT_EQ(unit->loadState, LoadState::Loaded);
  EXPECT_EQ(Control().TryGetAsset(TextPath(0)), unit);
}

// A world's group as the game loads it: two pictures of a level through the group's
// loader into the play screen's two widgets.
class GroupReleaseTest : public FacadeTest {
protected:
  // Returned without an extension because LoadPNGCustom is given the path that way; packing and
  // Unit add ".png" themselves.
  static std::string Pic(int level, int side) {
    return "Assets/Resource/Pics/g1-" + std::to_string(level) + "-" + std::to_string(side);
  }
  // All levels share the single bundle g1, so that bundle can close only when no picture of any
  // level is loaded.
  void StartWithLevels(int levels) {
    BundleWriter w;
    for (int level = 1; level <= levels; ++level)
      for (int side = 1; side <= 2; ++side)
        w.AddAsset("g1", Pic(level, side) + ".png", restest::PngBytes(4, 3, 9, 9, static_cast<std::uint8_t>(level)));
    WritePackage(w);
    bool done = false;
    Res::Mgr().Init([&] { done = true; }, [&](const std::string& e) { FAIL() << e; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  // Shows a level's two pictures in the widgets and waits until both are there.
  void ShowLevel(int level, engine::Image* a, engine::Image* b) {
    ResExtend::LoadPNGCustom(a, Pic(level, 1), "g1");
    ResExtend::LoadPNGCustom(b, Pic(level, 2), "g1");
    // Comparing the name matters for reused widgets: they still show the previous level's sprite
    // until the new one arrives, so a non-null sprite would end the wait too early.
    auto shows = [](engine::Image* image, const std::string& path) {
      return image->sprite() && image->sprite()->name == AssetNameOf(path + ".png");
    };
    ASSERT_TRUE(PumpUntil([&] { return shows(a, Pic(level, 1)) && shows(b, Pic(level, 2)); }));
  }
  static std::shared_ptr<Asset> Unit(int level, int side) { return Control().TryGetAsset(Pic(level, side) + ".png"); }
};

TEST_F(GroupReleaseTest, AGroupNoLevelUsesIsReleasedBundleAndAll) {
  StartWithLevels(1);
  engine::Image* a = NewImage("Pic1");
  engine::Image* b = NewImage("Pic2");
  ShowLevel(1, a, b);
  auto first = Unit(1, 1), second = Unit(1, 2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->RefCount(), 3);  // the cache, the group, the widget
  EXPECT_EQ(Bundles::LiveCount(), 1u);

  // The level ends: its widgets go. The group's own references keep nothing.
  engine::Node::Destroy(a->node());
  engine::Node::Destroy(b->node());
  // The two runs lie on either side of the limit: 25 seconds is too early for a release, 45 in
  // total is past it.
  Run(25, 0.25);
  EXPECT_EQ(first->loadState, LoadState::Loaded);  // not idle for 30 s yet
  Run(20, 0.25);
  EXPECT_EQ(first->loadState, LoadState::Unload);
  EXPECT_EQ(second->loadState, LoadState::Unload);
  // The group's loader and the cache must both have dropped their records, not merely marked the
  // assets unloaded.
  EXPECT_EQ(Res::GetLoading("g1")->AllCount(), 0);
  EXPECT_EQ(Control().CachedAssetCount(), 0u);
  EXPECT_EQ(Bundles::LiveCount(), 0u);  // the group's bundle is closed with its last asset
}

TEST_F(GroupReleaseTest, AReusedWidgetGivesBackThePictureItShowedBefore) {
  StartWithLevels(3);
  engine::Image* a = NewImage("Pic1");
  engine::Image* b = NewImage("Pic2");
  ShowLevel(1, a, b);
  // The wait can end at once here, since the widgets already show these names.
  ShowLevel(1, a, b);  // the level restarted: the same pictures again
  auto level1 = Unit(1, 1);
  ASSERT_TRUE(level1);
  EXPECT_EQ(level1->RefCount(), 3);  // still one reference for the widget
  // Loading another picture into the same widget returns the reference for the earlier one, so the
  // count falls from 3 to 2 without the widget being destroyed.
  ShowLevel(2, a, b);
  EXPECT_EQ(level1->RefCount(), 2);  // the widget shows level 2 now
  Run(45, 0.25);
  EXPECT_EQ(level1->loadState, LoadState::Unload);
  // What the widgets show now is still referenced, so it is kept however long it shows.
  auto level2 = Unit(2, 1);
  ASSERT_TRUE(level2);
  Run(120, 0.5);
  EXPECT_EQ(level2->loadState, LoadState::Loaded);
  EXPECT_EQ(Unit(2, 1), level2);
  EXPECT_TRUE(a->sprite()->texture->pixels);
  // The level 1 pictures are gone, but level 2 comes from the same bundle and keeps it open.
  EXPECT_EQ(Bundles::LiveCount(), 1u);
}

TEST_F(GroupReleaseTest, IdleTimeRunsOnAcrossSceneLoads) {
  StartWithLevels(1);
  engine::Image* a = NewImage("Pic1");
  engine::Image* b = NewImage("Pic2");
  ShowLevel(1, a, b);
  auto unit = Unit(1, 1);
  engine::Node::Destroy(a->node());
  engine::Node::Destroy(b->node());
  // Scenes loaded every 8 s (a player going from level to level) do not restart the idle time.
  for (int i = 0; i < 6; ++i) {
    // Six stretches of 8 seconds make 48 in all, past the limit, while no single stretch reaches
    // it. If a scene load restarted the count, the unit would still be loaded at the end.
    Run(8, 0.25);
    engine::Time::MarkLevelLoaded();
  }
  EXPECT_EQ(unit->loadState, LoadState::Unload);
}

// The driver's per-frame work: units nothing happened to are not visited, however many live.
TEST_F(FacadeTest, TheFrameScanVisitsOnlyUnitsThatChanged) {
  struct Case {
    int live;
  };
  std::vector<std::size_t> visitsAfterOneUserWent;
  // The same steps run with 4 and with 40 live units; equal visit counts at the end show that the
  // work does not grow with the number of units.
  for (Case c : {Case{4}, Case{40}}) {
    SCOPED_TRACE(c.live);
    StartWith(c.live);
    std::vector<engine::Node*> holders;
    int loaded = 0;
    for (int i = 0; i < c.live; ++i) {
      holders.push_back(engine::Node::Create("holder" + std::to_string(i)));
      // Only a non-null text is counted, so one failed load makes the wait below time out instead
      // of passing unnoticed.
      Res::Mgr().GetResLoading(holders.back())->LoadAsync<TextAsset>(
          TextPath(i), nullptr, [&loaded](std::shared_ptr<TextAsset> t) { loaded += t != nullptr; });
    }
    ASSERT_TRUE(PumpUntil([&] { return loaded == c.live; }));
    // Extra frames let the changes from loading settle before the idle frame is measured.
    Pump(2);
    EXPECT_EQ(Assets::VisitedLastUpdate(), 0u);
    EXPECT_EQ(Bundles::VisitedLastUpdate(), 0u);
    // Confirms that the zero visits above were counted while the units were alive, not because
    // there were none.
    EXPECT_GE(Assets::LiveCount(), static_cast<std::size_t>(c.live));

    engine::Node::Destroy(holders.front());
    std::size_t visits = 0;
    // Visits are summed over three frames, so the test does not depend on which of them handles
    // the destroyed holder. The last one must be back at zero.
    for (int frame = 0; frame < 3; ++frame) {
      Pump();
      visits += Assets::VisitedLastUpdate();
    }
    visitsAfterOneUserWent.push_back(visits);
    EXPECT_GT(visits, 0u);
    EXPECT_EQ(Assets::VisitedLastUpdate(), 0u);
    // Run by hand so the next case gets a fresh manager: Init is refused in the state Completed
    // that StartWith leaves. The final SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
  }
  EXPECT_EQ(visitsAfterOneUserWent[0], visitsAfterOneUserWent[1]);
}

TEST_F(FacadeTest, ABundleCheckedForPresenceIsGivenBackAfterItsAnswer) {
  StartWith();
  std::optional<bool> exists;
  std::size_t openWhileAnswering = 0;
  Res::CheckBundleExist("Assets/Resource/Pics/p", LoadType::PNG, [&](bool e) {
    exists = e;
    // Read inside the callback, because the bundle is given back soon after the answer; two frames
    // later the count is zero.
    openWhileAnswering = Bundles::LiveCount();
  });
  ASSERT_TRUE(PumpUntil([&] { return exists.has_value(); }));
  EXPECT_TRUE(*exists);
  EXPECT_EQ(openWhileAnswering, 1u);  // an answer that loads from it finds it open
  Pump(2);
  EXPECT_EQ(Bundles::LiveCount(), 0u);
}

// An update control that hands the test its pending callbacks.
class FakeUpdateControl : public IUpdateControl {
public:
  int updates = 0;
  int cleared = 0;
  std::function<void(const VersionInfo&)> checkSucceed;
  std::function<void(const std::string&)> checkFailed;
  std::function<void()> updateSucceed;
  std::function<void(const std::string&)> updateFailed;

  void LoadRecords() override {}
  void InitGroups() override {}
  void CheckVersion(std::function<void(const VersionInfo&)> ok, std::function<void(const std::string&)> fail) override {
    // One pair of slots serves all checks, so a new check replaces the callbacks of the one
    // before.
    checkSucceed = std::move(ok);
    checkFailed = std::move(fail);
  }
  void CheckGroupVersion(const std::string&, bool, std::function<void(const VersionInfo&)> ok,
                         std::function<void(const std::string&)> fail) override {
    // A group check lands in the same slots as a full one, so the test answers both kinds through
    // checkSucceed and checkFailed.
    CheckVersion(std::move(ok), std::move(fail));
  }
  void StartUpdateRes(std::function<void()> ok, std::function<void(const std::string&)> fail,
                      std::function<void(const UpdatingInfo&)>) override {
    // The progress callback is dropped; only the two endings are kept.
    updateSucceed = std::move(ok);
    updateFailed = std::move(fail);
  }
  void Update() override { ++updates; }
  void Clear() override { ++cleared; }
};

// What one call answered: how often each callback ran and the failure's text.
struct Answers {
  int succeeded = 0;
  std::vector<std::string> failures;
  // Counts both kinds of answer, so a total of 1 rules out a success following a failure as well
  // as a repeat.
  int Total() const { return succeeded + static_cast<int>(failures.size()); }
  // The generic parameters let one counter serve callbacks with a VersionInfo and callbacks with
  // no argument. It captures `this`, so the Answers object must outlive the call it was given to.
  auto Ok() {
    return [this](auto&&...) { ++succeeded; };
  }
  auto Failed() {
    return [this](const std::string& e) { failures.push_back(e); };
  }
};

TEST_F(FacadeTest, EveryCallInAWrongStateAnswersOnceWithANamedError) {
  ResMgr& mgr = Res::Mgr();
  // The manager takes ownership in the next line; the raw pointer stays usable only as long as the
  // manager keeps this control.
  auto* control = new FakeUpdateControl();
  mgr.SetUpdateControl(std::unique_ptr<IUpdateControl>(control));
  using State = ResMgr::State;
  struct Case {
    State state;
    const char* call;  // "all", "group", "update" or "init"
    const char* error;
  };
  // Each row forces a state, makes one call that this state refuses and gives the exact text
  // expected. Full and group checks report under the same name, RES.CheckVersion.
  const Case cases[] = {
      {State::Wait, "all", "res error RES.CheckVersion, state: Wait"},
      {State::Initing, "group", "res error RES.CheckVersion, state: Initing"},
      {State::InitializeError, "all", "res error RES.CheckVersion, state: InitializeError"},
      {State::Checking, "group", "res error RES.CheckVersion, state: Checking"},
      {State::Updateing, "group", "res error RES.CheckVersion, state: Updateing"},
      {State::Updateing, "all", "res error RES.CheckVersion, state: Updateing"},
      {State::Completed, "update", "res error RES.UpdateRes, state Completed"},
      {State::CheckError, "update", "res error RES.UpdateRes, state CheckError"},
      {State::Wait, "update", "res error RES.UpdateRes, state Wait"},
      {State::Completed, "init", "res error RES.Init, state Completed"},
      {State::Checking, "init", "res error RES.Init, state Checking"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " in " + ResMgr::StateName(c.state));
    mgr.SetState(c.state);
    Answers answers;
    engine::LogCapture log;
    const std::string call = c.call;
    if (call == "all") mgr.CheckAllVersion(true, answers.Ok(), answers.Failed());
    if (call == "group") mgr.CheckVersion("g1", false, answers.Ok(), answers.Failed());
    if (call == "update") mgr.StartUpdateRes(answers.Ok(), answers.Failed());
    if (call == "init") mgr.Init(answers.Ok(), answers.Failed());
    // Frames run before the checks so that a delayed second answer would be counted too.
    Pump(2);
    EXPECT_EQ(answers.succeeded, 0);
    // Comparing the whole list proves one failure with this text and no other.
    EXPECT_EQ(answers.failures, (std::vector<std::string>{c.error}));
    EXPECT_TRUE(log.Contains(c.error));
    EXPECT_EQ(mgr.GetState(), c.state) << "a refused call changes nothing";
  }
  // The callbacks are still empty, so no refused call got through to the update control.
  EXPECT_FALSE(control->checkSucceed);
  EXPECT_FALSE(control->updateSucceed);
}

TEST_F(FacadeTest, AFailedCheckOrUpdateDoesNotBlockLaterOnes) {
  ResMgr& mgr = Res::Mgr();
  auto* control = new FakeUpdateControl();
  mgr.SetUpdateControl(std::unique_ptr<IUpdateControl>(control));
  // Comes after SetUpdateControl, so this start already runs with the fake in place.
  StartWith();

  // The start-up check fails ...
  Answers launch;
  mgr.CheckAllVersion(true, launch.Ok(), launch.Failed());
  control->checkFailed("no server");
  EXPECT_EQ(launch.failures, (std::vector<std::string>{"no server"}));
  EXPECT_EQ(mgr.GetState(), ResMgr::State::CheckError);
  // ... and an updater that answers twice, or with an empty text, is answered once, named.
  control->checkFailed("again");
  EXPECT_EQ(launch.Total(), 1);

  // A later group check runs and can fail with a named error.
  Answers group;
  mgr.CheckVersion("g2", false, group.Ok(), group.Failed());
  EXPECT_EQ(mgr.GetState(), ResMgr::State::Checking);
  // An empty reason is replaced by a text, so the caller does not receive a failure without one.
  control->checkFailed("");
  ASSERT_EQ(group.failures.size(), 1u);
  EXPECT_FALSE(group.failures[0].empty());

  // Or find files, whose update runs; one that fails lets the next check run too.
  Answers found;
  mgr.CheckVersion("g2", false, found.Ok(), found.Failed());
  // This answer reports something to fetch, so the manager moves to WaitUpdate, from which
  // StartUpdateRes is accepted. The default VersionInfo further down leads straight to Completed.
  control->checkSucceed(VersionInfo{2, 0});
  EXPECT_EQ(found.succeeded, 1);
  EXPECT_EQ(mgr.GetState(), ResMgr::State::WaitUpdate);
  Answers update;
  mgr.StartUpdateRes(update.Ok(), update.Failed());
  EXPECT_EQ(mgr.GetState(), ResMgr::State::Updateing);
  // Measured as a difference, because frames may already have reached the control; while updating,
  // two frames must add exactly two calls.
  int updatesBefore = control->updates;
  Pump(2);
  EXPECT_EQ(control->updates, updatesBefore + 2);
  {
    engine::LogCapture log;
    control->updateFailed("download fail");
    EXPECT_TRUE(log.Contains("res error RES.UpdateRes, error download fail"));
  }
  // A success after the failure is ignored: the answer is not repeated and the state stays
  // UpdateError.
  control->updateSucceed();
  EXPECT_EQ(update.failures, (std::vector<std::string>{"download fail"}));
  EXPECT_EQ(update.Total(), 1);
  EXPECT_EQ(mgr.GetState(), ResMgr::State::UpdateError);

  Answers retry;
  // UpdateError is a state a check may start from, which is what makes a retry possible.
  mgr.CheckVersion("g2", false, retry.Ok(), retry.Failed());
  control->checkSucceed(VersionInfo{});
  EXPECT_EQ(retry.succeeded, 1);
  EXPECT_EQ(mgr.GetState(), ResMgr::State::Completed);

  // Clearing puts the manager back to Wait and is passed on to the control once.
  mgr.Clear();
  EXPECT_EQ(mgr.GetState(), ResMgr::State::Wait);
  EXPECT_EQ(control->cleared, 1);
}

TEST_F(FacadeTest, InitRunsAgainAfterAFailedStart) {
  Answers first;
  // No package has been written yet, so this start is bound to fail.
  Res::Mgr().Init(first.Ok(), first.Failed());
  ASSERT_TRUE(PumpUntil([&] { return first.Total() > 0; }));
  ASSERT_EQ(first.failures.size(), 1u);
  EXPECT_EQ(Res::Mgr().GetState(), ResMgr::State::InitializeError);
  // The package is mended; the retry starts the loader.
  StartWith();
  // The retry answers its own callbacks only; those of the first call stay at one answer.
  EXPECT_EQ(first.Total(), 1);
}

TEST_F(FacadeTest, InitFailureEndsInInitializeError) {
  // No bundles at all.
  std::optional<std::string> failed;
  Res::Mgr().Init([] {}, [&](const std::string& e) { failed = e; });
  ASSERT_TRUE(PumpUntil([&] { return failed.has_value(); }));
  // The text is searched rather than compared, since only this part of the message matters here.
  EXPECT_NE(failed->find("LoadFromFile failed."), std::string::npos);
  EXPECT_EQ(Res::Mgr().GetState(), ResMgr::State::InitializeError);
}

TEST_F(FacadeTest, GroupsAreChildrenOfResAndGiveBackTheirAssets) {
  StartWith(1);
  Loader* group = Res::GetLoading("g1");
  ASSERT_TRUE(group);
  EXPECT_EQ(Res::GetLoading("g1"), group);
  // Asking for another group in between shows that the lookup goes by name and does not just
  // return the latest loader.
  EXPECT_NE(Res::GetLoading("other"), group);
  EXPECT_EQ(Res::GetLoading("g1"), group);
  engine::Node* child = Res::Instance().node()->Find("g1");
  ASSERT_TRUE(child);
  std::shared_ptr<TextAsset> text;
  // The last argument is the name of the group that takes the reference; it is unrelated to the
  // bundle, which here is "texts".
  Res::LoadAsync<TextAsset>("Texts/t0", LoadType::TXT, nullptr, [&](std::shared_ptr<TextAsset> t) { text = t; }, "g1");
  ASSERT_TRUE(PumpUntil([&] { return text != nullptr; }));
  auto unit = Control().TryGetAsset(TextPath(0));
  // The cache and the group. The load names no separate user, so there is no third reference.
  EXPECT_EQ(unit->RefCount(), 2);
  Res::Mgr().DestroyGroup("g1");
  Pump(2);
  // Destroying the group returns its reference only; the cache keeps its own until the idle time
  // is over.
  EXPECT_EQ(unit->RefCount(), 1);
  EXPECT_EQ(Res::Instance().node()->Find("g1"), nullptr);
  Loader* fresh = Res::GetLoading("g1");
  ASSERT_TRUE(fresh);
  // The name can be used again, but the new loader starts without the old one's assets.
  EXPECT_EQ(fresh->AllCount(), 0);
}

TEST_F(FacadeTest, CallbacksBelongToTheirUser) {
  StartWith();
  engine::Image* image = NewImage("pic");
  ResExtend::LoadPNGCustom(image, "Assets/Resource/Pics/p", "g1");
  // No frame runs between the request and this line, so the load is still pending when its widget
  // goes.
  engine::Node::Destroy(image->node());  // gone before the picture arrives
  std::shared_ptr<engine::Texture> late;
  engine::Node* other = engine::Node::Create("other");
  // A second request for the same picture serves as the signal: once it has answered, the picture
  // has arrived and the destroyed widget's callback has had its turn.
  Res::GetLoading("g1")->LoadAsync<engine::Texture>(kPic, other, [&](std::shared_ptr<engine::Texture> t) { late = t; });
  ASSERT_TRUE(PumpUntil([&] { return late != nullptr; }));
  // The unit holds the cache, the group, `other`; the destroyed widget's reference went.
  EXPECT_EQ(Control().TryGetAsset(kPic)->RefCount(), 3);
}

TEST_F(FacadeTest, WrongKindAndMissingAssetsCallBackWithNothing) {
  StartWith(1);
  engine::Image* image = NewImage("pic");
  // A sprite set beforehand lets the test tell an untouched widget from one that was set to
  // nothing.
  auto before = std::make_shared<engine::Sprite>();
  image->SetSprite(before);
  engine::LogCapture log;
  ResExtend::LoadPNGCustom(image, "Assets/Resource/Pics/none", "g1");
  int calls = 0;
  // Starts out non-null, so finding null at the end proves that the callback delivered it.
  std::shared_ptr<engine::Texture> wrong = std::make_shared<engine::Texture>();
  // The asset exists but is a text, so the load succeeds and only the conversion to a texture
  // fails.
  Res::GetLoading("g1")->LoadAsync<engine::Texture>(TextPath(0), nullptr, [&](std::shared_ptr<engine::Texture> t) {
    ++calls;
    wrong = t;
  });
  ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
  Pump(2);
  EXPECT_EQ(wrong, nullptr);
  EXPECT_EQ(image->sprite(), before);
  EXPECT_TRUE(log.Contains("load <Texture> error"));
  EXPECT_TRUE(log.Contains("path:Assets/Resource/Pics/none.png"));
}

TEST_F(FacadeTest, OneLoaderPerOwner) {
  StartWith();
  engine::Node* owner = engine::Node::Create("owner");
  auto first = Control().Get(owner);
  EXPECT_EQ(Control().Get(owner), first);
  // Built by hand to get past Get, which would have returned the existing loader. Add refuses it
  // and leaves the reason in the rejected loader's Error().
  auto second = std::make_shared<Loader>(ResUser(owner), &Control());
  EXPECT_FALSE(Control().Add(owner, second));
  EXPECT_EQ(second->Error(),
            "ResLoading 一个Object对象只能绑定一个 ResLoading , 当前对象 'owner' 已经存在绑定了.请尝试使用 "
            "ResLoading.Get(object) . ");
  // A new object at any address is a new owner.
  engine::Node::Destroy(owner);
  Pump();
  // The new node has the same name as the old one, so an owner is evidently not recognized by its
  // name.
  EXPECT_NE(Control().Get(engine::Node::Create("owner")), first);
}

TEST_F(FacadeTest, GetAnswersOnlyWhatIsLoaded) {
  StartWith(1);
  engine::Node* user = engine::Node::Create("user");
  engine::LogCapture log;
  // Get does not wait: it returns null and logs while the load it started goes on. The same call
  // returns the text once the unit is done.
  EXPECT_EQ(Res::Get<TextAsset>(TextPath(0), user, "g1"), nullptr);  // starts the load
  EXPECT_TRUE(log.Contains("ResLoading.Get failed, path:" + TextPath(0)));
  ASSERT_TRUE(PumpUntil([&] { return Control().TryGetAsset(TextPath(0))->IsDone(); }));
  auto text = Res::Get<TextAsset>(TextPath(0), user, "g1");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "text 0");
  log.Clear();
  Loader* own = Res::Mgr().GetResLoading(user);
  // The user passed here is also the owner of this loader. That is reported, because one object in
  // both roles would upset the reference count.
  own->Get<TextAsset>(TextPath(0), user);
  EXPECT_TRUE(log.Contains("不能使用和ResLoading传入一样的Object对象,这样会造成引用计数错误异常."));
}

TEST_F(FacadeTest, ListeningKeepsAssetsForItsObject) {
  StartWith(2);
  // Loaded straight through Assets, so each unit begins with the one reference this test holds and
  // the manager's cache adds none.
  auto a = Assets::Load(TextPath(0), AssetType::Object);
  auto b = Assets::Load(TextPath(1), AssetType::Object);
  engine::Node* go = engine::Node::Create("view");
  AssetListening::Add(go, a);
  AssetListening::Add(go, a);  // the same one again does nothing
  EXPECT_EQ(a->RefCount(), 2);
  // Another asset under the same name is refused.
  auto impostor = std::make_shared<Asset>("other", AssetType::Object);
  impostor->asset = ResObject(std::make_shared<TextAsset>(), a->Name());
  engine::LogCapture log;
  AssetListening::Add(go, impostor);
  EXPECT_TRUE(log.Contains("Add 资源监听错误 当前 key一致但是实例对象不一致."));
  AssetListening::Add(go, b);
  // Two entries, a and b: neither the repeated add nor the impostor left one.
  EXPECT_EQ(go->GetComponent<AssetListening>()->assets().size(), 2u);
  engine::Node::Destroy(go);
  Pump(2);
  // The component's reference goes with its object, and the one from Assets::Load remains.
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_EQ(b->RefCount(), 1);
}

TEST_F(FacadeTest, ResExtendLoadKeepsThePictureForItsWidgetOnly) {
  StartWith();
  engine::Image* image = NewImage("pic");
  // This route bypasses the manager's cache, so the widget's object is the only holder and the
  // unit is gone a few frames after the widget, without the 30 second wait.
  ResExtend::Load(image, kPic);
  ASSERT_TRUE(PumpUntil([&] { return image->sprite() != nullptr; }));
  auto unit = Assets::Find(kPic);
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->RefCount(), 1);  // held by the widget's object
  engine::Node::Destroy(image->node());
  Pump(3);
  EXPECT_EQ(Assets::Find(kPic), nullptr);

  engine::LogCapture log;
  engine::Image* other = NewImage("other");
  ResExtend::Load(other, "Assets/Resource/Pics/none.png");
  Pump(3);
  EXPECT_TRUE(log.Contains("res error ResExtend.Load, path: Assets/Resource/Pics/none.png ."));
  // A failed load must not leave its unit behind, or a later request for the path would find the
  // failure.
  EXPECT_EQ(Assets::Find("Assets/Resource/Pics/none.png"), nullptr);
}

TEST_F(FacadeTest, EntitiesComeFromTemplateAssets) {
  StartWith(1);
  engine::Node* parent = engine::Node::Create("parent");
  std::vector<engine::Node*> made;
  // The short and the full path name the same template. The groups differ, so the two entities can
  // be destroyed separately.
  Res::CreateEntity("Views/Card", parent, false, [&](engine::Node* n) { made.push_back(n); }, "cards");
  Res::CreateEntity("Assets/Resource/Views/Card.prefab", [&](engine::Node* n) { made.push_back(n); }, "other");
  ASSERT_TRUE(PumpUntil([&] { return made.size() == 2; }));
  ASSERT_TRUE(made[0] && made[1]);
  EXPECT_EQ(made[0]->name(), "Card");
  EXPECT_EQ(made[0]->parent(), parent);
  EXPECT_TRUE(made[0]->Find("Title"));
  EXPECT_EQ(Res::EntityCount(), 2u);
  auto unit = Assets::Find("Assets/Resource/Views/Card.prefab");
  ASSERT_TRUE(unit);
  // Noted as a starting value because only the change matters: destroying one entity must give
  // back exactly one reference.
  int refs = unit->RefCount();
  Res::DestroyEntityGroup("cards");
  Pump(2);
  EXPECT_EQ(Res::EntityCount(), 1u);
  EXPECT_EQ(unit->RefCount(), refs - 1);

  // Not a template: logged, nothing called. Missing: logged, called with nothing.
  engine::LogCapture log;
  int calls = 0;
  // Starts as a real node, so turning null shows that the callback ran and brought nothing.
  engine::Node* got = parent;
  Res::CreateEntity(TextPath(0), [&](engine::Node*) { ++calls; });
  Res::CreateEntity("Assets/Resource/Views/None.prefab", [&](engine::Node* n) { got = n; });
  ASSERT_TRUE(PumpUntil([&] { return got == nullptr; }));
  Pump(2);
  EXPECT_EQ(calls, 0);
  // One line for the text asset and one for the missing template, although only the missing one
  // called back.
  EXPECT_EQ(log.Count("Create Entity fail , fullPath:"), 2u);

  // This node was not made by CreateEntity and is inactive; DestroyEntity logs it and leaves it
  // alone.
  engine::Node* inactive = engine::Node::Create("inactive");
  inactive->SetActive(false);
  log.Clear();
  Res::DestroyEntity(inactive);
  EXPECT_TRUE(log.Contains("not destroy prefab inactive"));
  EXPECT_FALSE(inactive->IsDestroyed());
  Res::DestroyEntityAll();
  EXPECT_EQ(Res::EntityCount(), 0u);
  // The entity of the group "other" outlived the removal of "cards" and goes only with
  // DestroyEntityAll.
  EXPECT_TRUE(made[1]->IsDestroyed());
}

}  // namespace

namespace {

using restest::ResourcesTest;

TEST_F(FacadeTest, ClipsAndBuiltInResources) {
  // Packs its own bundle instead of using StartWith, which has no sound in it.
  BundleWriter w;
  // These bytes are no playable sound. The test relies on a clip carrying its file's bytes
  // unchanged, which it compares below.
  w.AddAsset("sound", "Assets/Resource/Sound/click.ogg", "OggS fake clip");
  WritePackage(w);
  bool ready = false;
  Res::Mgr().Init([&] { ready = true; }, [](const std::string&) {});
  ASSERT_TRUE(PumpUntil([&] { return ready; }));

  engine::AudioSource* source = engine::Node::Create("speaker")->AddComponent<engine::AudioSource>();
  std::shared_ptr<engine::AudioClip> clip;
  ResExtend::LoadClipOGG(source, "Sound/click", nullptr, [&](std::shared_ptr<engine::AudioClip> c) { clip = c; });
  int missingCalls = 0;
  // A missing clip does not call back at all, unlike a missing asset loaded through a group's
  // loader, which calls back with null.
  ResExtend::LoadClipWAV(source, "Sound/none", nullptr, [&](std::shared_ptr<engine::AudioClip>) { ++missingCalls; });
  ASSERT_TRUE(PumpUntil([&] { return clip != nullptr; }));
  // Gives the missing clip's load more frames, so a late callback would still be counted.
  Pump(3);
  EXPECT_EQ(clip->name, "click");
  ASSERT_TRUE(clip->bytes);
  EXPECT_EQ(std::string(clip->bytes->begin(), clip->bytes->end()), "OggS fake clip");
  EXPECT_EQ(missingCalls, 0);

  // Built-in resources come from the package folder.
  ASSERT_TRUE(engine::WriteFileAtomically(engine::Paths::PackagePath() / "Builtin" / "hello.txt", "hi"));
  engine::Node* owner = engine::Node::Create("owner");
  std::shared_ptr<TextAsset> text;
  // Kept apart from `text` so that an answer of null would end the wait and fail at the next
  // assertion instead of timing out.
  bool answered = false;
  ResExtend::LoadAsync_Resources<TextAsset>(Res::Mgr().GetResLoading(owner), "Builtin/hello.txt", owner,
                                            [&](std::shared_ptr<TextAsset> t) {
                                              text = t;
                                              answered = true;
                                            });
  ASSERT_TRUE(PumpUntil([&] { return answered; }));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "hi");
  std::optional<bool> exists;
  // The path carries no extension; the load type has to supply the one that matches click.ogg.
  Res::CheckBundleExist("Assets/Resource/Sound/click", LoadType::AUDIO_CLIP_OGG, [&](bool e) { exists = e; });
  ASSERT_TRUE(PumpUntil([&] { return exists.has_value(); }));
  EXPECT_TRUE(*exists);
}

}  // namespace
