// The red packet screens on their templates: opening (free, after a video, a failed reply),
// banking, the wallet and its withdrawal rules, the review notice, the withdrawal form with
// its locks and confirmations, the history, and the flying packet.

#include "CashFixture.h"
#include "cash/RedPackageContexts.h"
#include "cash/RedPackageFlyView.h"
#include "cash/RedPackageHistoryView.h"
#include "cash/RedPackageView1.h"
#include "cash/RedPackageView2.h"
#include "cash/RedPackageView3.h"
#include "cash/RedPackageView4.h"
#include "cash/RedPackageView5.h"
#include "platform/io/Settings.h"
#include "platform/widgets/InputField.h"
#include "ui/DialogView.h"

namespace cash_test {
namespace {

class RedPacketScreensTest : public CashTest {
protected:
  void SetUp() override {
    CashTest::SetUp();
    // Off, so that a request sends nothing and the test posts the reply itself.
    Service(false, true);
    // The withdrawal limit in hundredths of a yuan. It is the source of the 100 yuan in the
    // wallet's hint, its dialog and the withdrawal form.
    Account().redrawCash = 10000;
    Message::AddListener(OPERATION::QUERY_REWARD, Message::Listener([this](const std::any&) { ++queryReplies; }));
  }

  // A button shown as while the feature works.
  RedPackageButton* ShownButton() {
    // The button hides while the feature is off, so it is adopted with the feature on. The feature
    // is then switched off again to keep requests from going out.
    Service(true, true);
    RedPackageButton* button = AdoptButton();
    Service(false, true);
    return button;
  }

  // Builds a service reply with amounts in hundredths of a yuan. Posting it does not fill in the
  // account, so a test that expects an amount on screen sets curRewardCash itself.
  static BaseResponseInfo Credit(int total, int credit, int status = BaseConfig::STATUS_RED_UNREACH) {
    BaseResponseInfo info;
    info.total = total;
    info.credit = credit;
    info.status = status;
    return info;
  }

  // Pushes the context and lets 0.6 seconds pass before looking up the view, which gives the
  // screen time to open. The source is passed on to the events and the video calls.
  RedPackageView1* OpenScreen(const std::string& source = "ClickSpot") {
    RedPackageContext1::Push(source);
    Run(0.6);
    return View<RedPackageView1>(UIType::RedPackageView1);
  }
  // Invokes the handler directly, so it also fires on a button that is not interactable. The
  // assertion leaves only this helper, not the calling test.
  static void Click(const engine::Ref<engine::Button>& button) {
    ASSERT_NE(button.get(), nullptr);
    button->onClick.Invoke();
  }
  // A missing text gives a marker that matches no expected label, so the test fails on the
  // comparison instead of on a null reference.
  static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->text() : "<none>"; }

  int queryReplies = 0;
};

TEST_F(RedPacketScreensTest, TheFreePacketAsksTheServiceAtOnceAndClearsTheFreeFlag) {
  // The free path depends on this flag being set at the start; the tests of the video path clear
  // it first.
  ASSERT_TRUE(GameData::Instance().HasFreeRedPack());
  RedPackageView1* view = OpenScreen();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Account().hasUnopenReward) << "a shown packet waits";
  Click(view->openRedPackageBtn);
  EXPECT_TRUE(video.shown.empty());
  EXPECT_FALSE(GameData::Instance().HasFreeRedPack());
  EXPECT_EQ(view->envsource, "ClickOpen_Free");
  // The button stays off while the query is pending, so a second press cannot ask for another
  // reward.
  EXPECT_FALSE(view->openRedPackageBtn->interactable()) << "one query at a time";
  const auto sent = Events("RED_OPEN_SEND");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["params"]["source"], "ClickOpen_Free");
}

TEST_F(RedPacketScreensTest, AVideoPacketAsksForTheRewardWhenTheVideoStartsAndShowsTheAmount) {
  // Without the free flag, the open button has to go through a video.
  GameData::Instance().SetHasFreeRedPack(false);
  RedPackageView1* view = OpenScreen("LevelComplete");
  ASSERT_NE(view, nullptr);
  Click(view->openRedPackageBtn);
  ASSERT_EQ(video.shown, (std::vector<std::string>{"LevelComplete"}));
  EXPECT_EQ(view->envsource, "ClickOpen_AD") << "asked as the video starts, before any reward";
  EXPECT_FALSE(video.lastIsResume) << "the play stays paused under the screens that follow";
  // The service's reply (as TavikSDK has applied it) comes while the video plays.
  Account().curRewardCash = 123;
  Reply(OPERATION::QUERY_REWARD, Credit(5000, 123));
  Run(0.6);
  EXPECT_EQ(TopContext(), UIType::RedPackageView2.Name);
  EXPECT_EQ(Stack().GetCount(), 1u) << "the open screen made way";
  const auto finished = Events("RED_OPEN_FINISH");
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0]["params"]["reward"], "1.23");
  EXPECT_EQ(finished[0]["params"]["msg"], "success");
  auto* won = View<RedPackageView2>(UIType::RedPackageView2);
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(TextOf(won->txt), "1.23元");
  EXPECT_EQ(TextOf(won->hintTxt), "余额满100.00元可提现");
  EXPECT_FALSE(won->closeBtn->interactable()) << "the packet must be banked";
  // The reward callback runs after the screen that started the video has made way, so it must not
  // count on that screen still being on the stack.
  video.onReward();
  video.onClosedOrFail = {};
}

