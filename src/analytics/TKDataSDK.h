#pragma once
// TalkingData analytics through our analytics client. Every record of the game is tracked
// here, with event id = label = the record name; ad records carry the kind of ad in their
// name (GetAdType). The session follows the app: started at Init and on every resume, ended
// on every pause.

#include <string>

#include "analytics/AnalyticsParams.h"

class TKDataSDK {
public:
  static constexpr const char* kService = "TalkingData";
  static constexpr const char* kChannel = "guoneibao";

  void Init();
  void SendAnalyticsEvent(const std::string& eventName, const AnalyticsParams* dicParam);
  void OnPause();
  void OnResume();

  // The suffix naming the kind of ad of a placement id: "INT_NORMAL", "REWARD",
  // "NATIVE_BANNER", "NATIVE_BIGCARD", "BANNER", else (the empty full-screen native key
  // included) "NONE".
  static std::string GetAdType(const std::string& adUnit);
};
