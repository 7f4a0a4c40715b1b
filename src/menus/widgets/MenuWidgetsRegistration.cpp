/*
 * Registers the shared menu widgets with the templates by calling each widget's own registration
 * function in turn, keeping no state itself.
 */
#include "menus/widgets/MenuWidgetsRegistration.h"

#include "menus/widgets/CommonAnimation.h"
#include "menus/widgets/FlyPanelController.h"
#include "menus/widgets/GoldInfoUI.h"
#include "menus/widgets/GuideHand.h"
#include "menus/widgets/PlayerInfoUI.h"

void RegisterMenuWidgets() {
  RegisterCommonAnimation();
  RegisterGuideHand();
  RegisterPlayerInfoUI();
  RegisterGoldInfoUI();
  RegisterFlyPanelController();
}
