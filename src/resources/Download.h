#pragma once
// Download: one file of an update, fetched so that an interruption costs nothing already
// received. A HEAD request gives the length; the body then comes with a ranged GET into a
// staged copy of the file ("downloading/<name>" beside the save path), continuing a partial
// copy when "download.txt" (Versions) records the same version for the save path, from 0
// otherwise; the staged copy is prepared and a changed record written off the main thread
// before the body is asked for. Once the body is in, the staged copy is hashed (SHA-256) on a
// worker.
// A download whose server gives no length is fetched whole. The updater checks length and
// hash against the dependency manifest before it moves the copy to the save path.
//
// Update is called once a frame; a failure leaves `error` set, the staged copy and its
// recorded version in place for the next attempt.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Owner.h"
#include "platform/io/Http.h"
#include "platform/io/HttpDownload.h"
#include "resources/FileHash.h"

class Download {
public:
  enum class State { HeadRequest = 0, BodyRequest = 1, FinishRequest = 2, Completed = 3 };
  static const char* StateName(State state);

  std::function<void(Download&)> onProgress;
  std::function<void(Download&)> completed;
  float progress = 0;
  bool isDone = false;
  std::string error;
  std::int64_t maxlen = -1;  // the length the server gave, -1 until known
  std::int64_t len = 0;      // bytes of the staged copy
  std::int64_t index = 0;    // bytes of the running response already written
  std::string url;
  std::string path;      // the bundle name
  std::string savePath;  // where the file is installed
  std::string version;   // the server's version; empty for the dependency manifest
  State state = State::HeadRequest;
  std::string sha256;  // of the staged copy, once Completed

  // The staged copy of savePath.
  std::string TempPath() const;

  void Start();
  void Update();
  void Stop();

private:
  // The staged copy ready for the body: the offset it continues from (0: made anew).
  struct Staged {
    std::int64_t start = 0;
    std::string error;
  };
  static Staged PrepareStaged(const std::string& temp, bool continuable, std::int64_t maxlen);
  void BeginBody();
  void StartBody();
  void Complete();
  void Fail(std::string message) { error = std::move(message); }

  engine::Owner owner_;
  engine::HttpRequestHandle head_;
  std::optional<engine::HttpResponse> headResponse_;
  bool bodyBegun_ = false;
  std::unique_ptr<engine::HttpDownload> request;
  bool hashing_ = false;
};
