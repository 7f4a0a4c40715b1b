// Picture groups in the flow: the first level of a group whose pictures are missing asks
// before it downloads them (and goes home when declined or failed), and a level five before
// the end of its group fetches the next group in the background.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "FlowTestSupport.h"
#include "menus/HomeContext.h"
#include "play/GameContext.h"
#include "play/GameMgr.h"
#include "play/GameMgrDownload.h"
#include "progress/GameData.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"
#include "resources/Utility.h"
#include "ui/DialogContext.h"
#include "ui/LoadingTipContext.h"

namespace flowtest {
namespace {

// An updater that answers the group check with `check` (a VersionInfo, or an error text)
// and an update with `update` (success, or an error text).
struct FakeUpdate : IUpdateControl {
  // Shared between the test and the updater. Res::Mgr() takes ownership of the updater, so the
  // test keeps its own hold on the script to change the answers and read the counts later.
  struct Script {
    std::optional<std::string> checkError;
    int updateCount = 0;
    std::optional<std::string> updateError;
    std::vector<std::string> checkedGroups;
    int updates = 0;
  };
  explicit FakeUpdate(std::shared_ptr<Script> s) : script(std::move(s)) {}
  void LoadRecords() override {}
  void InitGroups() override {}
  void CheckVersion(std::function<void(const VersionInfo&)>, std::function<void(const std::string&)>) override {}
  void CheckGroupVersion(const std::string& groupName, bool, std::function<void(const VersionInfo&)> onSucceed,
                         std::function<void(const std::string&)> onFailed) override {
    script->checkedGroups.push_back(groupName);
    // What counts is whether an error is set, not its text. The answer is given inside the call
    // itself, so no wait for a server is simulated.
    if (script->checkError)
      onFailed(*script->checkError);
    else
      onSucceed(VersionInfo{script->updateCount, 100});
  }
  void StartUpdateRes(std::function<void()> onSucceed, std::function<void(const std::string&)> onFailed,
                      std::function<void(const UpdatingInfo&)>) override {
    // Counted before the outcome is chosen, so a failed update is counted as well.
    ++script->updates;
    if (script->updateError)
      onFailed(*script->updateError);
    else
      onSucceed();
  }
  void Update() override {}
  void Clear() override {}
  std::shared_ptr<Script> script;
};

class FlowGroupTest : public FlowTest {
protected:
  std::shared_ptr<FakeUpdate::Script> InstallUpdater() {
    auto script = std::make_shared<FakeUpdate::Script>();
    Res::Mgr().SetUpdateControl(std::make_unique<FakeUpdate>(script));
    // Tests that call PlayGame repeatedly on one updater set this state again before each call, so
    // that every pass starts from the same one.
    Res::Mgr().SetState(ResMgr::State::Completed);
    UseStandInViews();
    return script;
  }
  // The states recorded for one source, in the order they were recorded. The confirmed download
  // and the background fetch both write CHECK_UPDATE and differ in their source. Records of
  // earlier runs are included, so callers note the size first and look only at what was added.
  std::vector<std::string> States(const std::string& source) {
    std::vector<std::string> out;
    for (const auto& e : Events("CHECK_UPDATE"))
      if (e["params"]["source"] == source) out.push_back(e["params"]["state"].get<std::string>());
    return out;
  }
  GameMgr& Mgr() { return GameMgr::Instance(); }
};

TEST_F(FlowGroupTest, TheFirstLevelOfAMissingGroupAsksFirstAndADeclineGoesHome) {
  Start(Table({{20}}, 10));
  Mgr().PlayGame(GameType::LUMORA, 1, 10);  // uId 11, the first level of "g2"
  // The Vit is already taken while the question is still open, and the same 4 is expected after
  // the decline.
  EXPECT_EQ(GameData::Instance().Vit(), 4);
  auto shown = Events("Page_Show");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["params"], (nlohmann::json{{"source", "PlayGame"}, {"Page", "DownloadHint"}, {"group", "g2"}}));
  auto dialog = Top<DialogContext>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title, "提示");
  EXPECT_EQ(dialog->content, "需要更新资源才可以继续游戏，确定更新么?");
  EXPECT_TRUE(Events("GameStart").empty());