TEST_F(RedPacketScreensTest, NoVideoLoadedRequestsOneAndKeepsTheScreen) {
  GameData::Instance().SetHasFreeRedPack(false);
  video.loaded = false;
  RedPackageView1* view = OpenScreen();
  ASSERT_NE(view, nullptr);
  Click(view->openRedPackageBtn);
  // A request is labelled with the press, while a shown video is labelled with the source the
  // screen was opened with, as LevelComplete is in the test above.
  EXPECT_EQ(video.requested, (std::vector<std::string>{"ClickOpen"}));
  EXPECT_EQ(TopContext(), UIType::RedPackageView1.Name);
  // No query was started, so the button stays usable and the player can press again once a video
  // has loaded.
  EXPECT_TRUE(view->openRedPackageBtn->interactable());
}

TEST_F(RedPacketScreensTest, AFailedQueryClosesTheScreenAndThePacketKeepsWaiting) {
  RedPackageButton* button = ShownButton();
  RedPackageView1* view = OpenScreen();
  ASSERT_NE(view, nullptr);
  Click(view->openRedPackageBtn);
  // An empty payload stands for a failed query; a successful one carries a BaseResponseInfo.
  Reply(OPERATION::QUERY_REWARD, std::any());
  Run(0.6);
  EXPECT_EQ(Stack().GetCount(), 0u);
  EXPECT_TRUE(Account().hasUnopenReward);
  EXPECT_TRUE(button->isCanOpen) << "the button offers the packet again";
  // This reply is a valid credit, so only the closed screen's having stopped listening keeps the
  // reward screen from opening.
  Reply(OPERATION::QUERY_REWARD, Credit(1, 1));
  Run(0.6);
  EXPECT_EQ(Stack().GetCount(), 0u) << "a late reply opens nothing";
}

TEST_F(RedPacketScreensTest, ClosingWithoutOpeningKeepsTheButtonAnimatingAndResumes) {
  RedPackageButton* button = ShownButton();
  // A level has to be in play, since a dismiss outside one resumes nothing.
  Manager().OnStageStart(60, 5, 0);
  RedPackageView1* view = OpenScreen();
  ASSERT_NE(view, nullptr);
  // Read after the screen has opened, so that only resumes caused by closing it are counted.
  const int resumesBefore = resumes;
  Click(view->closeBtn);
  Run(0.6);
  EXPECT_EQ(Stack().GetCount(), 0u);
  EXPECT_TRUE(button->isCanOpen);
  EXPECT_GT(resumes, resumesBefore);
}

TEST_F(RedPacketScreensTest, BankingAddsTheRewardAndOpensTheWalletWithWhatWasBanked) {
  RedPackageButton* button = ShownButton();
  Service(true, true);  // the banking is kept locally whatever the transport answers
  // 4000 in the account and 250 in the packet make 4250, shown as 42.50 on the button and in the
  // wallet.
  Account().totalCash = 4000;
  Account().curRewardCash = 250;
  RedPackageContext2::Push();
  Run(0.6);
  auto* won = View<RedPackageView2>(UIType::RedPackageView2);
  ASSERT_NE(won, nullptr);
  Click(won->okBtn);
  Run(0.6);
  EXPECT_EQ(Account().totalCash, 4250) << "kept locally until the service's total comes";
  EXPECT_EQ(button->txt->text(), "42.50元");
  EXPECT_EQ(TopContext(), UIType::RedPackageView3.Name);
  auto* wallet = View<RedPackageView3>(UIType::RedPackageView3);
  ASSERT_NE(wallet, nullptr);
  EXPECT_EQ(TextOf(wallet->balanceTxt), "42.50元");
  EXPECT_EQ(TextOf(wallet->alreadtTxt), "2.50元已存入");
  // The banked line shows only when the wallet is opened with a reward just banked. The balance
  // then keeps scale 1; without the line it is enlarged to 1.3.
  EXPECT_TRUE(wallet->alreadtTxt->node()->activeSelf());
  EXPECT_EQ(wallet->balanceTxt->node()->rect().localScale().x, 1.0f);
  const auto save = Events("RED_SAVE_SEND");
  ASSERT_EQ(save.size(), 1u);
  // The event drops the trailing zero while the label keeps two decimals: 250 is reported as 2.5
  // and shown as 2.50.
  EXPECT_EQ(save[0]["params"]["reward"], "2.5");
  EXPECT_EQ(save[0]["params"]["source"], "SAVE_RED");
  Click(wallet->closeBtn);
  Run(0.6);
  EXPECT_EQ(Account().curRewardCash, 0) << "leaving the wallet clears the banked amount";
}

