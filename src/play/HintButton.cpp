#include "play/HintButton.h"

#include "ads/AdTool.h"
#include "play/GameMgr.h"
#include "play/GameScreensBinding.h"
#include "progress/GameData.h"

void HintButton::Awake() {
  BindClick(btn, engine::Delegate<void()>(this, &HintButton::OnClick), true);
  RefreshStatus();
}

void HintButton::OnEnable() { RefreshStatus(); }

void HintButton::OnDestroy() { BindClick(btn, engine::Delegate<void()>(this, &HintButton::OnClick), false); }

void HintButton::RefreshStatus() {
  const bool free = GameData::Instance().HasFreeHint();
  if (auto* label = hintText.get()) label->SetActive(free);
  if (auto* mark = adIcon.get()) mark->SetActive(!free);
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
  AdTool& ads = AdTool::inst();
  if (!ads.IsRewardAvaiable(true)) return;
  // The play pauses while the video shows and goes on after it; the hint comes only for a
  // video watched to its end.
  ads.ShowVideo(VIDEO_PLACEMENT_PREFIX + GameMgr::Instance().CurrentLevel(),
                [] { GameMgr::Instance().DoHint(VIDEO_HINT_SOURCE); }, {}, {}, {}, true);
}
