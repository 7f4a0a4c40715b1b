#pragma once
// GameUIHooks: connects the UI framework's hooks to the game's modules, once at launch.
//   AnimateView's sound player       -> AudioManager (the fly-in / fly-out sounds by name)
//   UIManager's button audio         -> a ButtonAudio on every button without ButtonAudioIgnore
//   UIManager's layer refresh        -> the auto layers (sub-canvases, particle layers)
//   BackKeyListener                  -> tips looked through, battle screens popped,
//                                       SceneMgr::IsGame, the exit confirmation dialog
//   the view stack's tips            -> TipsManager, its texts through LangProxy
//   the no-connection dialog's sound -> AudioManager ("unlock")
//   the player data's reports        -> Data_Player*_Changed events on the UI event bus and
//                                       tips (InstallProgressReports, also on its own for tests)

class GameUIHooks {
public:
  static void Install();
  static void InstallProgressReports();
};
