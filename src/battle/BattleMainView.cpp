/*
 * Drives the fight and revenge pages from the data BattleManager holds. Toggles, buttons and entry
 * send requests; a reply handler checks the payload's type and redraws from the manager, not from
 * the message. Listeners for refresh and day change last from OnInit to OnDestroy, while a reply
 * listener is dropped at its reply or at exit. The isShowed flag limits the per-frame button
 * update and the toggles' requests to the time the screen is open.
 */
#include "battle/BattleMainView.h"

#include "ads/AdTool.h"
#include "battle/BattleBaseContext.h"
#include "battle/BattleManager.h"
#include "battle/BattlePayload.h"
#include "battle/BattleRowList.h"
#include "battle/BattleService.h"
#include "ui/Message.h"
#include "ui/MsgType.h"
#include "ui/TipsManager.h"
#include "ui/UIComponents.h"
#include "util/GameUtil.h"

namespace {

using battle::service::Op;

// An unset reference is skipped here and counts as hidden in IsShown.
void Show(const engine::Ref<engine::Node>& node, bool show) {
  if (auto* n = node.get()) n->SetActive(show);
}
template <class C>
void Show(const engine::Ref<C>& c, bool show) {
  if (auto* p = c.get()) p->node()->SetActive(show);
}
bool IsShown(const engine::Ref<engine::Node>& node) {
  auto* n = node.get();
  return n && n->activeSelf();
}

}  // namespace

void BattleMainView::OnInit() {
  BaseView::OnInit();
  if (auto* t = tgBattle.get()) t->onValueChanged.Add([this](bool on) { OnToggleBattle(on); });
  if (auto* t = tgRevenge.get()) t->onValueChanged.Add([this](bool on) { OnToggleRevenge(on); });
  if (auto* b = btnChange.get()) b->onClick.Add([this] { OnClickChange(); });
  if (auto* b = btnAddCnt.get()) b->onClick.Add([this] { OnClickAddCnt(); });
  if (auto* b = btnHistory.get()) b->onClick.Add([] { BattleHistoryContext::Push(); });
  // Both stay registered while the screen is closed, so a counter or day change between two visits
  // still reaches the view.
  Message::AddListener(MsgType::BATTLE_REFRESH_UI, Message::Listener(this, &BattleMainView::onRefreshUI));
  Message::AddListener(MsgType::TOMORROW_COMMING, Message::Listener(this, &BattleMainView::onTomorrowComming));
}

void BattleMainView::OnDestroy() {
  Message::RemoveListener(MsgType::BATTLE_REFRESH_UI, Message::Listener(this, &BattleMainView::onRefreshUI));
  Message::RemoveListener(MsgType::TOMORROW_COMMING, Message::Listener(this, &BattleMainView::onTomorrowComming));
  // The day change can add a BATTLE_INFOS listener after OnExit has run, so the reply listeners
  // are removed here as well.
  Message::RemoveListener(Op::REVENGE_INFOS, Message::Listener(this, &BattleMainView::OnRevengeInfo));
  Message::RemoveListener(Op::BATTLE_INFOS, Message::Listener(this, &BattleMainView::OnBattleInfo));
}

void BattleMainView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  BaseView::OnEnter(context);
  SetActive(true);
  const auto* main = dynamic_cast<const BattleMainContext*>(context.get());
  // A page other than 1, or a context of another type, opens the fight page.
  const int page = main && main->page == 1 ? 1 : 0;
  // What the manager already holds is drawn first, so the page has content while the request below
  // is under way.
  RefreshListUI(page);
  RefreshInfo();
  RefreshUI();
  RefreshHistory();
  if (page == 1) SendHistoryCmd(true);
  else SendRefreshCmd(false);
  // Set without notice: the page is already shown and its request sent.
  if (auto* t = tgBattle.get()) t->SetIsOnWithoutNotify(page == 0);
  if (auto* t = tgRevenge.get()) t->SetIsOnWithoutNotify(page == 1);
  // Until this point a toggle handler can switch its page but sends no request, because both
  // handlers test this flag.
  isShowed = true;
  BattleManager::GetSingleton().SendOpenBattleMain();
}

