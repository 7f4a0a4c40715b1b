#pragma once
// One world of the configuration table. Its level list is worked out from the LUMORA
// configuration (table levels and generated ones) on first read and kept until Dispose.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/IConfigWorld.h"

namespace peskel {

class GameConfigWorld : public IConfigWorld {
public:
  std::int32_t uId() const override { return uId_; }
  bool needUnlock() const override { return needUnlock_; }
  std::int32_t version() const { return version_; }
  std::int32_t unlockStar() const override { return unlockStar_; }
  const std::string& difficulty() const { return difficulty_; }
  const std::string& worldName() const override { return worldName_; }
  const std::string& blockColor() const { return blockColor_; }

  void SetUId(std::int32_t v) { uId_ = v; }
  void SetNeedUnlock(bool v) { needUnlock_ = v; }
  void SetVersion(std::int32_t v) { version_ = v; }
  void SetUnlockStar(std::int32_t v) { unlockStar_ = v; }
  void SetDifficulty(std::string v) { difficulty_ = std::move(v); }
  void SetWorldName(std::string v) { worldName_ = std::move(v); }
  void SetBlockColor(std::string v) { blockColor_ = std::move(v); }

  // Every level of the LUMORA configuration whose worldId is this world's uId, in list order.
  const std::vector<IConfigLevel*>& Levels() override;
  void Dispose() override { levels_.reset(); }

private:
  std::int32_t uId_ = 0;
  bool needUnlock_ = false;
  std::int32_t version_ = 0;
  std::int32_t unlockStar_ = 0;
  std::string difficulty_;
  std::string worldName_;
  std::string blockColor_;

  std::optional<std::vector<IConfigLevel*>> levels_;
};

}  // namespace peskel
