// When red packets are offered: the in-level trigger, the chance by balance, the
// level-complete offer, the offers before the login, and the dismiss of a screen.

#include <map>
#include <set>

#include "CashFixture.h"
#include "analytics/RemoteConfig.h"
#include "analytics/TavikConfig.h"
#include "cash/RedPacketRules.h"

namespace cash_test {
namespace {

// Adds only a level player to the shared cash fixture; the manager, the screen stack and the pause
// and resume counters come from CashTest.
class RedPacketOfferTest : public CashTest {
protected:
  // Plays a level of `spots` differences; the found difference (1-based) at which an offer
  // opened a screen, or 0.
  int PlayLevel(int spots) {
    // Level 60 lies past the default finish limit of 50, so the same id also serves the tests that
    // expect an offer at level end.
    Manager().OnStageStart(60, spots, 0);
    for (int found = 1; found <= spots; ++found) {
      const std::size_t before = Stack().GetCount();
      // The manager takes a zero-based item index, while the loop counts finds from 1. An offer at
      // index 1 is therefore returned as 2.
      Manager().OnSpotItemClickItem(found - 1, spots);
      if (Stack().GetCount() > before) {
        // The screen is removed and given time to go, so that the next level starts from an empty
        // stack.
        Stack().PopAll();
        Run(0.5);
        return found;
      }
    }
    return 0;
  }
};

TEST_F(RedPacketOfferTest, FiveDifferencesOfferAtTheSecondThirdOrFourthFindOnly) {
  std::map<int, int> foundAt;
  // Sixty seeds give the draw many chances to reach each of the three allowed positions, and using
  // the same list keeps the result equal on every run.
  for (unsigned seed = 0; seed < 60; ++seed) {
    Manager().SetSeed(seed);
    ++foundAt[PlayLevel(5)];
    // Completing level 60 can offer a packet of its own. The stack is cleared after it, or that
    // screen would be counted in the next level's starting size.
    Manager().OnStageComplete(60, false, 0);
    Stack().PopAll();
    Run(0.5);
  }
  // count() only asks whether the key exists. Key 0 stands for a level in which no find opened a
  // screen.
  EXPECT_EQ(foundAt.count(0), 0u) << "every level below 96 yuan offers once";
  EXPECT_EQ(foundAt.count(1), 0u);
  EXPECT_EQ(foundAt.count(5), 0u);
  EXPECT_GT(foundAt[2], 0);
  EXPECT_GT(foundAt[3], 0);
  EXPECT_GT(foundAt[4], 0);
}

TEST_F(RedPacketOfferTest, TheTriggerIsDrawnFromTheSecondToTheLastButOneDifference) {
  std::mt19937 random(3);
  // The index is zero-based. With 3 differences, 1 means the second find, the only one that is
  // neither first nor last; with a single difference, index 1 is never reached.
  for (int spots : {1, 2, 3}) EXPECT_EQ(redpacket::DrawTriggerIndex(spots, random), 1) << spots;
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) seen.insert(redpacket::DrawTriggerIndex(7, random));
  // Seven differences have indexes 0 to 6. Leaving out the first and the last gives 1 to 5, the
  // second to the sixth find.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(RedPacketOfferTest, NinetySevenYuanOpensAboutOneOfferInFiveAndTheOthersPauseNothing) {
  // Balances are kept in hundredths of a yuan, so 9700 is 97.00 yuan and falls in the step from
  // 9600 to 9799, where the chance is 0.2.
  Account().totalCash = 9700;
  Manager().SetSeed(20261225);
  int opened = 0;
  for (int i = 0; i < 1000; ++i) {
    Manager().OnStageStart(60, 5, 0);
    const int pausesBefore = pauses;
    const std::size_t stackBefore = Stack().GetCount();
    int offersThisLevel = 0;
    for (int found = 0; found < 5; ++found) {
      const bool triedBefore = Manager().shownRedPacketOnSpotItem;
      Manager().OnSpotItemClickItem(found, 5);
      // The flag going from false to true marks an attempt, whether or not a screen opened.
      // Starting a level must lower it again, or the second round would count no attempt.
      if (!triedBefore && Manager().shownRedPacketOnSpotItem) ++offersThisLevel;
    }
    ASSERT_EQ(offersThisLevel, 1) << "one attempt per level, opened or not";
    // Read before the level is completed, because the offer at level end could push a screen that
    // does not belong to this count.
    const bool screen = Stack().GetCount() > stackBefore;
    if (screen) {
      ++opened;
      EXPECT_GT(pauses, pausesBefore);
    } else {
      EXPECT_EQ(pauses, pausesBefore) << "a refused offer pauses nothing";
    }
    Manager().OnStageComplete(60, false, 0);
    Stack().PopAll();
  }
  RecordProperty("opened", opened);
  // A chance of 0.2 over 1000 levels gives about 200 screens with a standard deviation near 12.6,
  // so the limits lie about four deviations away on either side.
  EXPECT_GE(opened, 150);
  EXPECT_LE(opened, 250);
}

TEST_F(RedPacketOfferTest, TheChanceFallsByTheBalanceSteps) {
  const TavikConfig config;
  struct Case {
    int totalCash;
    double chance;
  };
  // The chances are written as floats widened to double. A plain 0.2 differs from 0.2f after
  // widening and would fail the comparison.
  for (const Case& c : std::vector<Case>{{0, 1.0}, {9599, 1.0}, {9600, 0.2f}, {9799, 0.2f}, {9800, 0.1f},
                                         {9899, 0.1f}, {9900, 0.05f}, {100000, 0.05f}}) {
    EXPECT_DOUBLE_EQ(redpacket::ChanceOf(c.totalCash, config), c.chance) << c.totalCash;
    EXPECT_TRUE(redpacket::CheckChance(true, c.totalCash, config, static_cast<float>(c.chance)))
        << "a draw at the chance opens: " << c.totalCash;
    // Just above the chance the offer is refused: at 9700 a draw of 0.20 opens and 0.21 does not.
    // Below 9600 even 1.01 opens, so the draw has no effect there.
    EXPECT_EQ(redpacket::CheckChance(true, c.totalCash, config, static_cast<float>(c.chance) + 0.01f),
              c.totalCash < 9600)
        << c.totalCash;
    EXPECT_TRUE(redpacket::CheckChance(false, c.totalCash, config, 1.0f)) << "a press always opens";
  }
}

TEST_F(RedPacketOfferTest, LevelFortyNineOffersNothingFiftyDoesUnlessTimedOut) {
  struct Case {
    int levelId;
    bool isTimeout;
    bool offers;
  };
  for (const Case& c : std::vector<Case>{{49, false, false}, {50, false, true}, {50, true, false}, {120, false, true}}) {
    // A packet shown in an earlier case is left waiting, and an offer made while one waits opens
    // the flying view instead of the first screen.
    Account().hasUnopenReward = false;
    Manager().OnStageStart(c.levelId, 5, 0);
    const std::size_t before = Stack().GetCount();
    Manager().OnStageComplete(c.levelId, c.isTimeout, 0);
    EXPECT_EQ(Stack().GetCount() > before, c.offers) << c.levelId << " timeout " << c.isTimeout;
    if (c.offers) {
      EXPECT_EQ(TopContext(), UIType::RedPackageView1.Name);
    }
    Stack().PopAll();
    Run(0.5);
  }
  // Two of the four cases offer, levels 50 and 120, and the refused ones must not report an event.
  EXPECT_EQ(Events("RED_GET").size(), 2u);
  EXPECT_EQ(Events("RED_GET").front()["params"]["source"], "LevelComplete");
}

TEST_F(RedPacketOfferTest, TheLevelLimitComesFromTheRemoteSettings) {
  // With the limit lowered to 10, level 10 gets the offer that level 49 is refused under the
  // default.
  ASSERT_TRUE(RemoteConfig::Init(R"({"levelLimitFinishLevelRed": 10})"));
  Manager().OnStageComplete(10, false, 0);
  EXPECT_EQ(TopContext(), UIType::RedPackageView1.Name);
}

TEST_F(RedPacketOfferTest, BeforeTheLoginThePressedButtonTellsThePlayerToWaitAndAnAutomaticOfferSaysNothing) {
  // The first argument switches the feature on or off, the second says whether the player is
  // logged in.
  Service(true, false);
  RedPackageButton* button = AdoptButton();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->node()->activeInHierarchy()) << "the button shows while the feature works";
  Manager().OnStageStart(60, 5, 0);
  // All five differences are found, so the trigger is passed wherever it was drawn and the silence
  // is not just a missed index.
  for (int found = 0; found < 5; ++found) Manager().OnSpotItemClickItem(found, 5);
  EXPECT_EQ(Tip(), "");
  EXPECT_EQ(Stack().GetCount(), 0u);
  EXPECT_EQ(pauses, 0);
  button->OnClick();
  EXPECT_EQ(Tip(), RedPacketManager::NOT_LOGIN_TIP);
  EXPECT_EQ(Stack().GetCount(), 0u);
}

