#pragma once
// A development-time comparison of local files with the manifest. The game never checks:
// IsCheckBundle and Check always answer false.

#include <string>

class ResMgr;

class AssetCheck {
public:
  static void Init(ResMgr* resMgr) { mgr_ = resMgr; }
  static bool IsCheckBundle() { return false; }
  static bool Check(const std::string& path) {
    (void)path;
    return false;
  }

private:
  static inline ResMgr* mgr_ = nullptr;
};
