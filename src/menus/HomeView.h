#pragma once
// HomeView: the main menu the game returns to between levels. A big start button goes
// straight into the player's current level (its number is on the button), the daily button
// opens the daily challenge calendar, the map button opens the world map, and the red packet
// button shows while red packets work. The currency bar goes at the node "PlayerInfoAnchor"
// at the top of the view.
//
// A player who has not finished the guided first level is sent into play as soon as the
// view is entered. The vitality that refilled while the player stayed on home is taken
// before each vitality check, so a player at 0 who waits can start.
//
// Template settings (node paths): "btnStart", "btnDaily", "btnMap" (Buttons), "txtLevel"
// (Text, the start button's level), "btnRedPackage" (RedPackageButton), "playerInfoAnchor"
// (where the currency bar is made).

#include <any>
#include <memory>
#include <string>

#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/AnimateView.h"

class HUIEvent;
class PlayerInfoUI;
class RedPackageButton;

class HomeView : public AnimateView {
public:
  bool isStartGame = false;
  engine::Ref<RedPackageButton> btnRedPackage;
  engine::Ref<engine::Node> playerInfoAnchor;
  engine::Ref<PlayerInfoUI> playerInfoUI;
  engine::Ref<engine::Button> btnStart;
  engine::Ref<engine::Button> btnDaily;
  engine::Ref<engine::Button> btnMap;
  engine::Ref<engine::Text> txtLevel;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;

  // Into the player's current level, once per entry; the tip "体力不足!" without vitality.
  void OnClickButton_start();
  // The daily calendar, when there is vitality.
  void OnClickButton_daily();
  // The world map.
  void OnClickButton_map();
  // Vitality changed: the currency bar shows it.
  void OnVitChangedEvent(HUIEvent& uiEvent);
  // The service's account has started: the red packet button shows if red packets now work.
  void OnStartUser(const std::any& obj);
  void ListenStartUser(bool listen);

  std::string TypeName() const override { return "HomeView"; }

protected:
  void OnDestroy() override;

private:
  void ListenVit(bool on);
  void BindButtons(bool bind);
  void ShowRedPackage();
  // Takes the vitality refilled since the last look, then checks it (the tip when empty).
  static bool HasVitality();
};
