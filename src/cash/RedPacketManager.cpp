#include "cash/RedPacketManager.h"

#include <vector>

#include "cash/RedPackageButton.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "service/TavikSDK.h"
#include "util/GameUtil.h"

void RedPacketManager::Init() { TavikSDK::inst().Login(); }

bool RedPacketManager::IsRedPacketWorking() const { return TavikSDK::inst().isEnable; }

void RedPacketManager::OnStageStart(int levelId, int spotCount, int mode) {
  isStageStarted = true;
  shownRedPacketOnSpotItem = false;
  triggerIndex = -1;
  currentStageFoundSpotCount = -1;
  engine::Log::Info(GameUtil::Format("RedPacket OnStageStart level:{0} spots:{1} mode:{2} working:{3}",
                                     std::vector<FormatArg>{levelId, spotCount, mode, IsRedPacketWorking()}));
}

void RedPacketManager::OnSpotItemClickItem(int spotIndex, int spotCount) {
  (void)spotCount;
  currentStageFoundSpotCount = spotIndex;
}

void RedPacketManager::OnStageComplete(int levelId, bool isTimeout, int mode) {
  isStageStarted = false;
  engine::Log::Info(GameUtil::Format("RedPacket OnStageComplete level:{0} timeout:{1} mode:{2} working:{3}",
                                     std::vector<FormatArg>{levelId, isTimeout, mode, IsRedPacketWorking()}));
}

void RedPacketManager::OnRedPacketCreateUi() { engine::Log::Info("RedPacket OnRedPacketCreateUi"); }

void RedPacketManager::OnRedPacketPauseUi() { engine::Log::Info("RedPacket OnRedPacketPauseUi"); }

void RedPacketManager::OnRedPacketDestroyUi() { redPackageButton = {}; }

void RedPacketManager::OnRedPacketResumeUi(RedPackageButton* btn) {
  redPackageButton = engine::Ref<RedPackageButton>(btn);
  SetRedPacketButtonActive(IsRedPacketWorking());
}

void RedPacketManager::SetRedPacketButtonActive(bool active) {
  if (RedPackageButton* button = redPackageButton.get()) button->node()->SetActive(active);
}
