#pragma once
// AdManager: the ad network behind AdTool, with one placement class per ad format.
//
// This build has no ad network SDK (the native ad bridge is not built).
// Init logs "Mopub init: Start" and then that the SDK is unavailable; isInited stays false.
// Every Load logs and loads nothing, so every IsAvaiable answers false and AdTool never has
// an ad to show.

#include <string>

class AdManager {
public:
  static void Init();
  static bool isInited;

  class Interstitial {
  public:
    static void Load(const std::string& key, const std::string& source);
    static bool IsAvaiable(const std::string& key);
  };

  class Reward {
  public:
    static void Load(const std::string& source);
    static bool IsAvaiable();
  };

  class Banner {
  public:
    static void Load(const std::string& source);
    static bool IsAvaiable();
  };
};
