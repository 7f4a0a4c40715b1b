#pragma once
// UpdateControl: the hot updater behind ResMgr (version checks against the content server
// and downloads of changed bundles).
//
// Unavailable form: this build has no content server. Every version check answers onFailed
// with NO_SERVER_ERROR and an update, should one be started, fails the same way; nothing is
// downloaded and no record is written, so the game goes on with the bundles it ships with.
// Clear has nothing to delete.

#include <functional>
#include <string>

#include "resources/ResMgr.h"

class UpdateControl : public IUpdateControl {
public:
  static constexpr const char* NO_SERVER_ERROR = "hot update unavailable: no content server";

  void LoadRecords() override {}
  void InitGroups() override {}
  void CheckVersion(std::function<void(const VersionInfo&)> onSucceed,
                    std::function<void(const std::string&)> onFailed) override;
  void CheckGroupVersion(const std::string& groupName, bool onlyLocal,
                         std::function<void(const VersionInfo&)> onSucceed,
                         std::function<void(const std::string&)> onFailed) override;
  void StartUpdateRes(std::function<void()> onSucceed, std::function<void(const std::string&)> onFailed) override;
  void Update() override {}
  void Clear() override {}
};
