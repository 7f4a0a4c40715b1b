/*
 * Attaches the player bar and adds it to the view's animations only if one was made.
 */
#include "menus/CurrencyBar.h"

#include "menus/widgets/PlayerInfoUI.h"

PlayerInfoUI* AttachCurrencyBar(AnimateView& view, engine::Node* anchor) {
  PlayerInfoUI* bar = PlayerInfoUI::Attach(anchor);
  if (bar) view.AddAnim(*bar, bar->Handle());
  return bar;
}