TEST_F(RedPacketOfferTest, WithTheFeatureOffTheButtonHidesAndNothingIsOffered) {
  Service(false, false);
  RedPackageButton* button = AdoptButton();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->node()->activeInHierarchy());
  Manager().OnStageStart(60, 3, 0);
  for (int found = 0; found < 3; ++found) Manager().OnSpotItemClickItem(found, 3);
  Manager().OnStageComplete(60, false, 0);
  // Even a direct request, with the source of a button press, is turned down while the feature is
  // off.
  EXPECT_FALSE(Manager().TryShowRedPacket(true, false, "ClickRedBtn"));
  EXPECT_EQ(Stack().GetCount(), 0u);
  EXPECT_EQ(pauses, 0);
}

TEST_F(RedPacketOfferTest, TheLoginReplyShowsTheBalanceOnTheButton) {
  Service(true, false);
  RedPackageButton* button = AdoptButton();
  ASSERT_NE(button, nullptr);
  Account().totalCash = 1230;
  Service(true, true);
  // The reply carries no data. The amount comes from the account, where 1230 is shown as 12.30.
  Reply(OPERATION::START_USER_ACCOUNT, std::any());
  EXPECT_EQ(button->txt->text(), "12.30元");
  EXPECT_FALSE(Message::HasListener(OPERATION::START_USER_ACCOUNT)) << "the manager stops listening";
}

