/*
 * Wraps the shared HUIEventManager in static calls and keeps no state of its own. The named add
 * and remove pairs fix the event id and go through the two general listener methods. Outgoing
 * events either carry only an id or, through DispatchFlag, a parameter record with one boolean.
 */
#include "ui/HUIEventHelper.h"

#include "platform/core/Timer.h"

namespace {

HUIEventManager& Bus() { return HUIEventManager::Instance(); }

// Starts from a fresh record, so no values from an earlier dispatch reach the listeners along with
// the flag.
void DispatchFlag(enUIEventID eventID, bool value) {
  stUIEventParams par;
  par.bool_param1 = value;
  Bus().DispatchUIEvent(eventID, par);
}

}  // namespace

void HUIEventHelper::AddUIEventListener(enUIEventID eventID, const OnUIEventHandler& handler) {
  Bus().AddUIEventListener(eventID, handler);
}
// Pass the same delegate that was added, since the chain is searched for that handler.
void HUIEventHelper::RemoveUIEventListener(enUIEventID eventID, const OnUIEventHandler& handler) {
  Bus().RemoveUIEventListener(eventID, handler);
}

void HUIEventHelper::AddHintListener(const OnUIEventHandler& handler) {
  AddUIEventListener(enUIEventID::UI_Game_Hint, handler);
}
void HUIEventHelper::RemoveHintListener(const OnUIEventHandler& handler) {
  RemoveUIEventListener(enUIEventID::UI_Game_Hint, handler);
}
void HUIEventHelper::AddResetListener(const OnUIEventHandler& handler) {
  AddUIEventListener(enUIEventID::UI_Game_Reset, handler);
}
void HUIEventHelper::RemoveResetListener(const OnUIEventHandler& handler) {
  RemoveUIEventListener(enUIEventID::UI_Game_Reset, handler);
}
void HUIEventHelper::AddSkipGuideListener(const OnUIEventHandler& handler) {
  AddUIEventListener(enUIEventID::UI_Skip_NewbieGuide, handler);
}
void HUIEventHelper::RemoveSkipGuideListener(const OnUIEventHandler& handler) {
  RemoveUIEventListener(enUIEventID::UI_Skip_NewbieGuide, handler);
}
void HUIEventHelper::AddUndoListener(const OnUIEventHandler& handler) {
  AddUIEventListener(enUIEventID::UI_Game_Undo, handler);
}
void HUIEventHelper::RemoveUndoListener(const OnUIEventHandler& handler) {
  RemoveUIEventListener(enUIEventID::UI_Game_Undo, handler);
}

// Sent by id alone, so the parameter record the listeners see may be left over from an earlier
// event and must not be relied on.
void HUIEventHelper::DisableGameViewButtons() { DispatchUIEvent(enUIEventID::UI_Disable_GameViewButtons); }

void HUIEventHelper::SetGameHintButtonEnable(bool isEnable) {
  DispatchFlag(enUIEventID::UI_Set_GameHitButtonInteractable, isEnable);
}

// The event id says Enable but this one drives visibility; whether the button can be pressed goes
// through UI_Set_GameHitButtonInteractable.
void HUIEventHelper::SetGameHintButtonVisible(bool isEnable) {
  DispatchFlag(enUIEventID::UI_Set_GameHintButtonEnable, isEnable);
}

// The timer callback captures nothing and looks up the bus when it fires, so the listeners
// registered at that moment are the ones called, not those present when the delay began.
void HUIEventHelper::ShowGameUndoButton(float delay) {
  engine::Timer::Register(delay, [] { DispatchUIEvent(enUIEventID::UI_Enable_GameViewUndoButton); });
}

void HUIEventHelper::DispatchUIEvent(enUIEventID eventID) { Bus().DispatchUIEvent(eventID); }
