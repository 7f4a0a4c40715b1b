/*
 * Derives a level's asset paths from its picture group, loads its rectangles on demand and makes
 * copies of levels. LoadRects answers from `rects_` when it can, otherwise it loads the text asset
 * and passes it to ParseConfigRects. Both Fill overloads empty `rects_`, so a copy loads again
 * from the paths it took over.
 */
#include "config/GameConfigLevel.h"

#include "config/ConfigExtend.h"
#include "config/ConfigRectFile.h"
#include "resources/Res.h"
#include "resources/ResExtend.h"
#include "resources/TextAsset.h"
#include "util/GameUtil.h"

namespace peskel {

// Group "abc" with index 3 gives a path ending in "/abc/abc-3", and Get1ImgPath then ends in
// "abc-3-1".
std::string GameConfigLevel::GetConfigPath() const {
  return "Assets/Editor Default Resources/Lumora/" + groupName_ + "/" + groupName_ + "-" + std::to_string(groupIndex_);
}

std::string GameConfigLevel::Get1ImgPath() const { return GetConfigPath() + "-1"; }

std::string GameConfigLevel::Get2ImgPath() const { return GetConfigPath() + "-2"; }

void GameConfigLevel::LoadRects(const ResUser& userObj, RectsCallback onComplete) {
  // Only a non-empty list counts as kept, so a level whose file is an empty array is read again on
  // each call.
  if (!rects_.empty()) {
    if (onComplete) onComplete(rects_);
    return;
  }
  if (!life_.token) life_.token = std::make_shared<char>();
  // The callback holds the token weakly: it expires with this record, and `alive` is tested before
  // `rects_` is touched.
  std::weak_ptr<char> alive = life_.token;
  std::string path = GetConfigPath();
  ResExtend::LoadAsyncCustom<TextAsset>(
      Res::GetLoading(groupName_), path, LoadType::TXT, userObj,
      [this, alive, path, onComplete = std::move(onComplete)](std::shared_ptr<TextAsset> asset) {
        std::string file = path + GetSuffix(LoadType::TXT);
        if (!asset) {
          GameUtil::LogError("GameConfigLevel.LoadRects: no rectangle file " + file);
          return;
        }
        ConfigRectsResult read = ParseConfigRects(asset->text());
        if (!read.ok()) {
          GameUtil::LogError("GameConfigLevel.LoadRects: " + file + " is not a rectangle file: " + read.error);
          return;
        }
        if (!alive.expired()) rects_ = read.rects;  // the record may have gone meanwhile
        // Passes the local list, not `rects_`, so the caller is served even when the record is
        // gone; the reference holds only during the call.
        if (onComplete) onComplete(read.rects);
      });
}

// Leaves `isTemp_` and `tempUID_` as they were; the overload below sets them.
GameConfigLevel& GameConfigLevel::Fill(std::int32_t uid, const GameConfigLevel& model) {
  uId_ = uid;
  worldId_ = model.worldId_;
  isHand_ = model.isHand_;
  guideCount_ = model.guideCount_;
  noClickGuideTime_ = model.noClickGuideTime_;
  noClickGuideCount_ = model.noClickGuideCount_;
  gameTime_ = model.gameTime_;
  errRmTime_ = model.errRmTime_;
  groupId_ = model.groupId_;
  groupName_ = model.groupName_;
  groupIndex_ = model.groupIndex_;
  successCnt_ = 3;
  isGuide_ = false;
  isInPackage_ = false;
  rects_.clear();
  return *this;
}

IConfigLevel& GameConfigLevel::Fill(std::int32_t id, const IConfigLevel& model, bool isTemp) {
  const auto& record = ConfigExtend::Convert<GameConfigLevel>(model);
  std::int32_t modelId = record.uId();  // read first: the model may be this level itself
  Fill(id, record);
  isTemp_ = isTemp;
  tempUID_ = modelId;
  return *this;
}

}  // namespace peskel
