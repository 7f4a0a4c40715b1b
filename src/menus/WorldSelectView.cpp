/*
 * Builds and runs the scrolling map of world cards. OnEnter calls initUI, which assigns colour
 * slots, sizes and scrolls the content, makes the cards near the screen and starts the entry
 * sequence; that sequence reveals them and leaves the others to MakeCards. The configured worlds,
 * caches and slots_ share one index, so they must be rebuilt together. A click passes through
 * onItemClick to SelectSection, which plays the exit animation before it pops the view and starts
 * a level or opens the grid. The flag leaving_ keeps a second choice from starting meanwhile.
 */
#include "menus/WorldSelectView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/AudioManager.h"
#include "config/ConfigExtend.h"
#include "menus/CurrencyBar.h"
#include "menus/HomeContext.h"
#include "menus/LevelSelectContext.h"
#include "menus/MenuChoice.h"
#include "menus/MenuEvents.h"
#include "menus/WorldSelectContext.h"
#include "platform/anim/Animator.h"
#include "platform/core/Timer.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/WidgetTweens.h"
#include "play/GameMgr.h"
#include "play/GameScreensBinding.h"
#include "progress/GameData.h"
#include "ui/ContextManager.h"
#include "ui/HUIEvent.h"

namespace {

using engine::Node;

// Shows the node's canvas group at that alpha (the node itself when it has none).
void SetAlpha(Node* node, float alpha) {
  if (!node) return;
  if (auto* group = node->GetComponent<engine::CanvasGroup>()) group->SetAlpha(alpha);
}

engine::Tween FadeNode(Node* node, float alpha, double duration) {
  return engine::DOFade(node ? node->GetComponent<engine::CanvasGroup>() : nullptr, alpha, duration);
}

void PlayState(Node& node, const std::string& state) {
  if (auto* animator = node.GetComponent<engine::Animator>()) animator->Play(state, -1, 0);
}

// Moves the rectangle's top-right edge offset (from its anchors' corner), keeping the other.
void SetOffsetMax(Node& node, engine::Vector2 offsetMax) {
  engine::RectTransform& r = node.rect();
  const engine::Vector2 pivot = r.pivot(), size = r.sizeDelta();
  const engine::Vector2 offsetMin{r.anchoredPosition().x - size.x * pivot.x, r.anchoredPosition().y - size.y * pivot.y};
  const engine::Vector2 next{offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y};
  r.SetSizeDelta(next);
  r.SetAnchoredPosition({offsetMin.x + next.x * pivot.x, offsetMin.y + next.y * pivot.y});
}

}  // namespace

void WorldSelectView::OnInit() {
  AnimateView::OnInit();
  AttachCurrencyBar(*this, playerInfoAnchor.get());
  if (auto* back = btnBack.get()) back->onClick.Add(engine::Delegate<void()>(this, &WorldSelectView::OnBackClicked));
}

// The listener is bound to this object, so it must be off the event bus before the view is gone.
void WorldSelectView::OnDestroy() { Listen(false); }

void WorldSelectView::Listen(bool on) {
  ListenUIEvent(enUIEventID::Data_UnLockSection,
                HUIEventManager::OnUIEventHandler(this, &WorldSelectView::OnUnLockSection), on);
}

void WorldSelectView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  AnimateView::OnEnter(context);
  // Re-entered over a kept showing: the cards are there.
  if (!caches.empty()) return;
  // A context of another type leaves the previous selectContext in place; with none at all, a
  // default one is made so that later code finds no world to celebrate.
  if (auto world = std::dynamic_pointer_cast<WorldSelectContext>(context)) selectContext = world;
  if (!selectContext) selectContext = std::make_shared<WorldSelectContext>();
  leaving_ = false;
  SetActive(true);
  initUI();
  Listen(true);
}

void WorldSelectView::OnExit(const std::shared_ptr<BaseContext>& context) {
  AnimateView::OnExit(context);
  Listen(false);
  ClearCaches();
}

// Emptying caches here is what lets the next OnEnter build the map again, since it returns early
// while there are entries.
void WorldSelectView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) {
  Clear();
  SetActive(false);
}

