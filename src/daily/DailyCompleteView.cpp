/*
 * Presents the day's progress after a finished stage, with p, the count from DailyManager, taken
 * to include that stage. OnEnter sets the title, the bar and the choice of buttons, with the bar
 * still at the stages before, and stores the progress. OnEnterAnimateEnd then moves the bar on and
 * reports the stage to RedPacketManager. The clicks are bound from OnEnter to OnExit and lead to
 * the next stage or back to the calendar, both through DailyManager, which remembers the date.
 */
#include "daily/DailyCompleteView.h"

#include "audio/AudioManager.h"
#include "cash/RedPackageButton.h"
#include "cash/RedPacketManager.h"
#include "daily/DailyCompleteContext.h"
#include "daily/DailyFieldLists.h"
#include "daily/DailyManager.h"
#include "platform/widgets/WidgetTweens.h"
#include "play/GameMgr.h"
#include "play/GameScreensBinding.h"
#include "progress/GameData.h"
#include "progress/PrefsManager.h"
#include "ui/UIComponents.h"

namespace {

std::int32_t CurrentProgress() { return DailyManager::Instance().GetCurProgress(); }

}  // namespace

void DailyCompleteView::OnEnter(const std::shared_ptr<BaseContext>& context_) {
  const std::int32_t p = CurrentProgress();
  context = std::dynamic_pointer_cast<DailyCompleteContext>(context_);
  SetActive(true);
  SetTitle(p - 1);
  // With p = 1 or 2 only `two` shows, with p = 3 only `one`, so they never appear together.
  ShowNode(one.get(), p > DailyManager::LEVEL_COUNT - 1);
  ShowNode(two.get(), p < DailyManager::LEVEL_COUNT);
  // A fill left running from an earlier showing would overwrite the start amount set next, which
  // is one third for p = 2.
  if (fillTween) fillTween.Kill();
  if (engine::Image* fill = fillImg.get()) fill->SetFillAmount(static_cast<float>(p - 1) * DailyManager::kStageScale);
  BindButtons(true);
  AudioManager::PlayOneShot(eAudioId::win);
  if (particleTimer) engine::Timer::Cancel(particleTimer);
  particleTimer = engine::TimerExtensions::AttachTimer(*this, kParticleDelay, [this] {
    if (engine::ParticleEmitter* particles = overParticle.get()) particles->Play();
  });
  // Hidden until the enter animation has ended, when RedPacketManager is given the button.
  if (RedPackageButton* button = redPackageBtn.get()) ShowNode(button->node(), false);
  // The finished stage reaches the save file now: a phone may end the app at any moment.
  GameData& data = GameData::Instance();
  if (data.hasInit) data.SaveData(false);
  if (PrefsManager::inst().hasInit) PrefsManager::inst().ManualySave();
  AnimateView::OnEnter(context_);
}

void DailyCompleteView::OnEnterAnimateEnd(const std::shared_ptr<BaseContext>&) {
  const std::int32_t p = CurrentProgress();
  if (engine::Image* fill = fillImg.get()) {
    if (fillTween) fillTween.Kill();
    fill->SetFillAmount(static_cast<float>(p - 1) * DailyManager::kStageScale);
    // For p = 2 the bar runs from one third to two thirds.
    fillTween = engine::DOFillAmount(fill, static_cast<float>(p) * DailyManager::kStageScale, kFillSeconds);
    fillTween.SetDelay(kFillDelay);
  }
  RedPacketManager& cash = RedPacketManager::GetSingleton();
  if (RedPackageButton* button = redPackageBtn.get()) cash.OnRedPacketResumeUi(button);
  GameMgr& flow = GameMgr::Instance();
  const IConfigLevel* level = flow.GetCurLevel();
  // Without a current level the stage is reported with id 0.
  cash.OnStageComplete(level ? level->uId() : 0, false, static_cast<int>(flow.GetGameMode()));
}

void DailyCompleteView::OnExit(const std::shared_ptr<BaseContext>& context_) {
  // Unbound before the exit animation, so a click on the closing screen cannot start another
  // stage.
  BindButtons(false);
  AnimateView::OnExit(context_);
}

void DailyCompleteView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) { SetActive(false); }

void DailyCompleteView::OnDestroy() {
  // The delegates point at this view, so they are also removed when it is destroyed without an
  // OnExit.
  BindButtons(false);
  AnimateView::OnDestroy();
}

void DailyCompleteView::SetTitle(std::int32_t index) {
  // An index outside the list, such as -1 for p = 0, hides every title.
  for (std::size_t i = 0; i < titles.size(); ++i) ShowNode(titles[i].get(), static_cast<std::int32_t>(i) == index);
}

void DailyCompleteView::BindButtons(bool bind) {
  BindClick(btnDaily, engine::Delegate<void()>(this, &DailyCompleteView::OnDailyClick), bind);
  BindClick(btnDaily2, engine::Delegate<void()>(this, &DailyCompleteView::OnDailyClick), bind);
  BindClick(btnNextGame, engine::Delegate<void()>(this, &DailyCompleteView::OnNextGameClick), bind);
}

void DailyCompleteView::OnNextGameClick() {
  // Without vitality the screen stays open, so the player can still choose the calendar.
  if (!GameData::Instance().CheckVit(true)) return;
  UIPopSelf();
  DailyManager::Instance().NextDaily();
}

void DailyCompleteView::OnDailyClick() { DailyManager::Instance().Back(source); }

void RegisterDailyCompleteView() {
  using Reader = engine::SettingsReader;
  RegisterViewComponent<DailyCompleteView>("DailyCompleteView", [](DailyCompleteView& view, Reader& read) {
    BindField(read, "overParticle", "ParticleEmitter", view.overParticle);
    BindField(read, "btnDaily", "Button", view.btnDaily);
    BindField(read, "btnDaily2", "Button", view.btnDaily2);
    BindField(read, "btnNextGame", "Button", view.btnNextGame);
    BindField(read, "fillImg", "Image", view.fillImg);
    BindField(read, "redPackageBtn", "RedPackageButton", view.redPackageBtn);
    BindField(read, "one", view.one);
    BindField(read, "two", view.two);
    // The order of the paths matters: entry 0 is the title for one stage done, entry 1 for two.
    BindFieldList(read, "titles", view.titles);
  });
}
