/*
 * Copies parameters into a text map and passes it to ThirdSDK. The flat-list form borrows the
 * shared map, so calling it empties a map that a caller is still filling through GetTempDic.
 */
#include "analytics/AnalyticsTool.h"

#include "analytics/ThirdSDK.h"

AnalyticsTool::Dictionary& AnalyticsTool::GetTempDic() {
  tempDictionary.clear();
  return tempDictionary;
}

void AnalyticsTool::EventBuild(const std::string& eventType, const Dictionary* eventParameter) {
  AnalyticsParams copy;
  if (eventParameter) {
    for (const auto& [name, value] : *eventParameter) copy[name] = value.ToText();
  }
  ThirdSDK::inst().SendAnalyticsEvent(eventType, &copy);
}

void AnalyticsTool::EventBuild(const std::string& eventType, const std::vector<std::string>& eventParams) {
  if (eventParams.size() % 2 != 0) return;
  Dictionary& dic = GetTempDic();
  // A repeated name keeps its last value.
  for (std::size_t i = 0; i < eventParams.size(); i += 2) dic[eventParams[i]] = eventParams[i + 1];
  EventBuild(eventType, &dic);
}

void AnalyticsTool::EventBuild(const std::string& eventType) {
  ThirdSDK::inst().SendAnalyticsEvent(eventType, nullptr);
}
