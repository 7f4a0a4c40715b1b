#include "config/GameConfigLevel.h"

#include "config/ConfigExtend.h"

namespace peskel {

std::string GameConfigLevel::GetConfigPath() const {
  return "Assets/Editor Default Resources/Lumora/" + groupName_ + "/" + groupName_ + "-" + std::to_string(groupIndex_);
}

std::string GameConfigLevel::Get1ImgPath() const { return GetConfigPath() + "-1"; }

std::string GameConfigLevel::Get2ImgPath() const { return GetConfigPath() + "-2"; }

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
