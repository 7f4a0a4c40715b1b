#pragma once
// PlayerInfoUI: the vitality bar at the top of the menu screens — the heart, the vitality,
// the time left until the next point comes back, and the add button that gives one
// vitality for a rewarded video ("btn_add"). It joins the enter and exit animation of the
// view holding it (AnimateView::AddAnim) with its animator states "OnEnter" and "OnExit".
// The template also carries the coin counter (a GoldInfoUI beside the bar).
//
// A view gets the bar through an anchor node of its own template:
//
//   if (PlayerInfoUI* bar = PlayerInfoUI::Attach(view.node()->Find("PlayerInfoAnchor")))
//     view.AddAnim(*bar, bar->Handle());
//
// Attach instantiates "View/PlayerInfoUI.prefab" under the anchor (centred on it, its object
// layer taken over) and returns the bar, or nullptr without an anchor or when the template
// cannot be made. The view refreshes the bar on Data_PlayerVit_Changed (Refresh); the bar
// also refreshes itself when its own refill check adds vitality.
//
// Template settings ("type": "PlayerInfoUI"): node fields "vitTxt", "reTxt" (Text),
// "vitIconImg" (Image), "vitStartFlyPoint", "vitEndFlyPoint" (nodes), "btnAddVit" (Button),
// "animator" (Animator), the coin and star counterparts "txtCoin", "coinIconImg",
// "coinStartFlyPoint", "coinEndFlyPoint", "txtStar", "starIconImg", "starStartFlyPoint",
// "starEndFlyPoint" (kept, not driven); all but vitTxt optional; "isRefresh" (bool, true).

#include <functional>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/AnimateView.h"

class PlayerInfoUI : public engine::Component, public AnimateView::IAnim {
public:
  static constexpr const char* TEMPLATE = "View/PlayerInfoUI.prefab";
  static constexpr const char* ANCHOR_NAME = "PlayerInfoAnchor";
  static constexpr const char* ADD_VIT_SOURCE = "btn_add";
  static constexpr float kVitFlyReach = 0.2f;

  engine::Ref<engine::Text> vitTxt;
  engine::Ref<engine::Image> vitIconImg;
  engine::Ref<engine::Node> vitStartFlyPoint;
  engine::Ref<engine::Node> vitEndFlyPoint;
  engine::Ref<engine::Text> reTxt;
  engine::Ref<engine::Button> btnAddVit;
  engine::Ref<engine::Text> txtCoin;
  engine::Ref<engine::Image> coinIconImg;
  engine::Ref<engine::Node> coinStartFlyPoint;
  engine::Ref<engine::Node> coinEndFlyPoint;
  engine::Ref<engine::Text> txtStar;
  engine::Ref<engine::Image> starIconImg;
  engine::Ref<engine::Node> starStartFlyPoint;
  engine::Ref<engine::Node> starEndFlyPoint;
  engine::Ref<engine::Animator> animator;
  bool isRefresh = true;

  static PlayerInfoUI* Attach(engine::Node* anchor);

  // vitTxt = the player's vitality.
  void Refresh();
  void PlayEnter();
  void PlayExit();
  void OnEnter() override { PlayEnter(); }
  void OnExit() override { PlayExit(); }
  // With a rewarded video ready, shows it ("btn_add"); its reward adds one vitality (stored).
  // Without one, only the video tip shows.
  void OnBtnAddVit();
  // The heart flies from vitStartFlyPoint to vitEndFlyPoint (or the heart); as it lands the
  // heart pulses and the text counts from p1 to p2 in 0.2 s; then callback.
  void PlayFlyVit(int p1, int p2, std::function<void()> callback);
  // The arrival pulse on tf, covering animTime.
  engine::TweenSequence ShowReachAnim(float animTime, engine::Node* tf);

  // The time until the next point of vitality comes back ("0:42"); "0:00" when the
  // vitality is full.
  static std::string RecoverCountdownText();

  std::string TypeName() const override { return "PlayerInfoUI"; }

protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

private:
  void PlayState(const char* state);
};

// Registers "PlayerInfoUI" for templates.
void RegisterPlayerInfoUI();
