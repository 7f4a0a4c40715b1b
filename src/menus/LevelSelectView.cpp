/*
 * Builds the level grid of the current world and leads from it into a level or back to the world
 * map. Each entry refills the grid through initUI, which marks levels open or locked by the
 * player's progress and scrolls to the current one. Both ways out raise leaving_, play the exit
 * animations and change screens only after the wait. An unlock event updates the existing buttons
 * through refreshUI instead of building new ones.
 */
#include "menus/LevelSelectView.h"

#include <vector>

#include "audio/AudioManager.h"
#include "config/ConfigExtend.h"
#include "menus/CurrencyBar.h"
#include "menus/MenuChoice.h"
#include "menus/MenuEvents.h"
#include "menus/WorldSelectContext.h"
#include "platform/anim/Animator.h"
#include "play/GameMgr.h"
#include "play/GameScreensBinding.h"
#include "ui/ContextManager.h"
#include "ui/HUIEvent.h"

namespace {

using engine::Node;

// The buttons, in level order (the grid's children).
std::vector<Node*> Buttons(Node* grid) {
  // Destroyed children are left out because refreshUI takes a button's position in this list as
  // its level index.
  std::vector<Node*> out;
  if (!grid) return out;
  for (std::size_t i = 0; i < grid->childCount(); ++i)
    if (Node* child = grid->GetChild(i); child && !child->IsDestroyed()) out.push_back(child);
  return out;
}

}  // namespace

float LevelSelectView::ScrollPosition(std::int32_t current, std::int32_t columns, std::int32_t levels) {
  // Whole rows only: 22 levels in 4 columns count as 5. Level index 8 of 20 in 4 columns gives 1 -
  // 2/5 + 1/5 = 0.8, and later levels give smaller values. With no columns or no full row the
  // result is 1, which also avoids dividing by zero.
  const std::int32_t rows = columns > 0 ? levels / columns : 0;
  if (rows <= 0) return 1;
  const float r = static_cast<float>(rows);
  return 1 - (static_cast<float>(current) / static_cast<float>(columns)) / r + 1 / r;
}

void LevelSelectView::OnInit() {
  AnimateView::OnInit();
  AttachCurrencyBar(*this, playerInfoAnchor.get());
  // Added once here; in OnEnter each showing would add the handler again.
  if (auto* back = btnBack.get()) back->onClick.Add(engine::Delegate<void()>(this, &LevelSelectView::OnBackClicked));
}

void LevelSelectView::OnDestroy() { Listen(false); }

void LevelSelectView::Listen(bool on) {
  ListenUIEvent(enUIEventID::Data_UnLockSection,
                HUIEventManager::OnUIEventHandler(this, &LevelSelectView::OnUnLockSection), on);
}

void LevelSelectView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  SetActive(true);
  AnimateView::OnEnter(context);
  // Must be lowered on each entry, since the last way out left it raised and clicks would be
  // ignored.
  leaving_ = false;
  initUI();
  Listen(true);
}

void LevelSelectView::OnExit(const std::shared_ptr<BaseContext>& context) {
  AnimateView::OnExit(context);
  Listen(false);
}

void LevelSelectView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) {
  SetActive(false);
  // Left until the animation is over, as the grid's buttons take part in leaving the screen.
  ClearCaches();
}

void LevelSelectView::initUI() {
  ClearCaches();
  GameMgr& flow = GameMgr::Instance();
  curWorldConfig = flow.GetCurWorld();
  // Without a world or a grid the view stays empty, and refreshUI has its own check for a missing
  // world.
  if (!curWorldConfig || !group) return;
  if (auto* t = title.get()) t->SetText(ConfigExtend::GetName(*curWorldConfig));
  const std::int32_t progress = flow.GetProgress();
  const auto& levels = curWorldConfig->Levels();
  const auto count = static_cast<std::int32_t>(levels.size());
  std::int32_t current = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    Node* button = Instantiate(item, group->node());
    if (!button) break;
    button->SetName(std::to_string(levels[static_cast<std::size_t>(i)]->uId()));
    button->rect().SetLocalScale({1, 1});
    if (Node* number = button->Find("img_bg/Text"))
      if (auto* text = number->GetComponent<engine::Text>()) text->SetText(std::to_string(i + 1));
    // `progress` is the index of the last open level: at 3, levels 1 to 4 are open, level 4 hides
    // its star and becomes the scroll target, and level 5 onwards show as locked. When progress is
    // past the last level, all are open and `current` stays 0.
    const bool open = i <= progress;
    if (i == progress) {
      ShowNode(button->Find("img_bg/img_star"), false);
      current = i;
    }
    ShowNode(button->Find("img_bg"), open);
    ShowNode(button->Find("img_unlock"), !open);
    if (auto* b = button->GetComponent<engine::Button>()) {
      // The first button's colours are kept as the normal look, which refreshUI gives to open
      // levels.
      if (i == 0) _origincb = b->colors();
      b->onClick.Add([this, i, progress] {
        if (leaving_) return;
        // The choice may be answered later, when the view could be gone, so the handle is checked
        // before `this` is used. onItemClick tests leaving_ again because several taps may be
        // waiting for an answer.
        ChooseWhenOnline([this, alive = Handle(), i, progress] {
          if (alive.IsAlive()) onItemClick(i, progress);
        });
      });
    }
  }
  openPosition = ScrollPosition(current, group->constraintCount(), count);
  engine::Sequences::Start(Handle(), OpenAtPosition());
  AudioManager::PlayOneShot(eAudioId::audio_Slide);
}