TEST_F(RedPacketScreensTest, NinetyFiveOfOneHundredYuanShowsTheDialogWithTheAmount) {
  // 95.00 yuan is 5 yuan short of the limit, so a press on withdraw must lead to the dialog and
  // not to the form.
  Account().totalCash = 9500;
  RedPackageContext3::Push();
  Run(0.6);
  auto* wallet = View<RedPackageView3>(UIType::RedPackageView3);
  ASSERT_NE(wallet, nullptr);
  EXPECT_EQ(wallet->MAX_MONEY, 10000);
  EXPECT_EQ(TextOf(wallet->drawingHint), "余额满100.00元可提现");
  EXPECT_FALSE(wallet->alreadtTxt->node()->activeSelf());
  EXPECT_EQ(wallet->balanceTxt->node()->rect().localScale().x, 1.3f);
  // The image takes the refusing colour below the limit, but the button still reacts, because the
  // press is what explains the limit to the player.
  EXPECT_EQ(wallet->withdrawImg->color(), wallet->noColor);
  Click(wallet->withdrawBtn);
  Run(0.6);
  DialogContext* dialog = TopDialog();
  ASSERT_NE(dialog, nullptr);
  // Compares addresses, so the dialog must use this very type object and not one with an equal
  // name.
  EXPECT_EQ(&dialog->ViewType(), &UIType::RedPackageDialog);
  EXPECT_EQ(dialog->title, "");
  EXPECT_EQ(dialog->content, "红包余额达到100.00元方可提现");
}

TEST_F(RedPacketScreensTest, WithdrawOpensTheFormOrTheReviewNoticeByTheStatus) {
  struct Case {
    int total;
    int status;
    const UIType* next;
  };
  // A withdrawal under review has taken the balance with it (the service pays it out of the
  // balance): the review notice, not the dialog asking for 100 yuan.
  for (const Case& c : std::vector<Case>{{10000, BaseConfig::STATUS_RED_UNREACH, &UIType::RedPackageView5},
                                         {10000, BaseConfig::STATUS_RED_REACH_FINISH, &UIType::RedPackageView5},
                                         {10000, BaseConfig::STATUS_RED_REACH_ING, &UIType::RedPackageView4},
                                         {0, BaseConfig::STATUS_RED_REACH_ING, &UIType::RedPackageView4}}) {
    // A balance of exactly 10000 already reaches the limit. With status REACH_ING the notice opens
    // at 0 as well as at 10000, so the status has to be looked at before the balance; a finished
    // withdrawal does not block a new one.
    Account().totalCash = c.total;
    Account().status = c.status;
    RedPackageContext3::Push();
    Run(0.6);
    auto* wallet = View<RedPackageView3>(UIType::RedPackageView3);
    ASSERT_NE(wallet, nullptr);
    Click(wallet->withdrawBtn);
    Run(0.6);
    EXPECT_EQ(TopContext(), c.next->Name) << c.total << " status " << c.status;
    EXPECT_EQ(Stack().GetCount(), 1u) << "the wallet made way";
    Stack().PopAll();
    Run(0.6);
  }
}

TEST_F(RedPacketScreensTest, TheReviewNoticeNamesTheAmountAndTheSupportAddress) {
  engine::Settings::SetValues({{"supportEmail", "help@example.test"}});
  // The balance lies above the limit on purpose: 120.00 is what the account holds, while both
  // hints must name the 100 yuan of the withdrawal.
  Account().totalCash = 12000;
  RedPackageContext4::Push();
  Run(0.6);
  auto* review = View<RedPackageView4>(UIType::RedPackageView4);
  ASSERT_NE(review, nullptr);
  // Nothing was banked on the way here, so the line for a banked amount stays hidden.
  EXPECT_FALSE(review->alreadtTxt->node()->activeSelf());
  EXPECT_EQ(TextOf(review->balanceTxt), "120.00元");
  EXPECT_EQ(TextOf(review->hintTxt), "余额满100元可提现");
  EXPECT_EQ(TextOf(review->hintTxt2), "你有一笔100元提现正在审核处理中，若账号有误请联系help@example.test");
}

