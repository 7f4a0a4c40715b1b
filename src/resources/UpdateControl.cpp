/*
 * Finds out which bundles differ from the content server, downloads them and installs them as one
 * update. A check fills _versions, _serverVersions and _groups, and CompareAndQueue() turns them
 * into the download queue. StartUpdateRes() then arms the loop, Update() moves one download at a
 * time from the queue to the finished list, and Complete() installs and records the result.
 * Finish() gives the answer of a started update. A check has to come before the update, because
 * StartUpdateRes() uses the queue as it finds it.
 */
#include "resources/UpdateControl.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Http.h"
#include "platform/io/JsonRead.h"
#include "platform/io/Settings.h"
#include "resources/Assets.h"
#include "resources/BundleArchive.h"
#include "resources/BundleGroups.h"
#include "resources/Bundles.h"
#include "resources/DependencyManifest.h"
#include "resources/RecordLines.h"
#include "resources/Utility.h"
#include "resources/Versions.h"
#include "util/GameUtil.h"

namespace fs = std::filesystem;

namespace {

// Answers at once, before the calling method returns; the callback may be empty.
void NoServer(const std::function<void(const std::string&)>& onFailed, const std::string& what) {
  engine::Log::Warning("UpdateControl: " + what + ": " + UpdateControl::NO_SERVER_ERROR);
  if (onFailed) onFailed(UpdateControl::NO_SERVER_ERROR);
}

// A transport error takes precedence over the status, which is used when the server did answer, as
// in "<url>: HTTP 404".
std::string ResponseError(const engine::HttpResponse& response, const std::string& url) {
  if (!response.error.empty()) return url + ": " + response.error;
  return url + ": HTTP " + std::to_string(response.status);
}

// A name from a server list that names a file of the downloaded-content folder.
bool AcceptName(const std::string& name, const std::string& list) {
  if (Utility::IsSafeName(name)) return true;
  engine::Log::Warning("UpdateControl: refused the name \"" + name + "\" in " + list +
                       ": it would leave the downloaded-content folder");
  return false;
}

// Refused names are dropped one by one, so a bad line does not spoil the rest of the list.
std::map<std::string, std::string> ReadVersions(const std::string& text, const std::string& list) {
  std::map<std::string, std::string> versions;
  for (auto& [name, version] : ReadRecordLines(text, ':'))
    if (AcceptName(name, list)) versions[name] = version;
  return versions;
}

// A text from a file of the package, or fetched when the package is an URL.
void ReadPackageText(const std::string& location, engine::OwnerHandle owner,
                     std::function<void(std::optional<std::string> text, const std::string& error)> done) {
  // The web branch answers later from the HTTP callback, while the file branch calls done before
  // this function returns. Callers must work with both orders.
  if (Utility::IsWebPath(location)) {
    engine::Http::Send(engine::HttpRequest::Get(location), std::move(owner),
                       [location, done](const engine::HttpResponse& response) {
                         if (response.ok())
                           done(response.body, "");
                         else
                           done(std::nullopt, ResponseError(response, location));
                       });
    return;
  }
  std::string error;
  auto text = engine::ReadFile(location, &error);
  done(std::move(text), text ? "" : location + ": " + error);
}

// Text that is not JSON and JSON of the wrong shape both end as nullopt, with the parser's message
// in error.
std::optional<std::vector<BundleGroup>> ParseGroups(const std::string& text, std::string* error) {
  try {
    return engine::ParseJson(text).get<std::vector<BundleGroup>>();
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = std::string("not a list of bundle groups: ") + e.what();
    return std::nullopt;
  }
}

// The error code overload keeps a failed removal from throwing; a file that is already gone is no
// error.
void RemoveFile(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace

std::string UpdateControl::ServerUrl() { return engine::Settings::GetString(SERVER_SETTING); }

std::string UpdateControl::DownloadUrl(const std::string& file) {
  return Utility::GetDownloadURL(file, ServerUrl());
}

void UpdateControl::LoadRecords() {
  Versions::Load();
  BundleGroups::Load();
}

void UpdateControl::InitGroups() {
  if (ServerUrl().empty()) return;
  RefreshGroups({});
}

// Sets groupsRefreshing_ until the answer has been handled, so that version checks started
// meanwhile wait for the new list. A server failure is passed to done only when there is no local
// copy to fall back on.
void UpdateControl::RefreshGroups(std::function<void(const std::string& error)> done) {
  groupsRefreshing_ = true;
  const std::string url = DownloadUrl(GROUP_NAME);
  engine::Http::Send(engine::HttpRequest::Get(url), owner_.Handle(), [this, url, done](const engine::HttpResponse& response) {
    const std::string local = Utility::updatePath() + GROUP_NAME;
    std::error_code ec;
    const bool hasLocal = fs::is_regular_file(local, ec);
    std::string error;
    std::optional<std::vector<BundleGroup>> groups;
    if (response.ok()) {
      groups = ParseGroups(response.body, &error);
      if (!groups) error = url + ": " + error;
    } else {
      error = ResponseError(response, url);
    }
    if (groups) {
      // The list is kept exactly as received, for later runs without a server. A failed write is
      // only logged, because the parsed list in memory is used either way.
      WriteRecordFile(local, response.body, owner_.Handle(), [](const engine::IoResult& written) {
        if (!written) engine::Log::Warning("UpdateControl: cannot keep the group list: " + written.error);
      });
      _groups = std::move(*groups);
    } else if (hasLocal) {
      engine::Log::Warning("UpdateControl: group list from the server failed (" + error + "), the local copy is used");
      std::string readError;
      auto text = engine::ReadFile(local, &readError);
      std::string parseError;
      auto localGroups = text ? ParseGroups(*text, &parseError) : std::nullopt;
      if (localGroups)
        _groups = std::move(*localGroups);
      else
        engine::Log::Warning("UpdateControl: the local group list cannot be read: " + readError + parseError);
    }
    // The flag drops before the waiters run, and the list is moved out first, so a waiter that
    // calls WhenGroupsReady() runs directly and cannot change the vector being walked.
    groupsRefreshing_ = false;
    auto waiters = std::move(groupWaiters_);
    groupWaiters_.clear();
    for (auto& next : waiters) next();
    if (done) done(groups || hasLocal ? std::string() : error);
  });
}

// Runs next immediately when no refresh is under way, otherwise after the refresh ends, whether it
// succeeded or not.
void UpdateControl::WhenGroupsReady(std::function<void()> next) {
  if (groupsRefreshing_)
    groupWaiters_.push_back(std::move(next));
  else
    next();
}

void UpdateControl::CheckVersion(VersionAnswer onSucceed, ErrorAnswer onFailed) {
  CheckVersion(std::nullopt, true, std::move(onSucceed), std::move(onFailed));
}

void UpdateControl::CheckGroupVersion(const std::string& groupName, bool onlyLocal, VersionAnswer onSucceed,
                                      ErrorAnswer onFailed) {
  if (ServerUrl().empty()) return NoServer(onFailed, "version check of group " + groupName);
  // The refresh comes first so that a group newly added on the server can be found by name.
  RefreshGroups([this, groupName, onlyLocal, onSucceed, onFailed](const std::string& error) {
    if (!error.empty()) {
      if (onFailed) onFailed(error);
      return;
    }
    CheckVersion(groupName, onlyLocal, onSucceed, onFailed);
  });
}

// Works in a fixed order: local versions, server versions, group list, comparison. Each step
// starts the next from its callback, and a failure on the way answers onFailed and stops the
// chain.
void UpdateControl::CheckVersion(const std::optional<std::string>& groupName, bool onlyLocal,
                                 VersionAnswer onSucceed, ErrorAnswer onFailed) {
  if (ServerUrl().empty()) return NoServer(onFailed, groupName ? "version check of group " + *groupName : "version check");
  auto fail = [onFailed](const std::string& error) {
    if (onFailed) onFailed(error);
  };
  auto fetchServer = [this, groupName, onlyLocal, onSucceed, fail] {
    const std::string url = DownloadUrl(VERSION_NAME);
    engine::Http::Send(engine::HttpRequest::Get(url), owner_.Handle(),
                       [this, url, groupName, onlyLocal, onSucceed, fail](const engine::HttpResponse& response) {
                         if (!response.ok()) return fail(ResponseError(response, url));
                         _serverVersions = ReadVersions(response.body, "the server's " + std::string(VERSION_NAME));
                         // InitGroups() may still be fetching the group list when the versions
                         // arrive; comparing now would use an old or empty list.
                         WhenGroupsReady([this, groupName, onlyLocal, onSucceed, fail] {
                           CompareAndQueue(groupName, onlyLocal, onSucceed, fail);
                         });
                       });
  };

  // The local versions: the downloaded-content folder's copy, made from the package's.
  const std::string local = Utility::updatePath() + VERSION_NAME;
  std::error_code ec;
  // Once the local copy exists it is the record of what is installed, and the package's list is no
  // longer read.
  if (fs::is_regular_file(local, ec)) {
    std::string error;
    auto text = engine::ReadFile(local, &error);
    if (!text) return fail(local + ": " + error);
    _versions = ReadVersions(*text, local);
    return fetchServer();
  }
  ReadPackageText(Utility::GetWebUrlFromDataPath(VERSION_NAME), owner_.Handle(),
                  [this, local, fail, fetchServer](std::optional<std::string> text, const std::string& error) {
                    if (!text) return fail(error);
                    // Parsed before the text is moved into the write below. The server is asked
                    // only after the copy is on disk, so a check never goes on without a local
                    // record.
                    _versions = ReadVersions(*text, local);
                    WriteRecordFile(local, std::move(*text), owner_.Handle(),
                                    [local, fail, fetchServer](const engine::IoResult& written) {
                                      if (!written) return fail("cannot write " + local + ": " + written.error);
                                      fetchServer();
                                    });
                  });
}

// The bundle name serves as the download's path, the key that Install() and Complete() look it up
// by; savePath is the real file location.
std::unique_ptr<Download> UpdateControl::MakeDownload(const std::string& bundle, const std::string& version) const {
  auto download = std::make_unique<Download>();
  download->url = DownloadUrl(bundle);
  download->path = bundle;
  download->version = version;
  download->savePath = Utility::updatePath() + bundle;
  return download;
}

void UpdateControl::CompareAndQueue(const std::optional<std::string>& groupName, bool onlyLocal,
                                    VersionAnswer onSucceed, ErrorAnswer onFailed) {
  // Each comparison starts from an empty queue, so entries left from an earlier check do not pile
  // up.
  _waltDownloadQueue.clear();
  group.reset();
  const std::string platform = Utility::GetPlatform();
  // Without a group name there is nothing to miss, so the search counts as successful even when
  // the list is empty.
  bool found = !groupName;
  std::set<std::string> queued;
  for (const BundleGroup& candidate : _groups) {
    if (groupName && candidate.groupName != *groupName) continue;
    // Set before the type filter: a known group that onlyLocal leaves out gives an empty update,
    // not an unknown group error.
    found = true;
    if (onlyLocal && candidate.groupType != 0) continue;
    group = candidate;
    // A bundle shared by several groups is queued once, thanks to the queued set.
    for (const std::string& bundle : candidate.bundles) {
      // The dependency manifest comes only together with another bundle.
      if (bundle == platform || queued.count(bundle) || !AcceptName(bundle, "the group " + candidate.groupName))
        continue;
      auto server = _serverVersions.find(bundle);
      // A bundle that the server's version list does not name is left alone, since there is no
      // version to compare or record.
      if (server == _serverVersions.end()) continue;
      auto mine = _versions.find(bundle);
      // Versions are compared as text, not by order. With "3" here and "4" on the server the
      // bundle is queued, and so it is with "4" here and "3" there; a bundle without a local
      // version is queued too.
      if (mine != _versions.end() && mine->second == server->second) continue;
      _waltDownloadQueue.push_back(MakeDownload(bundle, server->second));
      queued.insert(bundle);
    }
  }
  if (!found) {
    // Starting a level of a group nobody knows would find no pictures.
    if (onFailed) onFailed("no bundle group named \"" + *groupName + "\" in the group list");
    return;
  }
  // The manifest goes last and has an empty version, which keeps it out of _versions later. Two
  // changed bundles therefore give an updateCount of 3, while no changed bundle gives 0 and no
  // manifest download.
  if (!_waltDownloadQueue.empty()) _waltDownloadQueue.push_back(MakeDownload(platform, ""));

  VersionInfo info;
  info.updateCount = static_cast<int>(_waltDownloadQueue.size());
  for (const auto& download : _waltDownloadQueue) info.totalUpdateLength += download->maxlen > 0 ? download->maxlen : 0;
  if (info.IsUpdate()) {
    _updatingInfo = UpdatingInfo{};
    _updatingInfo.Fill(info);
  }
  if (onSucceed) onSucceed(info);
}

// Only prepares the state; the transfers happen in later Update() calls. With an empty queue the
// next Update() goes straight to Complete(), which reports success with nothing to update.
void UpdateControl::StartUpdateRes(std::function<void()> onSucceed, ErrorAnswer onFailed, ProgressListener progress) {
  if (ServerUrl().empty()) return NoServer(onFailed, "update");
  onUpdateSucceed = std::move(onSucceed);
  onUpdateFailed = std::move(onFailed);
  onProgress = std::move(progress);
  _downloadCompletes.clear();
  _updateSuccessLength = 0;
  _updatingInfo.Clear();
  _isDownload = true;
}

// Does nothing unless an update is running. Otherwise it starts the next download if none is
// active, advances the active one, and either reports progress or completes the update.
void UpdateControl::Update() {
  if (!_isDownload) return;
  if (!_download && !_waltDownloadQueue.empty()) {
    _download = std::move(_waltDownloadQueue.front());
    _waltDownloadQueue.pop_front();
    _download->Start();
  }
  if (_download) {
    Download& running = *_download;
    // Remembered so that the log gets a line on a state change or at the end, not on each frame.
    const Download::State before = running.state;
    running.Update();
    if (!running.error.empty()) {
      const std::string error =
          GameUtil::Format("download fail , url: {0}, error: {1}", running.url, running.error);
      // Stays first in the queue: its partial file and recorded version wait for the next try.
      _waltDownloadQueue.push_front(std::move(_download));
      // Cleared before Finish(), because the failure callback may call StartUpdateRes() again and
      // its new flag must survive.
      _isDownload = false;
      Finish(&error);
      return;
    }
    _updatingInfo.SetCurrentSuccessLength(running.len);
    _updatingInfo.SetCurrentTotalLength(running.maxlen > 0 ? running.maxlen : 0);
    _updatingInfo.SetCurrentProgress(running.progress);
    if (running.state != before || running.isDone)
      engine::Log::Info(GameUtil::Format("{0} , {1} , {2}", running.url, Download::StateName(running.state),
                                         running.isDone));
    if (running.isDone) {
      // Sums the finished files: after files of 100 and 50 bytes it holds 150. The move below
      // empties _download, which lets the next call take another file from the queue.
      _updateSuccessLength += running.len;
      _downloadCompletes.push_back(std::move(_download));
    }
  }
  _updatingInfo.SetTotalUpdateSuccessLength(_updateSuccessLength);
  _updatingInfo.SetTotalUpdateSuccessCount(static_cast<int>(_downloadCompletes.size()));
  // Progress is reported while work remains; the frame that finishes the last file goes on to
  // Complete() instead.
  if (_download || !_waltDownloadQueue.empty()) {
    if (onProgress) onProgress(_updatingInfo);
    return;
  }
  _isDownload = false;
  Complete();
}

// Works in two passes: all finished files are checked in their temporary places first, and only
// then are they moved. A refusal in the first pass therefore leaves the installed files untouched.
std::string UpdateControl::Install() {
  const std::string platform = Utility::GetPlatform();
  const Download* manifestDownload = nullptr;
  for (const auto& download : _downloadCompletes)
    if (download->path == platform) manifestDownload = download.get();

  // Files are checked against the dependency manifest they arrive with (else the one in use).
  std::optional<DependencyManifest> arrived;
  if (manifestDownload) {
    std::string error;
    // The new manifest is read from its temporary file, since it must judge the other files before
    // it is installed itself.
    auto archive = BundleArchive::OpenFile(manifestDownload->TempPath(), &error);
    std::optional<std::string> json = archive ? archive->Read(DependencyManifest::EntryName, &error) : std::nullopt;
    if (json) arrived = DependencyManifest::Parse(*json);
    if (!arrived) {
      RemoveFile(manifestDownload->TempPath());
      return "the downloaded dependency manifest " + platform + " cannot be read" + (error.empty() ? "" : ": " + error);
    }
  }
  // Points into arrived or at the manifest in use, and is null when neither exists; the loop below
  // allows for that.
  const DependencyManifest* manifest = arrived ? &*arrived : Bundles::manifest();

  for (const auto& download : _downloadCompletes) {
    if (download.get() == manifestDownload) continue;
    const BundleInfo* info = manifest ? manifest->Find(download->path) : nullptr;
    std::string refusal;
    // A negative size or an empty SHA-256 in the manifest turns that check off. With a listed size
    // of 1000, a download of 990 bytes is refused before its hash is looked at.
    if (!info) {
      engine::Log::Warning("UpdateControl: " + download->path +
                           " is not in the dependency manifest; only its length was checked");
    } else if (info->size >= 0 && info->size != download->len) {
      refusal = std::to_string(download->len) + " bytes instead of " + std::to_string(info->size);
    } else if (!info->sha256.empty() && info->sha256 != download->sha256) {
      refusal = "SHA-256 " + download->sha256 + " instead of " + info->sha256;
    }
    if (!refusal.empty()) {
      // The next try fetches it again from the start.
      RemoveFile(download->TempPath());
      Versions::Remove(download->savePath);  // saved by Complete before it answers
      return "bundle " + download->path + " refused (" + refusal + "); nothing of this update is installed";
    }
  }

  // Bundles first, the dependency manifest last, so a new manifest never meets old bundles.
  auto install = [](const Download& download) -> std::string {
    std::error_code ec;
    // The rename replaces an older file of the same name.
    fs::rename(download.TempPath(), download.savePath, ec);
    if (ec) return "cannot install " + download.savePath + ": " + ec.message();
    return "";
  };
  for (const auto& download : _downloadCompletes)
    if (download.get() != manifestDownload)
      if (std::string error = install(*download); !error.empty()) return error;
  if (manifestDownload)
    if (std::string error = install(*manifestDownload); !error.empty()) return error;
  return "";
}

// Installs first and records afterwards, so the records do not claim files that were refused. The
// final answer is given from the callback of the last write, or after the manifest has been read
// again.
void UpdateControl::Complete() {
  if (!_downloadCompletes.empty()) {
    if (std::string error = Install(); !error.empty()) {
      // The group must not be recorded as updated when its files were not installed.
      group.reset();
      // A refused file was forgotten in the record of downloads; the answer waits for it.
      Versions::Save(owner_.Handle(), [this, error](const engine::IoResult& saved) {
        if (!saved) engine::Log::Warning("UpdateControl: cannot record the download: " + saved.error);
        Finish(&error);
      });
      return;
    }
  }
  if (group) {
    BundleGroups::Set(group->groupName, *group);
    group.reset();
  }
  // The version map changes only after the install succeeded. The manifest's empty version is
  // skipped, so it gets no line in the version file.
  for (const auto& download : _downloadCompletes) {
    if (!download->isDone) break;
    if (!download->version.empty()) _versions[download->path] = download->version;
  }

  // The records are written on a worker, in order; the update answers once the last is on
  // disk, with the first failure if any.
  auto failure = std::make_shared<std::string>();
  auto noteFailure = [failure](std::string what) {
    return [failure, what = std::move(what)](const engine::IoResult& saved) {
      if (!saved && failure->empty()) *failure = what + saved.error;
    };
  };
  Versions::Save(owner_.Handle(), noteFailure("cannot record the downloads: "));
  const bool installed = !_downloadCompletes.empty();
  auto recorded = [this, failure, installed] {
    if (!failure->empty()) return Finish(failure.get());
    if (!installed) {
      engine::Log::Info("nothing to update.");
      return Finish(nullptr);
    }
    const int count = static_cast<int>(_downloadCompletes.size());
    // Initialize() is given no owner handle, so its callbacks test this one before touching the
    // updater, which may be gone by then.
    engine::OwnerHandle alive = owner_.Handle();
    Assets::Initialize(
        [this, alive, count] {
          if (!alive.IsAlive()) return;
          engine::Log::Info(GameUtil::Format("{0} files has update.", count));
          Finish(nullptr);
        },
        [this, alive](const std::string& error) {
          if (alive.IsAlive()) Finish(&error);
        });
  };
  // With nothing installed the version file needs no rewrite, which makes the group record the
  // last write and the one that must trigger the answer.
  if (!installed) {
    BundleGroups::Save(owner_.Handle(), [noteGroups = noteFailure("cannot record the groups: "),
                                         recorded](const engine::IoResult& saved) {
      noteGroups(saved);
      recorded();
    });
    return;
  }
  BundleGroups::Save(owner_.Handle(), noteFailure("cannot record the groups: "));
  std::string text;
  // Writes the same "name:version" lines that ReadVersions() reads back, for example "hero:4".
  for (const auto& [bundle, version] : _versions) text += GameUtil::Format("{0}:{1}", bundle, version) + "\n";
  const std::string local = Utility::updatePath() + VERSION_NAME;
  WriteRecordFile(local, std::move(text), owner_.Handle(),
                  [noteVersions = noteFailure("cannot write " + local + ": "), recorded](const engine::IoResult& written) {
                    // The failure is noted before recorded() runs, otherwise an error in this last
                    // write would be answered as success.
                    noteVersions(written);
                    recorded();
                  });
}

// Null means success. The callbacks are moved out and the members emptied before either is called,
// so a callback can start a new update without having its own callbacks wiped afterwards.
void UpdateControl::Finish(const std::string* error) {
  auto succeeded = std::move(onUpdateSucceed);
  auto failed = std::move(onUpdateFailed);
  onUpdateSucceed = nullptr;
  onUpdateFailed = nullptr;
  onProgress = nullptr;
  _downloadCompletes.clear();
  if (!error) {
    if (succeeded) succeeded();
    return;
  }
  engine::Log::Warning("UpdateControl: update failed: " + *error);
  if (failed) failed(*error);
}

// With _isDownload off, Update() stays idle until the next StartUpdateRes(). As the local version
// file goes with the folder, the next check takes its versions from the package again, and the
// empty group list gives no updates until it is refreshed.
void UpdateControl::Clear() {
  std::error_code ec;
  fs::remove_all(Utility::updatePath(), ec);
  _waltDownloadQueue.clear();
  _download.reset();
  _downloadCompletes.clear();
  _groups.clear();
  _versions.clear();
  _serverVersions.clear();
  _isDownload = false;
  group.reset();
  Versions::Clear();
  BundleGroups::Clear();
  RemoveFile(Versions::FilePath());
  RemoveFile(BundleGroups::FilePath());
}
