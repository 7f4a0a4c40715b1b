#pragma once
// One level of the configuration table, with the values derived from it (its effective id,
// the asset paths of its rectangle file and pictures) and its difference rectangles, which
// LoadRects reads from the level's picture group once and then keeps.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigRect.h"
#include "config/IConfigLevel.h"

class ResUser;

namespace peskel {

class GameConfigLevel : public IConfigLevel {
public:
  // Fields of the table file.
  std::int32_t uId() const override { return uId_; }
  std::int32_t worldId() const override { return worldId_; }
  std::int32_t successCnt() const { return successCnt_; }
  bool isGuide() const override { return isGuide_; }
  bool isHand() const { return isHand_; }
  bool isInPackage() const { return isInPackage_; }
  std::int32_t guideCount() const { return guideCount_; }
  std::int32_t noClickGuideTime() const { return noClickGuideTime_; }
  std::int32_t noClickGuideCount() const { return noClickGuideCount_; }
  std::int32_t gameTime() const { return gameTime_; }
  std::int32_t errRmTime() const { return errRmTime_; }
  const std::string& groupName() const { return groupName_; }
  std::int32_t groupId() const { return groupId_; }
  std::int32_t groupIndex() const { return groupIndex_; }

  void SetUId(std::int32_t v) { uId_ = v; }
  void SetWorldId(std::int32_t v) { worldId_ = v; }
  void SetSuccessCnt(std::int32_t v) { successCnt_ = v; }
  void SetIsGuide(bool v) { isGuide_ = v; }
  void SetIsHand(bool v) { isHand_ = v; }
  void SetIsInPackage(bool v) { isInPackage_ = v; }
  void SetGuideCount(std::int32_t v) { guideCount_ = v; }
  void SetNoClickGuideTime(std::int32_t v) { noClickGuideTime_ = v; }
  void SetNoClickGuideCount(std::int32_t v) { noClickGuideCount_ = v; }
  void SetGameTime(std::int32_t v) { gameTime_ = v; }
  void SetErrRmTime(std::int32_t v) { errRmTime_ = v; }
  void SetGroupName(std::string v) { groupName_ = std::move(v); }
  void SetGroupId(std::int32_t v) { groupId_ = v; }
  void SetGroupIndex(std::int32_t v) { groupIndex_ = v; }

  // Fields kept beside the table: a generated level copies the configured level `tempUID`.
  bool isTemp() const { return isTemp_; }
  std::int32_t tempUID() const { return tempUID_; }
  void SetIsTemp(bool v) { isTemp_ = v; }
  void SetTempUID(std::int32_t v) { tempUID_ = v; }

  // `tempUID` for a generated level, else `uId`.
  std::int32_t Id() const { return isTemp_ ? tempUID_ : uId_; }

  // The rectangles once LoadRects has read them (empty until then).
  const std::vector<ConfigRect>& GetRects() const { return rects_; }
  void SetRects(std::vector<ConfigRect> rects) { rects_ = std::move(rects); }

  // Asset paths inside the bundle named `groupName`, without suffix:
  // "Assets/Editor Default Resources/Lumora/<group>/<group>-<index>" and that path with
  // "-1" / "-2" for the two pictures.
  std::string GetConfigPath() const;
  std::string Get1ImgPath() const;
  std::string Get2ImgPath() const;

  // Hands the rectangles to onComplete: at once when they are already here, otherwise after
  // reading the level's rectangle file (text) from its picture group, keeping them in this
  // level; the load is tied to userObj when one is given. A file that cannot be loaded or
  // read delivers nothing and is logged with its path.
  using RectsCallback = std::function<void(const std::vector<ConfigRect>&)>;
  void LoadRects(const ResUser& userObj, RectsCallback onComplete);

  // Copies `model` under the id `uid`: the world, guide and timing fields and the picture
  // group; a copy always needs 3 finds, is neither a guide nor in the package, and reads its
  // rectangles again from the model's files.
  GameConfigLevel& Fill(std::int32_t uid, const GameConfigLevel& model);
  // The same, then marks the copy generated (`isTemp`) and records the model's uId as
  // `tempUID`. The model must be a GameConfigLevel.
  IConfigLevel& Fill(std::int32_t id, const IConfigLevel& model, bool isTemp) override;

private:
  std::int32_t uId_ = 0;
  std::int32_t worldId_ = 0;
  std::int32_t successCnt_ = 0;
  bool isGuide_ = false;
  bool isHand_ = false;
  bool isInPackage_ = false;
  std::int32_t guideCount_ = 0;
  std::int32_t noClickGuideTime_ = 0;
  std::int32_t noClickGuideCount_ = 0;
  std::int32_t gameTime_ = 0;
  std::int32_t errRmTime_ = 0;
  std::string groupName_;
  std::int32_t groupId_ = 0;
  std::int32_t groupIndex_ = 0;

  bool isTemp_ = false;
  std::int32_t tempUID_ = -1;
  std::vector<ConfigRect> rects_;

  // Tells a pending LoadRects whether this record still exists; a copy is a new record.
  struct LifeToken {
    std::shared_ptr<char> token;
    LifeToken() = default;
    LifeToken(const LifeToken&) {}
    LifeToken& operator=(const LifeToken&) { return *this; }
  };
  LifeToken life_;
};

}  // namespace peskel
