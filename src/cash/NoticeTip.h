#pragma once
// NoticeTip: the ticker of invented withdrawals ("用户402917提现100元成功。") that
// encourages the cash feature. It runs only while allowed: the remote setting ActiveNotice,
// the tutorial finished, the cash service on, the network reachable, and no paused play
// (GAME_PLAY_STATE). A notice comes every 1.8 to 5 s and stays 3 s; its lines are reused.
//
// Template: "View/RedPackage/NoticeTip.prefab", nested into the screens that carry it.

#include <any>
#include <deque>
#include <random>
#include <string>

#include "cash/LoopText.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

class NoticeTip : public engine::Component {
public:
  static constexpr const char* LINE_TEMPLATE = "View/RedPackage/NoticeLine.prefab";
  static constexpr const char* NOTICE_TEXT = "用户{0}提现{1}元成功。";
  static constexpr float SHOW_DURATION = 3;
  static constexpr float MIN_WAIT = 1.8f;
  static constexpr float MAX_WAIT = 5;

  engine::Ref<engine::Node> root;
  std::string lineTemplate = LINE_TEMPLATE;
  engine::Ref<engine::Node> parent;
  float duration = 0;
  bool isAutoClose = true;
  std::deque<engine::Ref<LoopText>> cacheQueue;
  engine::Ref<LoopText> curTxt;
  bool active = true;
  float _time = 0;

  bool Active() const;
  void Show(const std::string& text);
  void Hide();
  // The text of the next invented notice.
  std::string NextNotice();

  std::string TypeName() const override { return "NoticeTip"; }

protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

private:
  void OnPlayState(const std::any& param);
  void Release(engine::Ref<LoopText> line);
  LoopText* TakeLine();

  bool counting_ = false;
  std::mt19937 random_{std::random_device{}()};
};
