/*
 * Takes the result screen from opening to leaving. OnEnter fills the widgets from the context and
 * clears what the last showing left behind; OnEnterAnimateEnd then pays the coins, lights the
 * stars and reports the ended stage. The buttons are disabled as soon as a way out is chosen, and
 * the next level waits for OnExitAnimateEnd, which looks at isNextLevel. The coin payment and the
 * ad callbacks can finish after the view has gone, so they check that it is still there before
 * touching it, while the star, particle and red packet timers are attached to it.
 */
#include "play/LevelCompleteView.h"

#include <algorithm>
#include <stdexcept>

#include "ads/AdTool.h"
#include "audio/AudioManager.h"
#include "cash/RedPackageButton.h"
#include "cash/RedPacketManager.h"
#include "config/ConfigExtend.h"
#include "menus/widgets/GoldInfoUI.h"
#include "platform/core/Log.h"
#include "platform/widgets/WidgetTweens.h"
#include "play/GameMgr.h"
#include "play/GameScreensBinding.h"
#include "play/LevelCompleteContext.h"
#include "play/LevelStars.h"
#include "play/LumoraGameController.h"
#include "progress/GameData.h"
#include "progress/PrefsManager.h"
#include "util/GameUtil.h"

namespace {

// Gives null for a missing context or one of another class; the code that asks for isTimeout then
// treats the result as a win.
std::shared_ptr<LevelCompleteContext> ResultOf(const std::shared_ptr<BaseContext>& context) {
  return std::dynamic_pointer_cast<LevelCompleteContext>(context);
}

// A std::invalid_argument from the config lookup becomes a warning, and the line is still logged
// with 0 for whatever was not read, so this failure does not keep the screen from opening.
void LogLevel(const LevelCompleteContext& result) {
  std::int32_t count = 0;
  std::int32_t worldUId = 0;
  try {
    IGameConfig& config = GameMgr::Instance().GetGameConfig(result.GameType);
    if (IConfigWorld* world = ConfigExtend::GetWorld(config, result.WorldId)) {
      count = static_cast<std::int32_t>(world->Levels().size());
      worldUId = world->uId();
    }
  } catch (const std::invalid_argument& e) {
    engine::Log::Warning(e.what());
  }
  engine::Log::Info(GameUtil::Format("SectionId: {0} , LevelId: {1} , count: {2} , config.uId:{3}",
                                     std::vector<FormatArg>{result.WorldId, result.LevelIndex, count, worldUId}));
}

std::int32_t CurrentLevelId() {
  const IConfigLevel* level = GameMgr::Instance().GetCurLevel();
  return level ? level->uId() : 0;
}

// The stars the play that just ended earned; none without a play in the scene.
std::int32_t StarsOfPlay() {
  using Games::Lumora::LumoraGameController;
  return LumoraGameController::HasInstance() ? LumoraGameController::Instance().earnedStars() : 0;
}

void SetMusicOn(bool on) {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicVolume(on);
}

// The progress document into the player data's store, and the store into the save file,
// where each has been initialised.
void StoreProgress() {
  GameData& data = GameData::Instance();
  if (data.hasInit) data.SaveData(false);
  if (PrefsManager::inst().hasInit) PrefsManager::inst().ManualySave();
}

}  // namespace

void LevelCompleteView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  isNextLevel = false;
  // The ways out leave the buttons disabled, so a view that is shown again has to give them back
  // here.
  SetButtonsInteractable(true);
  auto result = ResultOf(context);
  const bool isTimeout = result && result->isTimeout;
  if (result) LogLevel(*result);
  ShowNode(failedGo.get(), isTimeout);
  ShowNode(succeedGo.get(), !isTimeout);
  // The clamp keeps the count within the star arrays, which LightStars indexes up to earnedStars:
  // a value of 4 would become 3.
  earnedStars = isTimeout ? 0 : std::clamp(StarsOfPlay(), 0, kStarCount);
  ResetStars();
  // A won level has nothing to continue.
  if (auto* button = btnAdContinueGame.get()) ShowNode(button->node(), isTimeout);
  if (auto* name = txtLevelName.get()) name->SetText(result ? result->title : std::string());
  if (GoldInfoUI* counter = goldInfo.get()) counter->Refresh();
  BindButtons(true);
  SetActive(true);
  // Called once the widgets are filled and the node is active, so whatever the base class starts
  // here finds the new result in place.
  AnimateView::OnEnter(context);
  // A burst still waiting from an earlier win must not go off over a time-out.
  if (particleTimer) engine::Timer::Cancel(particleTimer);
  if (isTimeout) {
    AudioManager::PlayOneShot(eAudioId::fail);
  } else {
    AudioManager::PlayOneShot(eAudioId::win);
    particleTimer = engine::TimerExtensions::AttachTimer(*this, kParticleDelay, [this] {
      if (auto* particles = overParticle.get()) particles->Play();
    });
  }
  // The music stays off for as long as the screen is shown; OnExit turns it on again.
  SetMusicOn(false);
  ShowRedPacketButton(false);
  // This save does not wait for the finish coins; their timer stores the progress again after
  // adding them.
  StoreProgress();
}