  // The test stands in for the button: it closes the dialog itself and then calls the callback.
  // onCenter is the answer that declines; the next test uses onOk to confirm.
  ContextManager::Instance().Pop(UIType::DialogView, true);
  dialog->onCenter();
  EXPECT_TRUE(Events("CHECK_UPDATE").empty()) << "nothing is checked when the player declines";
  Settle();
  EXPECT_EQ(ActiveScene(), "Home");
  EXPECT_EQ(CountOnStack<HomeContext>(), 1);
  EXPECT_EQ(Tips(), (std::vector<std::string>{"更新取消"}));
  EXPECT_TRUE(Events("GameStart").empty());
  EXPECT_EQ(GameData::Instance().Vit(), 4);  // not given back
}

TEST_F(FlowGroupTest, AConfirmedDownloadStartsTheLevelOnlyWhenItsFilesArrived) {
  struct Case {
    const char* name;
    std::optional<std::string> checkError;
    int updateCount;
    std::optional<std::string> updateError;
    bool starts;
    std::vector<std::string> states;
  };
  // The updater's answers, then whether the level starts and which states are recorded. A failed
  // check leaves only checkVersionStart here, unlike the background fetch, which adds a state of
  // its own for it.
  const Case cases[] = {
      {"no update needed", std::nullopt, 0, std::nullopt, true, {"checkVersionStart"}},
      {"downloaded", std::nullopt, 2, std::nullopt, true, {"checkVersionStart", "startDownload", "SuccessDownload"}},
      {"download failed", std::nullopt, 2, "disk full", false, {"checkVersionStart", "startDownload", "FailedDownload"}},
      {"check failed", "no server", 0, std::nullopt, false, {"checkVersionStart"}},
      {"check refused without a reason", "", 0, std::nullopt, false, {"checkVersionStart"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs a new flow, because the one before has left either the game or the home
    // page on the stack.
    Restart();
    Start(Table({{20}}, 10));
    auto script = InstallUpdater();
    script->checkError = c.checkError;
    script->updateCount = c.updateCount;
    script->updateError = c.updateError;
    // The data folder is kept across runs: count the records of this run only.
    std::size_t statesBefore = States("DownloadHintConfirm").size();
    std::size_t startsBefore = Events("GameStart").size();

    Mgr().PlayGame(GameType::LUMORA, 1, 10);
    auto dialog = Top<DialogContext>();
    ASSERT_NE(dialog, nullptr);
    ContextManager::Instance().Pop(UIType::DialogView, true);
    dialog->onOk();
    Settle(30);

    EXPECT_EQ(script->checkedGroups, (std::vector<std::string>{"g2"}));
    // An update is expected only when the check succeeded and reported something to fetch. The
    // failed download counts too: it was started and then gave its error.
    EXPECT_EQ(script->updates, c.updateCount > 0 && !c.checkError ? 1 : 0);
    auto states = States("DownloadHintConfirm");
    // Only the part added by this case is compared. The first two cases record 1 and 3 states, so
    // for the third at least 4 are skipped.
    EXPECT_EQ(std::vector<std::string>(states.begin() + static_cast<std::ptrdiff_t>(statesBefore), states.end()),
              c.states);
    // The waiting tip must be gone whatever the outcome, or it would stay on top of the game or
    // the home page.
    EXPECT_EQ(CountOnStack<LoadingTipContext>(), 0);
    for (const auto& e : Events("CHECK_UPDATE")) EXPECT_EQ(e["params"]["group"], "g2");
    EXPECT_EQ(Events("GameStart").size() - startsBefore, c.starts ? 1u : 0u);
    if (c.starts) {
      EXPECT_EQ(ActiveScene(), "GameLUMORA");
      EXPECT_NE(Top<GameContext>(), nullptr);
      EXPECT_TRUE(Tips().empty());
    } else {
      EXPECT_EQ(ActiveScene(), "Home");
      EXPECT_EQ(CountOnStack<HomeContext>(), 1);
      EXPECT_EQ(Tips(), (std::vector<std::string>{"更新失败"}));
    }
  }
}

TEST_F(FlowGroupTest, TheFirstLevelOfAPresentGroupStartsAtOnce) {
  Start(Table({{20}}, 10));
  bool bundles = Utility::assetBundleMode;
  Utility::assetBundleMode = false;  // every asset counts as present
  Mgr().PlayGame(GameType::LUMORA, 1, 10);
  // The flag is static and shared with the other tests, so it is put back before the first check.
  // This works because PlayGame decides within the call whether the group is present.
  Utility::assetBundleMode = bundles;
  EXPECT_EQ(CountOnStack<DialogContext>(), 0);
  EXPECT_TRUE(Events("Page_Show").empty());
  EXPECT_EQ(Events("GameStart").size(), 1u);
}

TEST_F(FlowGroupTest, TheNextGroupIsFetchedOnlyFiveLevelsBeforeTheEndOfAGroup) {
  // Groups of ten: "g1" is 1-10, "g2" 11-20, "g3" 21-30 (the last).
  struct Case {
    std::int32_t index;
    std::string fetched;  // empty: no fetch
  };
  Start(Table({{30}}, 10));
  auto script = InstallUpdater();
  script->updateCount = 1;
  // The index counts from 0, so 4 is level 5, five before the end of "g1", and 14 is level 15,
  // five before the end of "g2". Indexes 3 and 5 are its neighbours on either side. 24 has the
  // right distance but no group after it, and 8 is near the end of its group without being at that
  // distance.
  for (const Case& c : {Case{3, ""}, Case{4, "g2"}, Case{5, ""}, Case{14, "g3"}, Case{24, ""}, Case{8, ""}}) {
    SCOPED_TRACE(c.index);
    script->checkedGroups.clear();
    Res::Mgr().SetState(ResMgr::State::Completed);
    // Each play takes one, so without refilling, the six cases would use up the 5.
    GameData::Instance().SetVit(5);
    std::size_t before = States("LoadNextWorldRes").size();
    Mgr().PlayGame(GameType::LUMORA, 1, c.index);
    Settle();
    // Makes sure that the level was really entered; otherwise an empty list of checked groups
    // would pass for the wrong reason.
    ASSERT_EQ(Mgr().currentLevelIndex, c.index);
    auto states = States("LoadNextWorldRes");
    if (c.fetched.empty()) {
      EXPECT_TRUE(script->checkedGroups.empty());
      EXPECT_EQ(states.size(), before);
    } else {
      EXPECT_EQ(script->checkedGroups, (std::vector<std::string>{c.fetched}));
      EXPECT_EQ(std::vector<std::string>(states.begin() + static_cast<std::ptrdiff_t>(before), states.end()),
                (std::vector<std::string>{"checkVersionStart", "startDownload", "SuccessDownload"}));
      EXPECT_EQ(Events("CHECK_UPDATE").back()["params"]["group"], c.fetched);
    }
  }
  // No dialog and no tip come with the background fetch.
  EXPECT_EQ(CountOnStack<DialogContext>(), 0);
  EXPECT_TRUE(Tips().empty());
}

TEST_F(FlowGroupTest, AFailedBackgroundFetchIsRecordedWithItsMessage) {
  Start(Table({{30}}, 10));
  auto script = InstallUpdater();
  struct Case {
    std::optional<std::string> checkError;
    std::optional<std::string> updateError;
    std::string lastState;
    std::string msg;
  };
  // The first case fails in the check, the second gets through it and fails in the update. The
  // message given to the updater has to arrive unchanged in the last record.
  for (const Case& c : {Case{"offline", std::nullopt, "checkVersionFaild", "offline"},
                        Case{std::nullopt, "disk full", "FailedDownload", "disk full"}}) {
    SCOPED_TRACE(c.lastState);
    script->checkError = c.checkError;
    // Something must be left to fetch, or the second case would end after the check and not reach
    // the update error.
    script->updateCount = 1;
    script->updateError = c.updateError;
    Res::Mgr().SetState(ResMgr::State::Completed);
    GameData::Instance().SetVit(5);
    // Index 4 is the level that fetches "g2". The second pass plays it again and fetches again, so
    // a failed fetch does not keep a later one from being tried.
    Mgr().PlayGame(GameType::LUMORA, 1, 4);
    Settle();
    auto last = Events("CHECK_UPDATE").back();
    EXPECT_EQ(last["params"]["state"], c.lastState);
    EXPECT_EQ(last["params"]["msg"], c.msg);
    EXPECT_EQ(last["params"]["group"], "g2");
    // The level goes on without the next group, so the player is told nothing, whereas a failed
    // download that was asked for shows a tip and goes home.
    EXPECT_TRUE(Tips().empty());
  }
}

}  // namespace
}  // namespace flowtest
