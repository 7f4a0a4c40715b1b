#pragma once
// LevelSelectView: the levels of the current world as a grid of numbered buttons. Levels up
// to the next unplayed one are open (completed ones with a star), the rest closed; a closed
// level answers "当前关卡未解锁!". The grid opens scrolled so that the next level is in sight.
// Choosing an open level plays it; back returns to the world map.
//
// Buttons are copies of the button template ("item", default View/Menus/LevelButton.prefab)
// named by level id, with the children "img_bg" (the open face), "img_bg/Text" (the number),
// "img_bg/img_star", "img_unlock" (the closed face) and "lock", and an animator state
// "OnExit"; the view has the animator states "OnExit" and "OnBack".
//
// Template settings: "group" (GridLayoutGroup with a fixed column count), "title" (Text),
// "scrollRect" (ScrollRect), "btnBack" (Button), "playerInfoAnchor" (the currency bar's place), "item" (template path).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Sequence.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/layout/GridLayoutGroup.h"
#include "ui/AnimateView.h"

class IConfigWorld;
class HUIEvent;

class LevelSelectView : public AnimateView {
public:
  enum class ItemState : std::int32_t { Lock = 0, Current = 1, Unlock = 2 };

  static constexpr const char* BUTTON_TEMPLATE = "View/Menus/LevelButton.prefab";
  static constexpr const char* LOCKED_TIP = "当前关卡未解锁!";

  engine::Ref<engine::GridLayoutGroup> group;
  std::string item = BUTTON_TEMPLATE;
  engine::Ref<engine::Text> title;
  IConfigWorld* curWorldConfig = nullptr;
  engine::ColorBlock _origincb;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::Node> playerInfoAnchor;
  // The vertical position the grid was opened at (1 shows its top).
  float openPosition = 1;

  // The scroll position that shows the row of level index `current` in a grid of `levels`
  // levels in `columns` columns: 1 − (c / k) / r + 1 / r with r = L ÷ k.
  static float ScrollPosition(std::int32_t current, std::int32_t columns, std::int32_t levels);

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;

  void initUI();
  void onItemClick(std::int32_t levelIndex, std::int32_t progress);
  void PlayItemAnimation(bool isBack, std::function<void()> callback);
  void OnBackClicked();
  void OnUnLockSection(HUIEvent& hUIEvent);
  void refreshUI();

  std::string TypeName() const override { return "LevelSelectView"; }

protected:
  void OnDestroy() override;

private:
  engine::Sequence ItemAnimationSteps(bool isBack, std::function<void()> callback);
  engine::Sequence OpenAtPosition();
  void Listen(bool on);
  // Leaving (a level chosen or back): the buttons stop answering.
  bool leaving_ = false;
};