void LevelCompleteView::OnEnterAnimateEnd(const std::shared_ptr<BaseContext>& context) {
  // Not bound to the screen: the coins come (and are stored) even when the screen has closed
  // or the scene has changed in the meantime; a process ended after that keeps them. The
  // flight starts first, so the counter counts up instead of following the new balance.
  engine::Ref<LevelCompleteView> self(this);
  engine::Timer::Register(kCoinDelay, [self] {
    // The timer is bound to nothing, so the player data itself may be gone by the time it fires.
    if (!GameData::HasInstance()) return;
    GameData& data = GameData::Instance();
    const std::int32_t before = data.Coin();
    // Both ends of the count are fixed before AddCoin runs: with a balance of 100 the counter is
    // given 100 and 105.
    if (LevelCompleteView* view = self.get()) view->FlyFinishCoins(before, before + kFinishCoins);
    data.AddCoin(kFinishCoins, FINISH_COIN_SOURCE, true);
    StoreProgress();
  });
  auto result = ResultOf(context);
  const bool isTimeout = result && result->isTimeout;
  if (!isTimeout) LightStars();
  if (redPacketTimer) engine::Timer::Cancel(redPacketTimer);
  redPacketTimer = engine::TimerExtensions::AttachTimer(*this, kRedPacketDelay, [this, isTimeout] {
    RedPacketManager& cash = RedPacketManager::GetSingleton();
    ShowRedPacketButton(cash.IsRedPacketWorking());
    if (auto* button = redPackageBtn.get()) cash.OnRedPacketResumeUi(button);
    // The level id and the mode are read when the timer fires, 0.1 s after the entry ends, while
    // isTimeout was captured earlier; the flow manager must still point at the ended level here.
    cash.OnStageComplete(CurrentLevelId(), isTimeout, static_cast<int>(GameMgr::Instance().GetGameMode()));
  });
}

void LevelCompleteView::ResetStars() {
  // Pending timers go before the nodes are put out, or a star of the previous result could light
  // up in this one.
  for (auto& timer : starTimers) {
    if (timer) engine::Timer::Cancel(timer);
    timer.reset();
  }
  for (auto& pop : starPops)
    if (pop) pop.Kill();
  litStars = 0;
  engine::Node* decoration = succeedGo.get();
  for (std::int32_t i = 0; i < kStarCount; ++i) {
    // The nodes are numbered from 1 and the arrays from 0, so index 0 looks for "Star1/Lit".
    engine::Node* lit = decoration ? decoration->Find("Star" + std::to_string(i + 1) + "/Lit") : nullptr;
    litStarNodes[static_cast<std::size_t>(i)] = engine::Ref<engine::Node>(lit);
    if (lit) {
      lit->SetActive(false);
      // A pop killed halfway leaves the star at some size between 0.3 and 1.3, so the scale is put
      // back as well.
      lit->rect().SetLocalScale(engine::Vector2(1, 1));
    }
  }
  engine::Node* rule = decoration ? decoration->Find("Rule") : nullptr;
  txtStarRule = engine::Ref<engine::Text>(rule ? rule->GetComponent<engine::Text>() : nullptr);
  if (engine::Text* text = txtStarRule.get()) text->SetText(Games::Lumora::LevelStars::kRuleText);
}

// With 3 stars the first lights at once, the second after 0.25 s and the third after 0.5 s; with 0
// the loop does not run.
void LevelCompleteView::LightStars() {
  for (std::int32_t i = 0; i < earnedStars; ++i) {
    auto& timer = starTimers[static_cast<std::size_t>(i)];
    if (timer) engine::Timer::Cancel(timer);
    if (i == 0) {
      timer.reset();
      LightStar(0);
    } else {
      timer = engine::TimerExtensions::AttachTimer(*this, kStarInterval * i, [this, i] { LightStar(i); });
    }
  }
}

void LevelCompleteView::LightStar(std::int32_t index) {
  // Counted before the node is looked at, so litStars follows the result even in a template
  // without star nodes.
  litStars = std::max(litStars, index + 1);
  engine::Node* lit = litStarNodes[static_cast<std::size_t>(index)].get();
  if (!lit) return;
  lit->SetActive(true);
  lit->rect().SetLocalScale(engine::Vector2(kStarPopFrom, kStarPopFrom));
  auto& pop = starPops[static_cast<std::size_t>(index)];
  // Two sequences must not drive the scale of one star at the same time.
  if (pop) pop.Kill();
  pop = engine::Tweens::Sequence(Handle());
  // The star grows for 0.12 s and settles for 0.08 s; the 0.2 s together end before the next star
  // lights at 0.25 s.
  pop.Append(engine::DOScale(lit, kStarPopPeak, kStarPopUp)).Append(engine::DOScale(lit, 1.0f, kStarPopDown));
}

