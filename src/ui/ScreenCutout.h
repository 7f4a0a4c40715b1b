#pragma once
// Notch (display cut-out) detection and the heights of the bands it takes, in canvas units of
// the 1080 x 1920 reference screen.

class ScreenCutout {
public:
  // True for the notched phone sizes 1125 x 2436, 828 x 1792 and 1242 x 2688, and otherwise
  // when the device's safe area is not as tall as the screen.
  static bool IsCutoutScreen();
  static float GetTopHeight() { return 90; }
  static float GetBottomHeight() { return 102; }
};
