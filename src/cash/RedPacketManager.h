#pragma once
// RedPacketManager: decides when red packets are offered during and after a level, opens the
// red packet screens, pauses and resumes the play around them, drives the red packet button
// of the screen now shown and reports every red packet step to analytics.
//
// The amounts come from the service (TavikSDK); the manager only decides when to offer. One
// in-level offer is tried per level, when the (triggerIndex + 1)-th difference is found; a
// completion from level `levelLimitFinishLevelRed` on (not timed out) offers one too. An
// automatic offer opens by the chance of the account's balance (CheckChance); a refused one
// still counts as made and pauses nothing.
//
// Analytics records carry the level, the source and amounts in yuan; never the token or the
// player's withdrawal details.

#include <any>
#include <functional>
#include <random>
#include <string>

#include "platform/scene/Ref.h"
#include "util/MonoSingleton.h"

class RedPackageButton;

class RedPacketManager : public SceneObjectSingleton<RedPacketManager> {
public:
  static constexpr const char* NOT_LOGIN_TIP = "账号初始化中，请稍后";

  // The level index the analytics records carry (the game flow's current level).
  using LevelProvider = std::function<int()>;

  void Init();
  bool IsRedPacketWorking() const;

  void OnStageStart(int levelId, int spotCount, int mode);
  void OnSpotItemClickItem(int spotIndex, int spotCount);
  void OnStageComplete(int levelId, bool isTimeout, int mode);

  void OnRedPacketClick(bool canOpen);
  void OnRedPacketCreateUi();
  void OnRedPacketPauseUi();
  void OnRedPacketDestroyUi();
  // Adopts the screen's button: shown while the feature works, with the balance and the
  // animation of a waiting packet; before the login it waits for the login's reply.
  void OnRedPacketResumeUi(RedPackageButton* btn);
  void OnStartUser(const std::any& obj);
  // param: "canOpen|opened", each "true" or "false".
  void OnRedPacketDismiss(const std::string& param, bool needResume);
  void OnRedPacketRefreshAmount(const std::string& amount);
  void OnRedPacketShow(bool canOpen);
  void OnRedPacketAdShow();
  void OnRedPacketAdClick();
  void OnRedPacketAdReward(const std::string& p);

  void SetRedPacketButtonActive(bool active);
  void SetRedPacketButtonAnimate(bool animate);
  void SetRedPacketButtonText(const std::string& text);

  // Offers a red packet; true when the attempt counts as made.
  bool TryShowRedPacket(bool canOpen, bool isNew, const std::string& source);
  bool CheckChance(bool isNew);
  void PauseGame();
  void ResumeGame();

  // Analytics records; reward and storage are yuan.
  static void SendRedInitEvent(float total, const std::string& token);
  static void SendRedGetEvent(const std::string& source);
  static void SendRedOpenSendEvent(const std::string& source);
  static void SendRedOpenFinishEvent(float reward, const std::string& source, const std::string& errMsg);
  static void SendRedSaveSendEvent(float reward, const std::string& source);
  static void SendRedSaveFinishEvent(float reward, const std::string& source, const std::string& errMsg);
  static void SendRedSaveFinishEvent(const std::string& source, const std::string& errMsg);
  static void SendRedRedrawSendEvent(const std::string& source);

  static void SetLevelProvider(LevelProvider provider);
  static int CurrentLevel();

  // The draws of the trigger and of the chance (tests seed it for a repeatable run).
  void SetSeed(unsigned seed) { random_.seed(seed); }

  engine::Ref<RedPackageButton> redPackageButton;
  bool isStageStarted = false;
  bool shownRedPacketOnSpotItem = false;
  int triggerIndex = -1;
  int currentStageFoundSpotCount = -1;

  std::string TypeName() const override { return "RedPacketManager"; }

protected:
  void OnDestroy() override;

private:
  void RefreshButton();
  void ListenToLogin(bool listen);

  std::mt19937 random_{std::random_device{}()};
  bool listeningToLogin_ = false;
};