void LevelCompleteView::FlyFinishCoins(std::int32_t before, std::int32_t after) {
  GoldInfoUI* counter = goldInfo.get();
  engine::Node* start = coinFlyStart.get();
  // Without a counter, a starting point or a visible screen there is no flight, but the caller
  // still adds the coins.
  if (!counter || !start || !node()->activeInHierarchy()) return;
  const engine::Vector2 from = start->rect().position();
  // The rise is given in the screen's own units and `from` in world units: at a scale of 0.5 the
  // 120 become 60.
  const float rise = kCoinBurstRise * node()->rect().lossyScale().y;
  counter->FlyCoins(from, from + engine::Vector2(0, rise), kFinishCoins, before, after);
}

void LevelCompleteView::OnExit(const std::shared_ptr<BaseContext>& context) {
  // Unbound before the exit begins, so a press during the exit animation does nothing.
  BindButtons(false);
  AnimateView::OnExit(context);
  SetMusicOn(true);
}

void LevelCompleteView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) {
  SetActive(false);
  if (!isNextLevel) return;
  // Cleared before the next level is started, so another end of an exit cannot start a level
  // again.
  isNextLevel = false;
  GameMgr::Instance().PlayNextLevel();
}

void LevelCompleteView::OnPause(const std::shared_ptr<BaseContext>& context) {
  AnimateView::OnPause(context);
  ShowNode(nativeAdUI.get(), false);
}

void LevelCompleteView::OnResume(const std::shared_ptr<BaseContext>& context) {
  AnimateView::OnResume(context);
  ShowNode(nativeAdUI.get(), true);
}

// Pays for the continue with a rewarded video. The buttons go off before the video is asked for,
// so a second press cannot ask again, and the play resumes from the reward callback alone.
void LevelCompleteView::OnContinueClick() {
  AdTool& ads = AdTool::inst();
  if (!ads.IsRewardAvaiable(true)) return;
  SetButtonsInteractable(false);
  // A video closed or failed without its reward gives the buttons back; otherwise the
  // screen would stay with every way out disabled.
  auto rewarded = std::make_shared<bool>(false);
  // The video can outlast the screen: the callbacks test this handle before using `this`, while
  // the continue itself goes through GameMgr and needs no view.
  auto alive = Handle();
  auto giveBack = [this, alive, rewarded] {
    if (!*rewarded && alive.IsAlive()) SetButtonsInteractable(true);
  };
  const bool shown = ads.ShowVideo(
      source,
      [this, alive, rewarded] {
        *rewarded = true;
        if (alive.IsAlive()) UIPopSelf();
        GameMgr::Instance().ResurgenceGame();
      },
      giveBack, {}, giveBack);
  // Covers a video that was refused at the start. If giveBack has already run, the second call
  // merely enables the buttons again.
  if (!shown) giveBack();
}

void LevelCompleteView::OnReStartClick() {
  if (!GameData::Instance().CheckVit(true)) return;
  auto result = ResultOf(mContext);
  SetButtonsInteractable(false);
  UIPopSelf();
  // What the restart needs is copied into plain values, so the ad callback holds no pointer to a
  // screen that is closing. Without a result context the flow manager's current level is used.
  const std::string title = txtLevelName ? txtLevelName->text() : std::string();
  const ::GameType type = result ? result->GameType : GameMgr::Instance().gameType;
  const std::int32_t worldId = result ? result->WorldId : GameMgr::Instance().currentWorldId;
  const std::int32_t levelIndex = result ? result->LevelIndex : GameMgr::Instance().currentLevelIndex;
  AdTool::inst().ShowIntAd(RESTART_AD_SOURCE, [type, worldId, levelIndex, title] {
    GameMgr& flow = GameMgr::Instance();
    // A daily play has to start again as a daily one, which also carries the title along.
    if (flow.GetGameMode() == GameInfo::MODE::Daily)
      flow.PlayDailyGame(type, worldId, levelIndex, title);
    else
      flow.PlayGame(type, worldId, levelIndex);
  });
}

void LevelCompleteView::OnNextClick() {
  if (!GameData::Instance().CheckVit(true)) return;
  SetButtonsInteractable(false);
  // Set before closing: without an exit clip the exit ends inside the pop.
  isNextLevel = true;
  UIPopSelf();
}

void LevelCompleteView::OnCloseClick() {
  SetButtonsInteractable(false);
  UIPopSelf();
  GameMgr::Instance().BackHome(source);
}

// Binding and unbinding name the same object and method, so OnExit takes off what OnEnter put on.
void LevelCompleteView::BindButtons(bool bind) {
  BindClick(btnNext, engine::Delegate<void()>(this, &LevelCompleteView::OnNextClick), bind);
  BindClick(btnReStart, engine::Delegate<void()>(this, &LevelCompleteView::OnReStartClick), bind);
  BindClick(btnAdContinueGame, engine::Delegate<void()>(this, &LevelCompleteView::OnContinueClick), bind);
  BindClick(btnClose, engine::Delegate<void()>(this, &LevelCompleteView::OnCloseClick), bind);
}

void LevelCompleteView::SetButtonsInteractable(bool on) {
  ::SetButtonsInteractable({&btnNext, &btnReStart, &btnAdContinueGame, &btnClose}, on);
}

void LevelCompleteView::ShowRedPacketButton(bool on) {
  if (auto* button = redPackageBtn.get()) ShowNode(button->node(), on);
}
