#include "resources/UpdateControl.h"

#include "platform/core/Log.h"

namespace {

void Fail(const std::function<void(const std::string&)>& onFailed, const std::string& what) {
  engine::Log::Warning("UpdateControl: " + what + ": " + UpdateControl::NO_SERVER_ERROR);
  if (onFailed) onFailed(UpdateControl::NO_SERVER_ERROR);
}

}  // namespace

void UpdateControl::CheckVersion(std::function<void(const VersionInfo&)>,
                                 std::function<void(const std::string&)> onFailed) {
  Fail(onFailed, "version check");
}

void UpdateControl::CheckGroupVersion(const std::string& groupName, bool,
                                      std::function<void(const VersionInfo&)>,
                                      std::function<void(const std::string&)> onFailed) {
  Fail(onFailed, "version check of group " + groupName);
}

void UpdateControl::StartUpdateRes(std::function<void()>, std::function<void(const std::string&)> onFailed) {
  Fail(onFailed, "update");
}