TEST_F(RedPacketScreensTest, TheHistoryButtonShowsOnlyOnceAWithdrawalWasMade) {
  for (int status : {0, 1, 2, 3, 4}) {
    Account().status = status;
    RedPackageContext3::Push();
    Run(0.6);
    auto* wallet = View<RedPackageView3>(UIType::RedPackageView3);
    ASSERT_NE(wallet, nullptr);
    // Status 3 hides the button although 2 and 4 show it, so the rule picks out single values and
    // cannot be written as a lower bound.
    EXPECT_EQ(wallet->historyBtn->node()->activeSelf(), status == 2 || status == 4) << status;
    Stack().PopAll();
    Run(0.6);
  }
}

TEST_F(RedPacketScreensTest, TheHistoryListsOneRowPerWithdrawal) {
  Account().status = BaseConfig::STATUS_RED_REACH_FINISH;
  RedPackageContext3::Push();
  Run(0.6);
  auto* wallet = View<RedPackageView3>(UIType::RedPackageView3);
  ASSERT_NE(wallet, nullptr);
  // The press only starts the request. The history screen opens when the reply with the list
  // arrives, here posted by hand.
  Click(wallet->historyBtn);
  std::vector<RedrawHistoryData> list(2);
  list[0].redrawM = "R1001";
  list[0].bonusT = 1772366400000;  // 2026-03-01 12:00:00 UTC, 20:00 on the test's clock
  list[1].redrawM = "R1002";
  // 86400000 milliseconds after the first, exactly one day later.
  list[1].bonusT = 1772452800000;
  Reply(OPERATION::REDRAW_HISTORY, list);
  Run(0.6);
  EXPECT_EQ(TopContext(), UIType::RedPackageHistoryView.Name);
  auto* history = View<RedPackageHistoryView>(UIType::RedPackageHistoryView);
  ASSERT_NE(history, nullptr);
  engine::Node* content = history->scrollRect->content();
  ASSERT_NE(content, nullptr);
  // Each row's node is named after its order number, which is how the rows are found here.
  engine::Node* first = content->Find("R1001");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(content->Find("R1002"), nullptr);
  auto* item = first->GetComponent<RedPackageHistoryItem>();
  EXPECT_EQ(TextOf(item->orderTxt), "订单号：R1001");
  EXPECT_EQ(TextOf(item->dateTxt), "日期：2026/03/01 20:00:00");
  EXPECT_EQ(TextOf(item->valueTxt), "100元");
  // The content must be as high as its rows together, two in this case, or the scroll area would
  // not fit the list.
  EXPECT_EQ(content->rect().sizeDelta().y, 2 * first->rect().sizeDelta().y);
  Reply(OPERATION::REDRAW_HISTORY, list);
  Run(0.6);
  // The two screens are the wallet and the history above it; a wallet still listening would push a
  // third.
  EXPECT_EQ(Stack().GetCount(), 2u) << "the wallet stopped listening after the first reply";
}

// The request goes out (and fails at once without a service address): what is stored and
// shown does not wait for the reply.
class WithdrawalFormTest : public RedPacketScreensTest {
protected:
  // The base set-up switches the feature off, so it has to run before this line switches it on.
  void SetUp() override {
    RedPacketScreensTest::SetUp();
    Service(true, true);
  }
  RedPackageView5* OpenForm() {
    RedPackageContext5::Push();
    Run(0.6);
    return View<RedPackageView5>(UIType::RedPackageView5);
  }
  static void Type(const engine::Ref<engine::InputField>& input, const std::string& text) {
    ASSERT_NE(input.get(), nullptr);
    input->SetText(text);
  }
};

