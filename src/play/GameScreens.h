#pragma once
// Makes the game screens known to templates by their class names: "GameView", "HintButton",
// "TimesUpView", "PauseView" and "LevelCompleteView", each taking the view settings of the
// view stack ("nativeAdType", "adParent", "maskBtn", "closeBtn") beside its own node fields:
//   GameView           btnBack, btnHint, btnPause (buttons), hint (HintButton), gameBtns
//                      (node), txtTitle, txtTime (texts)
//   HintButton         btn (button), hintText, adIcon (nodes)
//   PauseView          btnCenter, btnOk, btnHome (buttons; btnHome optional)
//   LevelCompleteView  btnNext, btnReStart, btnAdContinueGame (buttons), txtLevelName (text),
//                      succeedGo, failedGo (nodes), overParticle (ParticleEmitter),
//                      redPackageBtn (RedPackageButton), goldInfo (GoldInfoUI, optional:
//                      the coin counter), coinFlyStart (node, optional: where the finish
//                      coins set off)
// Also registers the components the screen templates carry from other modules (the red
// packet button, the entry-animation hint hook, the menu widgets: the coin counter, the fly
// panels and the guide hand of the play scene).

void RegisterGameScreens();
