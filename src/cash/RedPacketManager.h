#pragma once
// RedPacketManager: decides when red packets are offered and drives the red packet button.
//
// Red packets need the maker's service, which this build does not have
// (TavikSDK stays off). So IsRedPacketWorking() is false, Init asks TavikSDK to log in (which
// sends nothing), no red packet is ever offered during or after a level, and a button handed
// to OnRedPacketResumeUi is hidden. The stage hooks only keep the stage flags and log.

#include "platform/scene/Ref.h"
#include "util/MonoSingleton.h"

class RedPackageButton;

class RedPacketManager : public SceneObjectSingleton<RedPacketManager> {
public:
  void Init();
  bool IsRedPacketWorking() const;

  void OnStageStart(int levelId, int spotCount, int mode);
  void OnSpotItemClickItem(int spotIndex, int spotCount);
  void OnStageComplete(int levelId, bool isTimeout, int mode);

  void OnRedPacketCreateUi();
  void OnRedPacketPauseUi();
  void OnRedPacketDestroyUi();
  // Adopts the screen's button; it is shown only while the feature works.
  void OnRedPacketResumeUi(RedPackageButton* btn);

  void SetRedPacketButtonActive(bool active);

  engine::Ref<RedPackageButton> redPackageButton;
  bool isStageStarted = false;
  bool shownRedPacketOnSpotItem = false;
  int triggerIndex = -1;
  int currentStageFoundSpotCount = -1;

  std::string TypeName() const override { return "RedPacketManager"; }
};