TEST_F(WithdrawalFormTest, AStoredAccountAndNameSendAtOnceAndAreLocked) {
  // With both account and name stored there is nothing new to confirm, so both fields are
  // read-only and only the phone number can be typed.
  Account().alipay = "pay@example.test";
  Account().name = "张三";
  RedPackageView5* form = OpenForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->zfbIF->text(), "pay@example.test");
  EXPECT_TRUE(form->zfbIF->readOnly());
  EXPECT_TRUE(form->nameIF->readOnly());
  EXPECT_FALSE(form->contactIF->readOnly()) << "no stored phone number";
  EXPECT_EQ(TextOf(form->hintTxt), "恭喜提现100元");
  Type(form->contactIF, "13800000000");
  Click(form->continueBtn);
  // Checked straight after the press, with no time passed. The tip and the stored phone number
  // must be there as well, before any reply.
  EXPECT_EQ(TopDialog(), nullptr) << "no confirmation";
  EXPECT_EQ(Tip(), RedPackageView5::SENT_TIP);
  EXPECT_EQ(Account().phoneNumber, "13800000000");
  Run(0.6);
  EXPECT_EQ(Stack().GetCount(), 0u);
  const auto sent = Events("RED_REDRAW_SEND");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["params"]["source"], "ClickRedraw");
}

TEST_F(WithdrawalFormTest, EmptyNameOrAccountIsRefusedWithATip) {
  RedPackageView5* form = OpenForm();
  ASSERT_NE(form, nullptr);
  Type(form->zfbIF, "pay@example.test");
  // Each refusal is met alone: first the account is filled and the name empty, then the reverse.
  // The form stays open both times, so the player can correct the entry.
  Click(form->continueBtn);
  EXPECT_EQ(Tip(), RedPackageView5::NAME_EMPTY_TIP);
  Type(form->zfbIF, "");
  Type(form->nameIF, "李四");
  Click(form->continueBtn);
  EXPECT_EQ(Tip(), RedPackageView5::ACCOUNT_EMPTY_TIP);
  EXPECT_EQ(TopContext(), UIType::RedPackageView5.Name);
}

TEST_F(WithdrawalFormTest, AFirstAccountIsConfirmedBeforeItIsSent) {
  RedPackageView5* form = OpenForm();
  ASSERT_NE(form, nullptr);
  Type(form->zfbIF, "pay@example.test");
  Type(form->nameIF, "李四");
  // The press only opens the dialog. Account and name are stored after its OK button, which then
  // also closes the form.
  Click(form->continueBtn);
  DialogContext* dialog = TopDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(&dialog->ViewType(), &UIType::RedCommonDialog);
  EXPECT_EQ(dialog->title, "提示");
  EXPECT_EQ(dialog->content, RedPackageView5::CONFIRM_ACCOUNT);
  EXPECT_TRUE(Account().alipay.empty()) << "nothing sent before the confirmation";
  // The dialog's context can be read right after the press, but its view is looked up only once
  // the dialog has had time to open.
  Run(0.6);
  auto* dialogView = View<DialogView>(UIType::RedCommonDialog);
  ASSERT_NE(dialogView, nullptr);
  Click(dialogView->btnOk);
  Run(0.6);
  EXPECT_EQ(Account().alipay, "pay@example.test");
  EXPECT_EQ(Account().name, "李四");
  EXPECT_EQ(Tip(), RedPackageView5::SENT_TIP);
  EXPECT_EQ(Stack().GetCount(), 0u);
}

TEST_F(WithdrawalFormTest, AStoredAccountWithoutANameConfirmsTheName) {
  Account().alipay = "pay@example.test";
  RedPackageView5* form = OpenForm();
  ASSERT_NE(form, nullptr);
  Type(form->nameIF, "王五");
  Click(form->continueBtn);
  DialogContext* dialog = TopDialog();
  ASSERT_NE(dialog, nullptr);
  // The account is already stored, so only the name is new and the dialog asks about the name
  // instead of the account.
  EXPECT_EQ(dialog->content, RedPackageView5::CONFIRM_NAME);
}

TEST_F(RedPacketScreensTest, TheFlyingPacketLandsOnTheButtonAndLeavesItAnimating) {
  RedPackageButton* button = ShownButton();
  ASSERT_NE(button, nullptr);
  // The animation is turned off first, so that finding it on at the end proves the landing started
  // it.
  button->SetAnim(false);
  RedPackageFlyContext::Push();
  // After 0.3 seconds the packet is still on its way; the 3 seconds that follow are enough for it
  // to land and leave the stack.
  Run(0.3);
  EXPECT_EQ(TopContext(), UIType::RedPackageFlyView.Name);
  Run(3.0);
  EXPECT_EQ(Stack().GetCount(), 0u);
  EXPECT_TRUE(Account().hasUnopenReward);
  EXPECT_TRUE(button->isCanOpen);
}

TEST_F(RedPacketScreensTest, TheFlyingPacketWithoutAButtonOnlyDropsIn) {
  RedPackageFlyContext::Push();
  // With no button to fly to, the view must close by itself after dropping in, within 1.3 seconds.
  Run(1.3);
  EXPECT_EQ(Stack().GetCount(), 0u);
}

}  // namespace
}  // namespace cash_test
