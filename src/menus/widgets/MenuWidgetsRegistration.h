#pragma once
// Makes the shared menu widgets known to templates: "CommonAnimation", "GuideHand",
// "PlayerInfoUI", "GoldInfoUI" and "FlyPanelController". The play screens and the menus both
// call it (registering twice is harmless).

void RegisterMenuWidgets();
