/*
 * Shows one day of the daily challenge as a cell with a number, a progress ring, a completed mark
 * and a selection mark. Init fills the cell for a date and decides whether it can be clicked, and
 * Clean empties and hides it. A click goes to the DailyView given to Init. `textColor`, chosen in
 * Init, is what SetSelect restores on deselection, so Init comes first.
 */
#include "daily/DailyChallengeItem.h"

#include <tuple>
#include <vector>

#include "daily/DailyView.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/WidgetSettings.h"
#include "platform/widgets/WidgetTweens.h"
#include "play/GameScreensBinding.h"
#include "ui/UIComponents.h"
#include "util/GameUtil.h"

void DailyChallengeItem::Awake() {
  // A button bound from the settings wins; otherwise the one on this node is used.
  if (!btn) btn = node()->GetComponent<engine::Button>();
  if (engine::Button* b = btn.get()) b->onClick.Add(engine::Delegate<void()>(this, &DailyChallengeItem::OnClick));
}

void DailyChallengeItem::OnDestroy() {
  StopFill();
  // Removal needs a delegate equal to the one added in Awake: same object, same method.
  if (engine::Button* b = btn.get()) b->onClick.Remove(engine::Delegate<void()>(this, &DailyChallengeItem::OnClick));
}

void DailyChallengeItem::StopFill() {
  if (tweener) tweener.Kill();
  tweener = {};
}

void DailyChallengeItem::Init(std::int32_t year_, std::int32_t month_, std::int32_t day_, std::int32_t offset,
                              const engine::DateTime& now, float progress, bool /*isCurMonth*/, DailyView* view) {
  year = year_;
  month = month_;
  day = day_;
  dailyView = view;
  // A finished day keeps this value, so its button is switched off below.
  isClick = false;
  node()->SetName(GameUtil::Format("{0}-{1}-{2}_{3}", std::vector<FormatArg>{year, month, day, offset}));
  engine::Text* text = txtDay.get();
  if (progress >= 1) {
    ShowNode(completeGo.get(), true);
    if (text) ShowNode(text->node(), false);
    if (engine::Image* ring = progressImg.get()) ShowNode(ring->node(), false);
  } else {
    ShowNode(completeGo.get(), false);
    // A cell can be filled again while its last animation runs; without this, two tweens would
    // drive the same ring.
    StopFill();
    if (engine::Image* ring = progressImg.get()) {
      ShowNode(ring->node(), true);
      ring->SetFillAmount(0);
      tweener = engine::DOFillAmount(ring, progress, kFillSeconds);
      // The delay grows with the day number, so day 10 starts ten times as late as day 1 and the
      // rings fill one after another.
      tweener.SetDelay(day * kFillStagger);
    }
    // Tuples compare year first, then month, then day, so 31 December comes before 1 January of
    // the next year. Today itself is playable.
    const bool playable = std::make_tuple(year, month, day) <= std::make_tuple(now.Year(), now.Month(), now.Day());
    textColor = playable ? beforeColor : futureColor;
    isClick = playable;
    if (text) {
      text->SetText(std::to_string(day));
      text->SetColor(textColor);
      ShowNode(text->node(), true);
    }
  }
  if (engine::Button* b = btn.get()) b->SetInteractable(isClick);
  ShowNode(node(), true);
}

void DailyChallengeItem::SetSelect(bool value) {
  ShowNode(curImg.get(), value);
  if (engine::Text* text = txtDay.get()) text->SetColor(value ? engine::Color::White() : textColor);
}

// Stops the animation before hiding anything, so no tween goes on changing the ring of an emptied
// cell.
void DailyChallengeItem::Clean() {
  StopFill();
  if (engine::Text* text = txtDay.get()) {
    text->SetText("");
    ShowNode(text->node(), false);
  }
  ShowNode(completeGo.get(), false);
  if (engine::Image* ring = progressImg.get()) ShowNode(ring->node(), false);
  SetSelect(false);
  ShowNode(curImg.get(), false);
  if (engine::Button* b = btn.get()) b->SetInteractable(false);
  isClick = false;
  ShowNode(node(), false);
}

void DailyChallengeItem::OnClick() {
  GameUtil::Log("click " + node()->name());
  // The cell does not mark itself; it passes itself to the view and leaves the selection there.
  if (DailyView* view = dailyView.get()) view->SetSelect(this);
}

void RegisterDailyChallengeItem() {
  engine::ComponentRegistry::Register<DailyChallengeItem>(
      "DailyChallengeItem",
      [](DailyChallengeItem& item, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("DailyChallengeItem", settings, reader);
        BindField(read, "completeGo", item.completeGo);
        BindField(read, "progressImg", "Image", item.progressImg);
        BindField(read, "curImg", item.curImg);
        BindField(read, "txtDay", "Text", item.txtDay);
        BindField(read, "btn", "Button", item.btn);
        // A colour missing from the settings leaves the component's own default in place.
        if (auto c = read.ColorValue("beforeColor")) item.beforeColor = *c;
        if (auto c = read.ColorValue("futureColor")) item.futureColor = *c;
        read.Finish();
      });
}
