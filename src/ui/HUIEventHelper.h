#pragma once
// Static shortcuts on the UI event bus for the play screen's common events.

#include "ui/HUIEventManager.h"
#include "ui/enUIEventID.h"

class HUIEventHelper {
public:
  using OnUIEventHandler = HUIEventManager::OnUIEventHandler;

  static void AddUIEventListener(enUIEventID eventID, const OnUIEventHandler& handler);
  static void RemoveUIEventListener(enUIEventID eventID, const OnUIEventHandler& handler);

  static void AddHintListener(const OnUIEventHandler& handler);  // UI_Game_Hint
  static void RemoveHintListener(const OnUIEventHandler& handler);
  static void AddResetListener(const OnUIEventHandler& handler);  // UI_Game_Reset
  static void RemoveResetListener(const OnUIEventHandler& handler);
  static void AddSkipGuideListener(const OnUIEventHandler& handler);  // UI_Skip_NewbieGuide
  static void RemoveSkipGuideListener(const OnUIEventHandler& handler);
  static void AddUndoListener(const OnUIEventHandler& handler);  // UI_Game_Undo
  static void RemoveUndoListener(const OnUIEventHandler& handler);

  // Dispatches UI_Disable_GameViewButtons.
  static void DisableGameViewButtons();
  // Dispatches UI_Set_GameHitButtonInteractable with bool_param1 = isEnable.
  static void SetGameHintButtonEnable(bool isEnable);
  // Dispatches UI_Set_GameHintButtonEnable with bool_param1 = isEnable.
  static void SetGameHintButtonVisible(bool isEnable);
  // Dispatches UI_Enable_GameViewUndoButton once `delay` seconds of game time have passed.
  static void ShowGameUndoButton(float delay);
  static void DispatchUIEvent(enUIEventID eventID);
};
