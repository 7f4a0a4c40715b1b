#pragma once
// AnalyticsTool: where the game builds its analytics records. Callers either take the shared
// map (GetTempDic, cleared on every call), fill it and pass it straight to EventBuild, or
// hand over a flat list of name, value texts. Values travel on as text
// (AnalyticsValue::ToText) to ThirdSDK, which fans the record out to every service. Main
// thread only; one record at a time.

#include <map>
#include <string>
#include <vector>

#include "analytics/AnalyticsValue.h"
#include "util/Singleton.h"

class AnalyticsTool : public Singleton<AnalyticsTool> {
public:
  using Dictionary = std::map<std::string, AnalyticsValue>;

  // The shared map, emptied.
  Dictionary& GetTempDic();

  // Sends a copy of the parameters with every value as text; no map sends an empty one.
  void EventBuild(const std::string& eventType, const Dictionary* eventParameter);
  // name, value, name, value ...; a list of odd length drops the record.
  void EventBuild(const std::string& eventType, const std::vector<std::string>& eventParams);
  // A record without parameters.
  void EventBuild(const std::string& eventType);

private:
  Dictionary tempDictionary;
};
