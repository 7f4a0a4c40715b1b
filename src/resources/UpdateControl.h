#pragma once
// UpdateControl: the hot updater behind ResMgr. A version check compares the bundles of the
// bundle groups with the content server's "versions.txt" and queues a Download for every
// bundle whose version text differs (and then the platform's dependency manifest); an update
// runs the queue one file a frame at a time and, when everything has arrived, checks every
// file against the new dependency manifest (length and SHA-256), moves the files into the
// downloaded-content folder, rewrites the local "versions.txt" and re-reads the manifest.
// The record files ("versions.txt", "download.txt", "group.json") are written on a worker, in
// order (WriteRecordFile), so that no frame waits for the disk; an update answers only once
// its records are on disk, and a record that cannot be written fails it.
//
// A file that fails its check is deleted and fails the update; nothing of that update is
// installed, so the bundles in use stay as they were. Names from the server's lists that
// could leave the downloaded-content folder (a separator or "..") are refused.
//
// The content server is the setting "contentServerUrl". Without one there is no hot update:
// every version check answers onFailed with NO_SERVER_ERROR, an update fails the same way,
// and nothing is downloaded or written.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Owner.h"
#include "resources/BundleGroup.h"
#include "resources/Download.h"
#include "resources/ResMgr.h"
#include "resources/UpdatingInfo.h"

class UpdateControl : public IUpdateControl {
public:
  static constexpr const char* NO_SERVER_ERROR = "hot update unavailable: no content server";
  static constexpr const char* VERSION_NAME = "versions.txt";
  static constexpr const char* GROUP_NAME = "group.json";
  static constexpr const char* SERVER_SETTING = "contentServerUrl";

  using VersionAnswer = std::function<void(const VersionInfo&)>;
  using ErrorAnswer = std::function<void(const std::string&)>;
  using ProgressListener = std::function<void(const UpdatingInfo&)>;

  std::vector<BundleGroup> _groups;
  std::map<std::string, std::string> _versions;
  std::map<std::string, std::string> _serverVersions;
  std::vector<std::unique_ptr<Download>> _downloadCompletes;
  std::deque<std::unique_ptr<Download>> _waltDownloadQueue;
  std::unique_ptr<Download> _download;
  bool _isDownload = false;
  std::optional<BundleGroup> group;
  UpdatingInfo _updatingInfo;
  std::int64_t _updateSuccessLength = 0;
  std::function<void()> onUpdateSucceed;
  ErrorAnswer onUpdateFailed;
  ProgressListener onProgress;

  // Reads "download.txt" and the recorded bundle groups (ResMgr.Init).
  void LoadRecords() override;
  // Refreshes the group list from the server (the local copy when the server fails).
  void InitGroups() override;
  // Every group of type 0.
  void CheckVersion(VersionAnswer onSucceed, ErrorAnswer onFailed) override;
  // The bundles of one group (all groups when none), leaving out groups of another type than
  // 0 when onlyLocal is set.
  void CheckVersion(const std::optional<std::string>& groupName, bool onlyLocal, VersionAnswer onSucceed,
                    ErrorAnswer onFailed);
  // Refreshes the group list, then checks the group.
  void CheckGroupVersion(const std::string& groupName, bool onlyLocal, VersionAnswer onSucceed,
                         ErrorAnswer onFailed) override;
  // Answers once the new files are in place, their records on disk and the manifest re-read.
  void StartUpdateRes(std::function<void()> onSucceed, ErrorAnswer onFailed,
                      ProgressListener progress = {}) override;
  // One step of the download loop; ResMgr calls it once a frame.
  void Update() override;
  // Deletes the downloaded-content folder and forgets every list, queue and record.
  void Clear() override;

  // The content server's base URL (the setting), empty without one.
  static std::string ServerUrl();
  static std::string DownloadUrl(const std::string& file);
  // The updater installed in ResMgr, if it is this one.
  static UpdateControl* Of(ResMgr& mgr) { return dynamic_cast<UpdateControl*>(mgr.updateControl()); }

private:
  void RefreshGroups(std::function<void(const std::string& error)> done);
  void WhenGroupsReady(std::function<void()> next);
  void CompareAndQueue(const std::optional<std::string>& groupName, bool onlyLocal, VersionAnswer onSucceed,
                       ErrorAnswer onFailed);
  std::unique_ptr<Download> MakeDownload(const std::string& bundle, const std::string& version) const;
  void Complete();
  // Checks every finished file and moves it into place; the error, empty on success.
  std::string Install();
  void Finish(const std::string* error);

  engine::Owner owner_;
  bool groupsRefreshing_ = false;
  std::vector<std::function<void()>> groupWaiters_;
};
