#pragma once
// ThirdInnerSdk::RemoteConfig: the holder of a remote-configuration service this build does
// not use. Defaults can be filled in and the calls set their flags, but it never has a value.

#include <map>
#include <optional>
#include <string>

namespace ThirdInnerSdk {

class RemoteConfig {
public:
  void SetRemoteConfig(const std::map<std::string, std::string>& dict) { defaults = dict; }
  void AddRemoteConfig(const std::string& key, const std::string& value) { defaults[key] = value; }
  void Init() { isInited = true; }
  void FetchRemoteConfig() { isFetched = true; }
  bool HasRemoteConfig() const { return false; }
  std::optional<std::string> GetRemoteConfigValue(const std::string&) const { return std::nullopt; }

  std::map<std::string, std::string> defaults;
  bool isInited = false;
  bool isFetched = false;
};

}  // namespace ThirdInnerSdk
