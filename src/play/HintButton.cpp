#include "play/HintButton.h"

#include "ads/AdManager.h"
#include "ads/AdTool.h"
#include "play/GameMgr.h"
#include "play/GameScreensBinding.h"
#include "play/LumoraGameController.h"
#include "progress/GameData.h"
#include "ui/ContextManager.h"

void HintButton::Awake() {
  BindClick(btn, engine::Delegate<void()>(this, &HintButton::OnClick), true);
  engine::Node* price = node()->Find("CoinPrice");
  coinPrice = engine::Ref<engine::Node>(price);
  if (engine::Node* label = price ? price->Find("Label") : nullptr)
    if (auto* text = label->GetComponent<engine::Text>()) text->SetText(std::to_string(kCoinHintPrice));
  RefreshStatus();
}

void HintButton::OnEnable() { RefreshStatus(); }

// A video can become ready or go at any time: the look follows it. The ad manager is asked
// directly, since the facade logs every question.
void HintButton::Update() {
  const bool free = GameData::Instance().HasFreeHint();
  const Payment now = free ? Payment::Free
                      : AdManager::Reward::inst().isAvaiable() ? Payment::Video
                                                                : Payment::Coins;
  if (now != shown_) RefreshStatus();
}

void HintButton::OnDestroy() { BindClick(btn, engine::Delegate<void()>(this, &HintButton::OnClick), false); }

HintButton::Payment HintButton::CurrentPayment() {
  if (GameData::Instance().HasFreeHint()) return Payment::Free;
  return AdTool::inst().IsRewardAvaiable(false) ? Payment::Video : Payment::Coins;
}

void HintButton::RefreshStatus() {
  shown_ = CurrentPayment();
  if (auto* label = hintText.get()) label->SetActive(shown_ == Payment::Free);
  // Without a price on the button the video mark stands for every paid hint.
  engine::Node* price = coinPrice.get();
  if (auto* mark = adIcon.get()) mark->SetActive(shown_ == Payment::Video || (shown_ == Payment::Coins && !price));
  if (price) price->SetActive(shown_ == Payment::Coins);
}

void HintButton::OnClick() {
  GameData& data = GameData::Instance();
  if (data.HasFreeHint()) {
    data.SetHasFreeHint(false);
    GameMgr::Instance().DoHint(FREE_HINT_SOURCE);
    RefreshStatus();
    return;
  }
  RefreshStatus();
  if (shown_ == Payment::Coins) {
    BuyHint();
    return;
  }
  AdTool& ads = AdTool::inst();
  if (!ads.IsRewardAvaiable(true)) return;
  // The play pauses while the video shows and goes on after it; the hint comes only for a
  // video watched to its end.
  ads.ShowVideo(VIDEO_PLACEMENT_PREFIX + GameMgr::Instance().CurrentLevel(),
                [] { GameMgr::Instance().DoHint(VIDEO_HINT_SOURCE); }, {}, {}, {}, true);
}

void HintButton::BuyHint() {
  // An ended play shows no hint: nothing is paid for it.
  using Games::Lumora::LumoraGameController;
  if (LumoraGameController::HasInstance() && LumoraGameController::Instance().isOver) return;
  GameData& data = GameData::Instance();
  if (data.Coin() < kCoinHintPrice) {
    ContextManager::PushTip(NO_COIN_TIP);
    return;
  }
  data.AddCoin(-kCoinHintPrice, COIN_SOURCE, true);
  GameMgr::Instance().DoHint(COIN_HINT_SOURCE);
}
