#pragma once
// WorldSelectView: the map of worlds. One card per configured world, in list order, showing
// the world's name, its completed levels "n/m" and one of three states: locked (a lock over
// a dimming mask, with the stars it needs), current (open, not finished) or completed. A
// locked world whose unlock rule is met when the map opens shows its lock first and unlocks
// in an animation 0.8 s later. The cards of the screen come in one after another (those
// below it are made a few a frame after them, so a long map opens at once); a world named by the
// context's newAchSectionId is scrolled to and celebrated with fireworks. Choosing an open
// world plays its next unplayed level or, when it is finished, opens its level grid.
//
// Cards are copies of the card template ("item", default View/Menus/WorldCard.prefab) named
// by world id, with the children "bg/<slot>" (one backdrop per colour slot 1 .. N-1), the
// texts "name", "txt_unlock_star", "text_star" and the marks "complete", "current", "lock"
// and "lock/mash". The slots cycle 1 .. N-1 over the N colours of sectionItemColors (the
// texts' colour per slot; slot 0 is never used).
//
// Template settings: "group", "trans" (nodes), "scrollRect" (ScrollRect), "title" (Text),
// "p1", "p2" (ParticleEmitters), "btnBack" (Button), "playerInfoAnchor" (the currency bar's place), "item" (template path),
// "sectionItemColors" (colours), "startPosition", "itemHeight", "spacingBottom",
// "itemAnimationIntervalTime" (numbers).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ParticleEmitter.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "ui/AnimateView.h"

class IConfigWorld;
class HUIEvent;
class WorldSelectContext;

class WorldSelectView : public AnimateView {
public:
  enum class ItemState : std::int32_t { Lock = 0, Current = 1, UnLock = 2 };

  static constexpr const char* CARD_TEMPLATE = "View/Menus/WorldCard.prefab";
  static constexpr double kUnlockDelay = 0.8;
  static constexpr double kUnlockStep = 0.3;
  static constexpr double kFireGap = 0.3;
  static constexpr float kTransTop = -140;
  // The cards of about one screen that come in one after another.
  static constexpr int kAnimatedWindow = 8;
  // The cards below or above the screen are made this many a frame as the entry reaches them.
  static constexpr int kCardsPerFrame = 6;
  static constexpr const char* LOCKED_TIP = "当前关卡未解锁,请挑战关卡或每日挑战获得星星以解锁更多关卡!";

  engine::Ref<engine::Node> group;
  std::string item = CARD_TEMPLATE;
  engine::Ref<engine::Text> title;
  // The player's star balance beside the header, which the locked cards' needs compare to.
  engine::Ref<engine::Text> starCount;
  // One entry per world in list order; a card below or above the screen is made during the
  // entry animation, its entry is empty until then.
  std::vector<engine::Ref<engine::Node>> caches;
  float startPosition = 75;
  float itemHeight = 240;
  float spacingBottom = 68;
  float itemAnimationIntervalTime = 0.01f;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::ParticleEmitter> p1;
  engine::Ref<engine::ParticleEmitter> p2;
  // The context the view was entered with (the map's own record of it).
  std::shared_ptr<WorldSelectContext> selectContext;
  engine::Ref<engine::Node> trans;
  std::vector<engine::Color> sectionItemColors;
  std::int32_t itemIndex = 0;
  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::Node> playerInfoAnchor;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;

  void initUI();
  // The next colour slot in itemIndex: 1 .. N-1 in turn.
  void NextSlot();
  // Makes a card in the current colour slot and fills it.
  engine::Node* CreateItem(IConfigWorld& world, ItemState& state);
  ItemState RefreshItem(IConfigWorld& world, engine::Node& card);
  ItemState GetState(IConfigWorld& world, bool unlockByLogic);
  void DelayUnlock(IConfigWorld& world, engine::Node& card);
  void PlayItemAnimation(bool isExit, std::function<void()> callback);
  void PlayFire();
  void onItemClick(std::int32_t worldId);
  void SelectSection(std::int32_t worldId);
  void refreshUI();
  void OnBackClicked();
  void OnUnLockSection(HUIEvent& hUIEvent);
  void Clear();

  // The card of a world in caches, or none.
  engine::Node* CardOf(std::int32_t worldId) const;

  std::string TypeName() const override { return "WorldSelectView"; }

protected:
  void OnDestroy() override;

private:
  // The card of the world at that index, made (in its slot) when it is not yet.
  engine::Node* BuildCard(std::size_t index);
  // How far below the group's top a world's card sits.
  float CardY(const IConfigWorld& world) const;
  // Within the window of cards on screen, given the group's scroll.
  bool InWindow(float y) const;
  engine::Sequence ItemAnimationSteps(bool isExit, std::function<void()> callback);
  // Makes the cards of those indices, kCardsPerFrame a frame, and starts their animation.
  engine::Sequence MakeCards(std::vector<std::size_t> indices, std::string stateName);
  engine::Sequence UnlockSteps(engine::Ref<engine::Node> card);
  engine::Sequence FireSteps();
  void Listen(bool on);
  // Leaving (a world chosen or back): the cards and the back button stop answering.
  bool leaving_ = false;
  std::vector<std::int32_t> slots_;  // each world's colour slot
};
