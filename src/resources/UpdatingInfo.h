#pragma once
// UpdatingInfo: the progress of a running update, handed to the progress listener each
// frame: files and bytes queued and finished, and the running download's bytes.

#include <cstdint>

#include "resources/ResMgr.h"

class UpdatingInfo {
public:
  int TotalUpdateCount() const { return totalUpdateCount_; }
  void SetTotalUpdateCount(int value) { totalUpdateCount_ = value; }
  int TotalUpdateSuccessCount() const { return totalUpdateSuccessCount_; }
  void SetTotalUpdateSuccessCount(int value) { totalUpdateSuccessCount_ = value; }
  std::int64_t TotalUpdateLength() const { return totalUpdateLength_; }
  void SetTotalUpdateLength(std::int64_t value) { totalUpdateLength_ = value; }
  std::int64_t TotalUpdateSuccessLength() const { return totalUpdateSuccessLength_; }
  void SetTotalUpdateSuccessLength(std::int64_t value) { totalUpdateSuccessLength_ = value; }
  // Declared for the progress text; nothing measures it.
  float NetworkSpeed() const { return networkSpeed_; }
  void SetNetworkSpeed(float value) { networkSpeed_ = value; }
  std::int64_t CurrentSuccessLength() const { return currentSuccessLength_; }
  void SetCurrentSuccessLength(std::int64_t value) { currentSuccessLength_ = value; }
  std::int64_t CurrentTotalLength() const { return currentTotalLength_; }
  void SetCurrentTotalLength(std::int64_t value) { currentTotalLength_ = value; }
  float CurrentProgress() const { return currentProgress_; }
  void SetCurrentProgress(float value) { currentProgress_ = value; }

  // Takes the count and length of a version check.
  void Fill(const VersionInfo& versionInfo) {
    totalUpdateCount_ = versionInfo.updateCount;
    totalUpdateLength_ = versionInfo.totalUpdateLength;
  }
  // Zeroes the finished counters and the speed.
  void Clear() {
    totalUpdateSuccessCount_ = 0;
    totalUpdateSuccessLength_ = 0;
    networkSpeed_ = 0;
  }

private:
  int totalUpdateCount_ = 0;
  int totalUpdateSuccessCount_ = 0;
  std::int64_t totalUpdateLength_ = 0;
  std::int64_t totalUpdateSuccessLength_ = 0;
  float networkSpeed_ = 0;
  std::int64_t currentSuccessLength_ = 0;
  std::int64_t currentTotalLength_ = 0;
  float currentProgress_ = 0;
};