void WorldSelectView::initUI() {
  if (auto* stars = starCount.get()) stars->SetText(std::to_string(GameData::Instance().Star()));
  if (auto* p = p1.get()) ShowNode(p->node(), false);
  if (auto* p = p2.get()) ShowNode(p->node(), false);
  // Sequences of an earlier showing walk caches by index, so they are stopped before the list is
  // emptied and refilled.
  engine::Sequences::StopAll(Handle());
  Clear();
  if (auto* area = trans.get()) SetOffsetMax(*area, {0, kTransTop});
  Node* content = group.get();
  if (!content) return;
  GameMgr& flow = GameMgr::Instance();
  const auto& worlds = flow.GetCurConfig().Worlds();
  // Every world's colour slot and state first: the first current world sets the scroll.
  float offset = 0;
  bool scrolled = false;
  slots_.clear();
  for (IConfigWorld* world : worlds) {
    // The slot is fixed for every world now, because cards are made later and in another order
    // than the list.
    NextSlot();
    slots_.push_back(itemIndex);
    if (!scrolled && GetState(*world, world->uId() == 1) == ItemState::Current) {
      // World 3 with the default sizes gives (240 + 68) * 2 = 616. Its card lies 691 below the top
      // of the group, so it ends up startPosition (75) below the scrolled edge.
      offset = (itemHeight + spacingBottom) * static_cast<float>(world->uId() - 1);
      scrolled = true;
    }
  }
  // One empty entry per world keeps the indices aligned with slots_ before any card exists.
  caches.assign(worlds.size(), {});
  const auto n = static_cast<float>(worlds.size());
  // There is one gap fewer than there are cards: 3 worlds give 75 + 720 + 136 = 931. An empty list
  // gets 0, as the formula would count a negative gap.
  const float height = n > 0 ? startPosition + itemHeight * n + spacingBottom * (n - 1) : 0;
  engine::RectTransform& r = content->rect();
  r.SetSizeDelta({r.sizeDelta().x, height});
  // The position must be set before the loop below, because InWindow measures from it.
  r.SetAnchoredPosition({r.anchoredPosition().x, offset});
  // The cards of the screen now; the others as the entry animation comes to them.
  for (std::size_t i = 0; i < worlds.size(); ++i)
    if (InWindow(CardY(*worlds[i]))) BuildCard(i);
  PlayItemAnimation(false, [this] { PlayFire(); });
}

// Steps before use, so a counter at 0 gives slot 1 first. With 4 colours and 5 worlds the slots
// are 1, 2, 3, 1, 2.
void WorldSelectView::NextSlot() {
  ++itemIndex;
  if (itemIndex >= static_cast<std::int32_t>(sectionItemColors.size())) itemIndex = 1;
}

// Placed by world id, not by list index, so ids are expected to run from 1 without gaps. World 2
// sits at 75 + 308 = 383 with the default sizes.
float WorldSelectView::CardY(const IConfigWorld& world) const {
  return startPosition + (itemHeight + spacingBottom) * static_cast<float>(world.uId() - 1);
}

// The window starts one card height above the scroll position, so a card partly cut off at the top
// still counts. At scroll 0 with the default sizes it spans -240 to 1680, which takes in worlds 1
// to 6 (world 6 at 1615, world 7 at 1923).
bool WorldSelectView::InWindow(float y) const {
  const float minY = (group ? group->rect().anchoredPosition().y : 0) - itemHeight;
  return minY < y && y < minY + kAnimatedWindow * itemHeight;
}

Node* WorldSelectView::BuildCard(std::size_t index) {
  const auto& worlds = GameMgr::Instance().GetCurConfig().Worlds();
  if (index >= worlds.size() || index >= caches.size() || index >= slots_.size()) return nullptr;
  // A card that already exists is returned as it is, so asking twice for an index makes no
  // duplicate.
  if (Node* built = caches[index].get()) return built;
  const std::int32_t last = itemIndex;
  // CreateItem and RefreshItem read the slot from itemIndex, so it is lent to this card and put
  // back afterwards; otherwise the running count of NextSlot would be lost.
  itemIndex = slots_[index];
  ItemState state = ItemState::Lock;
  Node* card = CreateItem(*worlds[index], state);
  itemIndex = last;
  caches[index] = card;
  return card;
}

Node* WorldSelectView::CreateItem(IConfigWorld& world, ItemState& state) {
  Node* card = Instantiate(item, group.get());
  if (!card) return nullptr;
  state = RefreshItem(world, *card);
  // Stays hidden until the entry sequence or MakeCards activates it together with its animation.
  card->SetActive(false);
  // The click handler keeps the id rather than the world, and onItemClick looks the world up
  // again.
  const std::int32_t worldId = world.uId();
  if (auto* button = card->GetComponent<engine::Button>())
    button->onClick.Add([this, worldId] { onItemClick(worldId); });
  return card;
}

