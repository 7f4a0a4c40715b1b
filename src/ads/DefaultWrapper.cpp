#include "ads/DefaultWrapper.h"

#include <nlohmann/json.hpp>

#include "ads/MopubWrapper.h"

void DefaultWrapper::LoadRewardVideo(const std::string& key) {
  isRewardLoaded = true;
  MopubWrapper::inst().OnRewardAdLoad(nlohmann::json{{"unitId", key}}.dump());
}

void DefaultWrapper::ShowRewardVideo(const std::string& key) {
  // Cleared first: the close's effects may ask for the next video straight away.
  isRewardLoaded = false;
  MopubWrapper::inst().OnRewardAdClose(nlohmann::json{{"unitId", key}, {"isRewarded", "true"}}.dump());
}
