#pragma once
// Registers what the red packet screens and their button bring to the game: the component
// types of their templates with their fields, the state-dump section "cash" and the
// automation commands "cash.show", "cash.form" and "cash.ticker" (util/Automation.h). Call
// it once after the host is set up, before the first scene loads.
//
// Section "cash": the offer state (working, login, isStageStarted, triggerIndex,
// currentStageFoundSpotCount, shownRedPacketOnSpotItem, the button's shown, animating and
// text), "screen" (the texts of the amount won, the wallet or the review notice while one
// shows) and the wallet (totalCash, curRewardCash, redrawCash, status, hasUnopenReward,
// hasFreeRedPack). The token and the withdrawal details are never in it.

void RegisterCash();