WorldSelectView::ItemState WorldSelectView::RefreshItem(IConfigWorld& world, Node& card) {
  const std::int32_t worldId = world.uId();
  card.SetName(std::to_string(worldId));
  if (group && card.parent() != group.get()) card.SetParent(group.get(), false);
  card.rect().SetLocalScale({1, 1});
  if (Node* backs = card.Find("bg"))
    for (std::size_t i = 0; i < backs->childCount(); ++i) {
      Node* back = backs->GetChild(i);
      ShowNode(back, back->name() == std::to_string(itemIndex));
    }
  const bool hasColour = itemIndex >= 0 && itemIndex < static_cast<std::int32_t>(sectionItemColors.size());
  engine::Text* unlockStar = nullptr;
  engine::Text* starText = nullptr;
  for (engine::Text* text : card.GetComponentsInChildren<engine::Text>(true)) {
    const std::string& name = text->node()->name();
    if (name == "name") text->SetText(ConfigExtend::GetName(world));
    if (name == "txt_unlock_star") unlockStar = text;
    if (name == "text_star") {
      starText = text;
      // Skips the colouring below, so the progress text keeps the colour its template gave it.
      continue;
    }
    if (hasColour) text->SetColor(sectionItemColors[static_cast<std::size_t>(itemIndex)]);
  }
  const ItemState state = GetState(world, worldId == 1);
  ShowNode(card.Find("complete"), state == ItemState::UnLock);
  ShowNode(card.Find("current"), state == ItemState::Current);
  ShowNode(card.Find("lock"), state == ItemState::Lock);
  // The unlock animation fades these groups, so a refreshed card has to get its full alpha back.
  if (state == ItemState::Current) SetAlpha(card.Find("current"), 1);
  if (state == ItemState::Lock) {
    SetAlpha(card.Find("lock"), 1);
    if (unlockStar) unlockStar->SetText(std::to_string(world.unlockStar()));
    GameMgr& flow = GameMgr::Instance();
    // The state was taken before this check, so the card is drawn locked and the animation has a
    // lock to remove.
    if (GameData::Instance().CheckUnlockWorld(flow.gameType, worldId)) DelayUnlock(world, card);
  }
  GameMgr& flow = GameMgr::Instance();
  if (starText)
    starText->SetText(std::to_string(flow.GetProgress(worldId)) + "/" +
                      std::to_string(ConfigExtend::LevelCount(&world)));
  // Cards are laid out downwards from the top, hence the negative y; ItemAnimationSteps undoes the
  // sign before it asks InWindow.
  card.rect().SetAnchoredPosition({card.rect().anchoredPosition().x, -CardY(world)});
  return state;
}

// The order of the tests decides: a world without needUnlock is always Lock, and a finished one is
// UnLock even if it counts as locked. With 20 levels, 20 done gives UnLock, while 3 done gives
// Lock or Current by the lock flag. Requiring done > 0 keeps a world with no levels from passing
// as finished.
WorldSelectView::ItemState WorldSelectView::GetState(IConfigWorld& world, bool unlockByLogic) {
  GameMgr& flow = GameMgr::Instance();
  const bool locked = GameData::Instance().IsWorldLock(flow.gameType, world.uId(), unlockByLogic);
  if (!world.needUnlock()) return ItemState::Lock;
  const std::int32_t done = flow.GetProgress(world.uId());
  if (done > 0 && done == ConfigExtend::LevelCount(&world)) return ItemState::UnLock;
  return locked ? ItemState::Lock : ItemState::Current;
}

void WorldSelectView::DelayUnlock(IConfigWorld&, Node& card) {
  engine::Sequences::Start(Handle(), UnlockSteps(engine::Ref<Node>(&card)));
}

