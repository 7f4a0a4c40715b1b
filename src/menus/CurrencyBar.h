#pragma once
// The currency bar of a menu screen: PlayerInfoUI made at the view's "PlayerInfoAnchor"
// and joined to the view's enter and exit animation. None without an anchor or a bar.

#include "platform/scene/Node.h"
#include "ui/AnimateView.h"

class PlayerInfoUI;

PlayerInfoUI* AttachCurrencyBar(AnimateView& view, engine::Node* anchor);
