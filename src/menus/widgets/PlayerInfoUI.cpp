/*
 * Shows the player's vitality with a countdown to the next recovered point, and raises it through
 * recovery over time or a rewarded video. Update drives the recovery and calls Refresh when the
 * value has changed; the video's reward changes GameData first and then refreshes the bar.
 * PlayFlyVit is display only: it flies the icon and counts the text between two given numbers
 * without touching the data. GameData is reached through InitialisedData, so nothing is read or
 * changed before it is ready.
 */
#include "menus/widgets/PlayerInfoUI.h"

#include <algorithm>

#include "ads/AdTool.h"
#include "menus/widgets/AttachTemplate.h"
#include "menus/widgets/FlyPanelController.h"
#include "menus/widgets/ReachPulse.h"
#include "menus/widgets/UIExtension.h"
#include "progress/GameData.h"
#include "ui/UIComponents.h"
#include "util/GameUtil.h"

namespace {

// Null both when GameData does not exist and when it exists but hasInit is still false, so callers
// need a single check.
GameData* InitialisedData() {
  if (!GameData::HasInstance()) return nullptr;
  GameData& data = GameData::Instance();
  return data.hasInit ? &data : nullptr;
}

// A missing node gives the world origin.
engine::Vector3 WorldOf(engine::Node* node) {
  return node ? engine::Vector3(node->rect().position()) : engine::Vector3();
}

}  // namespace

PlayerInfoUI* PlayerInfoUI::Attach(engine::Node* anchor) { return AttachTemplate<PlayerInfoUI>(TEMPLATE, anchor); }

void PlayerInfoUI::Awake() {
  if (engine::Button* add = btnAddVit.get()) {
    const engine::Delegate<void()> onAdd(this, &PlayerInfoUI::OnBtnAddVit);
    // Removing first keeps a single subscription if Awake runs again; two would handle one click
    // twice.
    add->onClick.Remove(onAdd);
    add->onClick.Add(onAdd);
  }
}

void PlayerInfoUI::Start() {
  // With isRefresh off the text is left alone at first, though Update still writes it once
  // recovery changes the value.
  if (isRefresh) Refresh();
}

void PlayerInfoUI::OnEnable() {
  if (isRefresh) Refresh();
}

void PlayerInfoUI::Update() {
  GameData* data = InitialisedData();
  if (!data) return;
  if (engine::Text* text = reTxt.get()) text->SetText(RecoverCountdownText());
  // Only a change leads to Refresh. Writing the text on each frame would overwrite the numbers
  // that the count in PlayFlyVit is showing.
  const std::int32_t before = data->Vit();
  data->CheckRecoverVit(true);
  if (data->Vit() != before) Refresh();
}

std::string PlayerInfoUI::RecoverCountdownText() {
  GameData* data = InitialisedData();
  // From MAX_RECOVER_VIT upwards no point is being waited for, so the countdown reads zero.
  if (!data || data->Vit() > GameData::MAX_RECOVER_VIT - 1) return GameUtil::Time::GetTimeStr(0);
  const std::int64_t elapsed = GameUtil::Time::GetTimeStampByUtcNow() - data->prefsInfo.lastRecoverVitTime;
  // The clamp covers odd clocks. If lastRecoverVitTime lies 5 s ahead, elapsed is −5 and the
  // result is held at the full period; 5 s past the period it is held at 0.
  return GameUtil::Time::GetTimeStr(std::clamp<std::int64_t>(GameData::RECOVER_VIT_SECONDS - elapsed, 0,
                                                             GameData::RECOVER_VIT_SECONDS));
}

void PlayerInfoUI::Refresh() {
  engine::Text* text = vitTxt.get();
  GameData* data = InitialisedData();
  if (text && data) text->SetText(std::to_string(data->Vit()));
}

void PlayerInfoUI::PlayState(const char* state) {
  engine::Animator* a = animator.get();
  if (!a) return;
  const int layer = a->GetLayerIndex(AnimateView::ANIMATOR_LAYER);
  // A template whose animator lacks the layer or the state just skips the animation.
  if (layer >= 0 && a->HasState(layer, state)) a->Play(state, layer, 0);
}