void BattleMainView::OnExit(const std::shared_ptr<BaseContext>& context) {
  BaseView::OnExit(context);
  SetActive(false);
  Message::RemoveListener(Op::REVENGE_INFOS, Message::Listener(this, &BattleMainView::OnRevengeInfo));
  Message::RemoveListener(Op::BATTLE_INFOS, Message::Listener(this, &BattleMainView::OnBattleInfo));
  isShowed = false;
  // Goes out at each exit, after the screen is hidden and its reply listeners are gone.
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_RESUME);
}

void BattleMainView::RefreshListUI(int page) {
  Show(battleGroup, page == 0);
  Show(battleList, page == 0);
  Show(historyGroup, page == 1);
  Show(recordList, page == 1);
}

void BattleMainView::SendRefreshCmd(bool isChange) {
  // One listener per request in flight at most: a second request reuses the first's.
  Message::RemoveListener(Op::BATTLE_INFOS, Message::Listener(this, &BattleMainView::OnBattleInfo));
  Message::AddListener(Op::BATTLE_INFOS, Message::Listener(this, &BattleMainView::OnBattleInfo));
  // Both requests are awaited by the same listener, so a new group and the current one are drawn
  // the same way.
  if (isChange) BattleManager::GetSingleton().RequestNewGroup();
  else BattleManager::GetSingleton().RequestBattleInfos();
}

void BattleMainView::SendHistoryCmd(bool isRevenge) {
  BattleManager::GetSingleton().RequestHistory(isRevenge);
  // The list of the player's own fights belongs to BattleHistoryView, which registers its own
  // listener for it.
  if (!isRevenge) return;
  Message::RemoveListener(Op::REVENGE_INFOS, Message::Listener(this, &BattleMainView::OnRevengeInfo));
  Message::AddListener(Op::REVENGE_INFOS, Message::Listener(this, &BattleMainView::OnRevengeInfo));
}

void BattleMainView::OnBattleInfo(const std::any& obj) {
  if (battle::PayloadAs<BattleInfos>(obj)) RefreshUI();
  // Removed whatever the payload was, so a reply of another type does not leave the listener
  // behind.
  Message::RemoveListener(Op::BATTLE_INFOS, Message::Listener(this, &BattleMainView::OnBattleInfo));
}

void BattleMainView::OnRevengeInfo(const std::any& obj) {
  if (battle::PayloadAs<HistoryInfos>(obj)) RefreshHistory();
  Message::RemoveListener(Op::REVENGE_INFOS, Message::Listener(this, &BattleMainView::OnRevengeInfo));
}

void BattleMainView::onRefreshUI(const std::any&) {
  // Called on its own because the two calls below return before their RefreshInfo when their list
  // is not there yet.
  RefreshInfo();
  RefreshUI();
  RefreshHistory();
}

// Asks for a new group whether or not the screen is open.
void BattleMainView::onTomorrowComming(const std::any&) { SendRefreshCmd(true); }

void BattleMainView::RefreshInfo() {
  const std::string text =
      GameUtil::Format("今日剩余抢夺次数:{0}", BattleManager::GetSingleton().UserData().leftBattleCnt);
  if (auto* t = battleCnt.get()) t->SetText(text);
  if (auto* t = historyTxt.get()) t->SetText(text);
}

void BattleMainView::RefreshUI() {
  const auto& group = BattleManager::GetSingleton().UserData().lastNetInfo;
  // After a daily reset the group is empty; the old rows then stay until a new group arrives.
  if (!group) return;
  RefreshInfo();
  battle::FillRows(battleItemList, group->list, battleList.get(), battleItem);
}

void BattleMainView::RefreshHistory() {
  const auto& revenges = BattleManager::GetSingleton().revengeHistorys;
  if (!revenges) return;
  RefreshInfo();
  battle::FillRows(revengeItemList, revenges->list, recordList.get(), revengeItem);
}