// After the delay three steps of 0.3 s follow one another: the mask scales to 1; it then grows
// from 0.8 to 1.2 while the lock fades out; last, the lock is hidden and the current mark fades
// in. The whole takes about 0.8 + 0.9 = 1.7 s.
engine::Sequence WorldSelectView::UnlockSteps(engine::Ref<Node> card) {
  co_await engine::WaitSeconds(kUnlockDelay);
  Node* c = card.get();
  // The map may have been cleared during the wait, which destroys the card.
  if (!c || c->IsDestroyed()) co_return;
  AudioManager::PlayOneShot(eAudioId::unlock_section);
  Node* mask = c->Find("lock/mash");
  // The tween callbacks run later, so they hold references they can test instead of raw pointers.
  engine::Ref<Node> lock = c->Find("lock");
  engine::Ref<Node> current = c->Find("current");
  engine::Ref<Node> maskRef = mask;
  engine::DOScale(mask, 1.0f, kUnlockStep).OnComplete([lock, current, maskRef] {
    if (Node* cur = current.get()) {
      // Made transparent before it is activated, so the mark doesn't flash up ahead of its fade.
      SetAlpha(cur, 0);
      cur->SetActive(true);
    }
    FadeNode(lock.get(), 0, kUnlockStep);
    if (Node* m = maskRef.get()) {
      m->rect().SetLocalScale({0.8f, 0.8f});
      engine::DOScale(m, 1.2f, kUnlockStep).OnComplete([lock, current] {
        ShowNode(lock.get(), false);
        FadeNode(current.get(), 1, kUnlockStep);
      });
    }
  });
}

void WorldSelectView::PlayItemAnimation(bool isExit, std::function<void()> callback) {
  engine::Sequences::Start(Handle(), ItemAnimationSteps(isExit, std::move(callback)));
}

engine::Sequence WorldSelectView::ItemAnimationSteps(bool isExit, std::function<void()> callback) {
  const std::string stateName = isExit ? "OnExit" : "OnEnter";
  double waited = 0;
  if (!isExit && selectContext && selectContext->newAchSectionId != -1) {
    const auto& worlds = GameMgr::Instance().GetCurConfig().Worlds();
    const auto found = std::find_if(worlds.begin(), worlds.end(),
                                    [&](IConfigWorld* w) { return w->uId() == selectContext->newAchSectionId; });
    if (found != worlds.end() && scrollRect) {
      const auto k = static_cast<float>(found - worlds.begin());
      const auto n = static_cast<float>(worlds.size());
      // The share of the list above the world is taken from 1 (the top): the third of 5 worlds
      // gives 1 - 2/5 = 0.6. The last world is set to 0, the very bottom, where the formula would
      // give 0.2.
      scrollRect->SetVerticalNormalizedPosition(k + 1 == n ? 0.0f : 1.0f - k / n);
    }
  }
  // Cards not made yet (off the screen) are made after the others, a few a frame.
  std::vector<std::size_t> later;
  for (std::size_t i = 0; i < caches.size(); ++i) {
    Node* card = caches[i].get();
    if (!card) {
      if (!isExit) later.push_back(i);
      continue;
    }
    // The waits add up because each is awaited in turn: at 0.01 s the second card starts after
    // 0.01 s, the third after 0.03 s and the fourth after 0.06 s. The first card and those outside
    // the window don't wait.
    const double wait = itemAnimationIntervalTime * static_cast<double>(i);
    if (InWindow(std::abs(card->rect().anchoredPosition().y)) && wait > 0) {
      waited += wait;
      co_await engine::WaitSeconds(wait);
      // The list can change during the wait, so both the index and the card are read afresh.
      if (i >= caches.size() || !(card = caches[i].get())) continue;
    }
    card->SetActive(true);
    PlayState(*card, stateName);
  }
  // Runs as a sequence of its own, so the callback below doesn't wait for the remaining cards. On
  // exit the list is empty, as cards never made need no exit.
  if (!later.empty()) engine::Sequences::Start(Handle(), MakeCards(std::move(later), stateName));
  if (callback) {
    // The card waits count towards the animation's length: 0.5 s with 0.06 s already waited leaves
    // 0.44 s. When they took longer than that, the callback runs at once.
    const double rest = GetAnimationLength(stateName) - waited;
    if (rest > 0) co_await engine::WaitRealSeconds(rest);
    callback();
  } else {
    co_await engine::NextFrame();
  }
}

engine::Sequence WorldSelectView::MakeCards(std::vector<std::size_t> indices, std::string stateName) {
  int made = 0;
  for (std::size_t index : indices) {
    // The pause comes before the next card, not after a full batch, so 14 cards are made as 6, 6
    // and 2 with two pauses and no idle frame at the end.
    if (made == kCardsPerFrame) {
      made = 0;
      co_await engine::NextFrame();
    }
    Node* card = BuildCard(index);
    ++made;
    if (!card) continue;
    card->SetActive(true);
    PlayState(*card, stateName);
  }
}