void PlayerInfoUI::PlayEnter() { PlayState("OnEnter"); }
void PlayerInfoUI::PlayExit() { PlayState("OnExit"); }

void PlayerInfoUI::OnBtnAddVit() {
  AdTool& ads = AdTool::inst();
  if (!ads.IsRewardAvaiable(true)) return;
  // The bar may be gone when the video ends. The reward is added and saved regardless, and only
  // the text update depends on the Ref.
  engine::Ref<PlayerInfoUI> self(this);
  ads.ShowVideo(ADD_VIT_SOURCE, [self] {
    GameData* data = InitialisedData();
    if (!data) return;
    data->AddVit(1, ADD_VIT_SOURCE, true);
    data->SaveData(true);
    if (PlayerInfoUI* bar = self.get()) bar->Refresh();
  });
}

void PlayerInfoUI::PlayFlyVit(int p1, int p2, std::function<void()> callback) {
  engine::Image* icon = vitIconImg.get();
  // The landing falls back from vitEndFlyPoint to the icon, and the start from vitStartFlyPoint to
  // the landing. With neither point set, the picture starts and lands on the icon.
  engine::Node* landing = vitEndFlyPoint ? vitEndFlyPoint.get() : (icon ? icon->node() : nullptr);
  engine::Node* start = vitStartFlyPoint ? vitStartFlyPoint.get() : landing;
  engine::Ref<PlayerInfoUI> self(this);
  FlyPanelController::showFlySprite(icon ? icon->sprite() : nullptr, WorldOf(start), WorldOf(landing), {},
                                    [self, p1, p2, callback = std::move(callback)] {
                                      if (PlayerInfoUI* bar = self.get()) {
                                        engine::Image* heart = bar->vitIconImg.get();
                                        bar->ShowReachAnim(kVitFlyReach, heart ? heart->node() : nullptr);
                                        UIExtension::DoIntValueTween(bar->vitTxt.get(), p1, p2, kVitFlyReach);
                                      }
                                      // Outside the check on the bar, so a caller waiting for the
                                      // landing goes on even if the bar was destroyed. It runs as
                                      // the pulse and the count begin, not after them.
                                      if (callback) callback();
                                    });
}

engine::TweenSequence PlayerInfoUI::ShowReachAnim(float animTime, engine::Node* tf) {
  return PlayReachPulse(tf, animTime);
}

void RegisterPlayerInfoUI() {
  engine::ComponentRegistry::Register<PlayerInfoUI>(
      "PlayerInfoUI", [](PlayerInfoUI& bar, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("PlayerInfoUI", settings, reader);
        // Reported explicitly because this is the one field the bar insists on.
        if (!read.Has("vitTxt")) read.Fail("vitTxt", "the vitality text is required");
        BindField(read, "vitTxt", "Text", bar.vitTxt);
        BindField(read, "vitIconImg", "Image", bar.vitIconImg);
        BindField(read, "vitStartFlyPoint", bar.vitStartFlyPoint);
        BindField(read, "vitEndFlyPoint", bar.vitEndFlyPoint);
        BindField(read, "reTxt", "Text", bar.reTxt);
        BindField(read, "btnAddVit", "Button", bar.btnAddVit);
        BindField(read, "txtCoin", "Text", bar.txtCoin);
        BindField(read, "coinIconImg", "Image", bar.coinIconImg);
        BindField(read, "coinStartFlyPoint", bar.coinStartFlyPoint);
        BindField(read, "coinEndFlyPoint", bar.coinEndFlyPoint);
        BindField(read, "txtStar", "Text", bar.txtStar);
        BindField(read, "starIconImg", "Image", bar.starIconImg);
        BindField(read, "starStartFlyPoint", bar.starStartFlyPoint);
        BindField(read, "starEndFlyPoint", bar.starEndFlyPoint);
        BindField(read, "animator", "Animator", bar.animator);
        // Without the setting isRefresh keeps its default.
        if (auto v = read.Bool("isRefresh")) bar.isRefresh = *v;
        read.Finish();
      });
}