// Polled each frame because the remaining pause runs down with time, without a message to announce
// it.
void BattleMainView::Update() {
  if (isShowed) RefreshAddCnt();
}

// The title and the countdown take turns: with an addition possible the button is active and
// titled, otherwise it is disabled and the remaining time shows.
void BattleMainView::RefreshAddCnt() {
  BattleManager& manager = BattleManager::GetSingleton();
  const bool can = manager.CanAddCnt();
  if (auto* b = btnAddCnt.get()) b->SetInteractable(can);
  Show(btnAddCntTitle, can);
  Show(addTimeTxt, !can);
  if (!can)
    if (auto* t = addTimeTxt.get()) t->SetText(manager.GetAddCntLeftTime());
}

void BattleMainView::OnToggleBattle(bool on) {
  // Tested before Show below: afterwards the group would already be visible and the request would
  // not be sent. A toggle set on again for a visible page sends nothing.
  if (on && !IsShown(battleGroup) && isShowed) SendRefreshCmd(false);
  Show(battleGroup, on);
  Show(battleList, on);
}

// Works as OnToggleBattle does; each handler touches its own page only, so hiding the other page
// is left to the other toggle's change.
void BattleMainView::OnToggleRevenge(bool on) {
  if (on && !IsShown(historyGroup) && isShowed) SendHistoryCmd(true);
  Show(historyGroup, on);
  Show(recordList, on);
}

void BattleMainView::OnClickChange() {
  AdTool& ads = AdTool::Instance();
  // The new group is requested from the video's callback, not at the press. With no video
  // available the press only asks for one to be loaded, and the group stays as it is.
  if (ads.IsRewardAvaiable(true)) ads.ShowVideo(VIDEO_PLACE, [this] { SendRefreshCmd(true); });
  else ads.RequestReward(VIDEO_PLACE);
}

void BattleMainView::OnClickAddCnt() {
  // Checked before the advert, so the player does not watch a video for an addition that cannot be
  // given. An unknown count (-1) is refused too.
  if (BattleManager::GetSingleton().UserData().leftAddCnt <= 0) {
    TipsManager::GetSingleton().Add(NO_ADD_TIP, 2);
    return;
  }
  AdTool& ads = AdTool::Instance();
  // The callback captures nothing: the addition is the manager's work and does not depend on this
  // view still existing.
  if (ads.IsRewardAvaiable(true)) ads.ShowVideo(VIDEO_PLACE, [] { BattleManager::GetSingleton().AddBattleCnt(); });
  else ads.RequestReward(VIDEO_PLACE);
}

namespace battle {

void RegisterMainView() {
  RegisterViewComponent<BattleMainView>("BattleMainView", [](BattleMainView& view, engine::SettingsReader& read) {
    // Each template path keeps its default from the header when the setting is absent.
    if (auto path = read.String("battleItem")) view.battleItem = *path;
    if (auto path = read.String("revengeItem")) view.revengeItem = *path;
    BindField(read, "battleGroup", view.battleGroup);
    BindField(read, "historyGroup", view.historyGroup);
    BindField(read, "btnAddCntTitle", view.btnAddCntTitle);
    BindField(read, "btnChange", "Button", view.btnChange);
    BindField(read, "btnAddCnt", "Button", view.btnAddCnt);
    BindField(read, "btnHistory", "Button", view.btnHistory);
    BindField(read, "tgBattle", "Toggle", view.tgBattle);
    BindField(read, "tgRevenge", "Toggle", view.tgRevenge);
    BindField(read, "battleList", "ScrollRect", view.battleList);
    BindField(read, "recordList", "ScrollRect", view.recordList);
    BindField(read, "battleCnt", "Text", view.battleCnt);
    BindField(read, "historyTxt", "Text", view.historyTxt);
    BindField(read, "addTimeTxt", "Text", view.addTimeTxt);
  });
}

}  // namespace battle