TEST_F(RedPacketOfferTest, PressingTheButtonOpensTheWaitingPacketOrTheWallet) {
  RedPackageButton* button = AdoptButton();
  ASSERT_NE(button, nullptr);
  button->SetAnim(false);
  button->OnClick();
  EXPECT_EQ(TopContext(), UIType::RedPackageView3.Name);
  Stack().PopAll();
  Run(0.5);
  button->SetAnim(true);
  button->OnClick();
  EXPECT_EQ(TopContext(), UIType::RedPackageView1.Name);
  EXPECT_FALSE(button->isCanOpen) << "the offer stops the animation";
}

TEST_F(RedPacketOfferTest, APacketOfferedWhileOneWaitsFlies) {
  Account().hasUnopenReward = true;
  Manager().OnStageStart(60, 3, 0);
  // With three differences the trigger is always index 1, so the second find makes the offer
  // without a seed being set.
  Manager().OnSpotItemClickItem(0, 3);
  Manager().OnSpotItemClickItem(1, 3);
  EXPECT_EQ(TopContext(), UIType::RedPackageFlyView.Name);
}

TEST_F(RedPacketOfferTest, ADismissWithAPacketWaitingAnimatesTheButtonAndResumes) {
  RedPackageButton* button = AdoptButton();
  ASSERT_NE(button, nullptr);
  Manager().OnStageStart(60, 5, 0);
  button->SetAnim(false);
  const int resumesBefore = resumes;
  // The two messages differ only after the bar: false there leaves the packet waiting and the
  // button animating, true stops it. The second argument asks for the play to resume.
  Manager().OnRedPacketDismiss("true|false", true);
  EXPECT_TRUE(button->isCanOpen);
  EXPECT_TRUE(button->img1->activeSelf());
  EXPECT_FALSE(button->txt->node()->activeSelf()) << "the amount gives way to the animation";
  EXPECT_EQ(resumes, resumesBefore + 1);
  Manager().OnRedPacketDismiss("true|true", false);
  EXPECT_FALSE(button->isCanOpen);
  EXPECT_EQ(resumes, resumesBefore + 1);
  // Ending the level by timeout opens no new offer, so the last dismiss meets only the missing
  // play.
  Manager().OnStageComplete(60, true, 0);
  Manager().OnRedPacketDismiss("true|false", true);
  EXPECT_EQ(resumes, resumesBefore + 1) << "no play to resume after the level";
}

TEST_F(RedPacketOfferTest, AVideoRequestIsMadeWhenNoneIsLoaded) {
  video.loaded = false;
  Manager().OnStageStart(60, 3, 0);
  Manager().OnStageComplete(60, false, 0);
  EXPECT_EQ(video.requested, (std::vector<std::string>{"LevelComplete"}));
  EXPECT_EQ(TopContext(), UIType::RedPackageView1.Name) << "the screen opens all the same";
}

}  // namespace
}  // namespace cash_test