void WorldSelectView::PlayFire() {
  if (!selectContext || selectContext->newAchSectionId == -1) return;
  engine::Sequences::Start(Handle(), FireSteps());
}

engine::Sequence WorldSelectView::FireSteps() {
  if (auto* p = p1.get()) {
    ShowNode(p->node(), true);
    p->Play();
  }
  AudioManager::PlayOneShot(eAudioId::firework);
  co_await engine::WaitSeconds(kFireGap);
  if (auto* p = p2.get()) {
    ShowNode(p->node(), true);
    p->Play();
  }
  AudioManager::PlayOneShot(eAudioId::firework);
  // Marks the celebration as done; the scroll in ItemAnimationSteps and PlayFire both skip -1.
  if (selectContext) selectContext->newAchSectionId = -1;
}

void WorldSelectView::onItemClick(std::int32_t worldId) {
  if (leaving_) return;
  IConfigWorld* world = ConfigExtend::GetWorld(GameMgr::Instance().GetCurConfig(), worldId);
  if (!world) return;
  if (GetState(*world, false) == ItemState::Lock) {
    ContextManager::PushTip(LOCKED_TIP);
    return;
  }
  // The choice may run much later, from the dialog's confirm, so it checks that the view still
  // exists before touching it.
  auto choose = [this, alive = Handle(), worldId] {
    if (alive.IsAlive()) SelectSection(worldId);
  };
  // A finished world only leads to the level grid and goes ahead offline; an unfinished one starts
  // a level and needs the network.
  if (GameMgr::Instance().GetProgress(worldId) >= ConfigExtend::LevelCount(world))
    choose();
  else
    ChooseWhenOnline(choose);
}

void WorldSelectView::SelectSection(std::int32_t worldId) {
  // Tested again here because back may have been pressed between the click and a delayed confirm.
  if (leaving_) return;
  leaving_ = true;
  for (const auto& card : caches)
    if (Node* c = card.get())
      if (auto* button = c->GetComponent<engine::Button>()) button->onClick.Clear();
  GameMgr::Instance().currentWorldId = worldId;
  PlayItemAnimation(true, [this, worldId] {
    UIPopSelf();
    GameMgr& flow = GameMgr::Instance();
    IConfigWorld* world = ConfigExtend::GetWorld(flow.GetCurConfig(), worldId);
    // The count of completed levels is passed on as the level to play: 3 of 20 done calls PlayGame
    // with 3, while 20 of 20 opens the grid.
    const std::int32_t done = flow.GetProgress();
    if (world && done < ConfigExtend::LevelCount(world))
      flow.PlayGame(flow.gameType, worldId, done);
    else
      ContextManager::Instance().Push(std::make_shared<LevelSelectContext>());
  });
}

// Touches only cards that exist; those made later read the state of that moment in BuildCard.
void WorldSelectView::refreshUI() {
  for (IConfigWorld* world : GameMgr::Instance().GetCurConfig().Worlds())
    if (Node* card = CardOf(world->uId())) RefreshItem(*world, *card);
}

void WorldSelectView::OnBackClicked() {
  if (leaving_) return;
  leaving_ = true;
  PlayAnimation("OnExit", animatorLayer, 0);
  // No callback is given, because the timer below does the leaving once the view's own exit
  // animation has run its length.
  PlayItemAnimation(true, {});
  engine::TimerExtensions::AttachTimer(*this, GetAnimationLength("OnExit"), [this] {
    UIPopSelf();
    ContextManager::Instance().Push(std::make_shared<HomeContext>());
  });
}

void WorldSelectView::OnUnLockSection(HUIEvent&) { refreshUI(); }

void WorldSelectView::Clear() {
  for (auto& card : caches)
    if (Node* c = card.get()) Node::Destroy(c);
  caches.clear();
}

// Relies on RefreshItem naming each card by its world id; entries without a card are passed over.
Node* WorldSelectView::CardOf(std::int32_t worldId) const {
  const std::string name = std::to_string(worldId);
  for (const auto& card : caches)
    if (Node* c = card.get(); c && c->name() == name) return c;
  return nullptr;
}
