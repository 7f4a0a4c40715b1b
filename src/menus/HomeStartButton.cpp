#include "menus/HomeStartButton.h"

#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "play/GameMgr.h"
#include "progress/GameData.h"

void HomeStartButton::Awake() {
  if (auto* button = node()->GetComponent<engine::Button>())
    button->onClick.Add(engine::Delegate<void()>(this, &HomeStartButton::OnClickButton_start));
}

void HomeStartButton::OnClickButton_start() {
  if (isStartGame) return;
  // The vitality that refilled while the player was on home (the currency bar, which refills
  // it every frame, is not on this screen yet).
  GameData::Instance().CheckRecoverVit(true);
  if (!GameData::Instance().CheckVit(true)) return;
  GameMgr& flow = GameMgr::Instance();
  flow.gameType = GameType::LUMORA;
  flow.autoUseHint = false;
  flow.InitGame();
  flow.PlayGame(flow.gameType, flow.currentWorldId, flow.currentLevelIndex);
  isStartGame = true;
}