engine::Sequence LevelSelectView::OpenAtPosition() {
  // Once now, and again when this frame's layout has sized the grid.
  if (auto* scroll = scrollRect.get()) scroll->SetVerticalNormalizedPosition(openPosition);
  co_await engine::EndOfFrame();
  if (auto* scroll = scrollRect.get()) scroll->SetVerticalNormalizedPosition(openPosition);
}

void LevelSelectView::onItemClick(std::int32_t levelIndex, std::int32_t progress) {
  if (leaving_) return;
  if (progress < levelIndex) {
    ContextManager::PushTip(LOCKED_TIP);
    return;
  }
  leaving_ = true;
  // Stored before the animation; the callback reads it back from GameMgr once the wait is over.
  GameMgr::Instance().currentLevelIndex = levelIndex;
  PlayAnimation("OnExit", animatorLayer, 0);
  PlayItemAnimation(false, [this] {
    // The grid leaves the stack before play starts, and the rest uses only GameMgr, not the view.
    UIPopSelf();
    GameMgr& flow = GameMgr::Instance();
    flow.PlayGame(flow.gameType, flow.currentWorldId, flow.currentLevelIndex);
  });
}

void LevelSelectView::PlayItemAnimation(bool isBack, std::function<void()> callback) {
  engine::Sequences::Start(Handle(), ItemAnimationSteps(isBack, std::move(callback)));
}

// The arguments are taken by value because the coroutine outlives the call that starts it; a
// reference to the callback could dangle during the wait.
engine::Sequence LevelSelectView::ItemAnimationSteps(bool isBack, std::function<void()> callback) {
  for (Node* button : Buttons(group ? group->node() : nullptr)) {
    button->SetActive(true);
    if (auto* animator = button->GetComponent<engine::Animator>()) animator->Play("OnExit", -1, 0);
  }
  // The buttons play "OnExit" in both directions; `isBack` only selects which of the view's
  // animations sets the waiting time.
  co_await engine::WaitSeconds(GetAnimationLength(isBack ? "OnBack" : "OnExit"));
  if (callback) callback();
}

void LevelSelectView::OnBackClicked() {
  if (leaving_) return;
  // Shared with onItemClick, so whichever of back and a level comes first wins and the other is
  // ignored.
  leaving_ = true;
  PlayAnimation("OnBack", animatorLayer, 0);
  PlayItemAnimation(true, [this] {
    UIPopSelf();
    ContextManager::Instance().Push(std::make_shared<WorldSelectContext>(-1));
  });
}

void LevelSelectView::OnUnLockSection(HUIEvent&) { refreshUI(); }

void LevelSelectView::refreshUI() {
  if (!curWorldConfig) return;
  const std::int32_t progress = GameMgr::Instance().GetProgress();
  const auto buttons = Buttons(group ? group->node() : nullptr);
  const auto count = static_cast<std::size_t>(ConfigExtend::LevelCount(curWorldConfig));
  // Bounded by both numbers, since initUI stops early if a button cannot be made and the grid may
  // then hold fewer buttons than the world has levels.
  for (std::size_t i = 0; i < count && i < buttons.size(); ++i) {
    ShowNode(buttons[i]->Find("lock"), false);
    if (static_cast<std::int32_t>(i) <= progress)
      if (auto* b = buttons[i]->GetComponent<engine::Button>()) b->SetColors(_origincb);
  }
}
