/*
 * Turns a free horizontal scroll into page steps. A drag stops any running move, and its end picks
 * a page and starts smoothPageTo, which only sets a target; Update then moves the content frame by
 * frame. Jumps and smooth moves both clamp the index and report it through SetPageIndex.
 */
#include "ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/WidgetSettings.h"

void PageView::Awake() { scroll_ = node()->GetComponent<engine::ScrollRect>(); }

// Only active children count as pages, so hiding one changes the resting position of the others.
int PageView::PageCount() const {
  const engine::ScrollRect* scroll = scroll_.get();
  if (!scroll || !scroll->content()) return 0;
  int count = 0;
  const engine::Node* content = scroll->content();
  for (std::size_t i = 0; i < content->childCount(); ++i)
    if (content->GetChild(i)->activeSelf()) ++count;
  return count;
}

// With 5 pages, page 2 rests at 2 / 4 = 0.5. A single page rests at 0, which also avoids dividing
// by zero.
float PageView::PagePosition(int index) const {
  const int pages = PageCount();
  return pages > 1 ? static_cast<float>(index) / static_cast<float>(pages - 1) : 0.0f;
}

int PageView::ClampPage(int index) const { return std::clamp(index, 0, std::max(PageCount() - 1, 0)); }

void PageView::pageTo(int index) {
  if (!scroll_ || PageCount() == 0) return;
  index = ClampPage(index);
  moving_ = false;
  scroll_->StopMovement();
  scroll_->SetHorizontalNormalizedPosition(PagePosition(index));
  SetPageIndex(index);
}

void PageView::smoothPageTo(int index) {
  if (!scroll_ || PageCount() == 0) return;
  index = ClampPage(index);
  scroll_->StopMovement();
  target_ = PagePosition(index);
  elapsed_ = 0;
  moving_ = true;
  // The new page is reported when the move starts, not when it arrives.
  SetPageIndex(index);
}

void PageView::SetPageIndex(int index) {
  if (index == currentPageIndex) return;
  // Stored before the callback, so a listener reading currentPageIndex sees the new page.
  currentPageIndex = index;
  if (OnPageChanged) OnPageChanged(index);
}

void PageView::OnBeginDrag(engine::PointerEventData&) {
  if (!scroll_) return;
  dragging_ = true;
  moving_ = false;
  dragStart_ = scroll_->horizontalNormalizedPosition();
}

void PageView::OnEndDrag(engine::PointerEventData&) {
  if (!scroll_ || !dragging_) return;
  dragging_ = false;
  const int pages = PageCount();
  if (pages == 0) return;
  float pos = scroll_->horizontalNormalizedPosition();
  // With 5 pages and sensitivity 3, a drag from 0 to 0.08 is projected to 0.08 + 0.24 = 0.32,
  // nearest to page 1 at 0.25. On a tie the lower page wins.
  pos = std::clamp(pos + (pos - dragStart_) * sensitivity, 0.0f, 1.0f);
  int nearest = 0;
  for (int i = 1; i < pages; ++i)
    if (std::abs(PagePosition(i) - pos) < std::abs(PagePosition(nearest) - pos)) nearest = i;
  smoothPageTo(nearest);
}

void PageView::Update() {
  if (!moving_ || dragging_ || !scroll_) return;
  elapsed_ += static_cast<float>(engine::Time::deltaTime());
  // The share applies to the distance still left, not to the whole way. At smooting 4, 0.05
  // seconds in gives 0.2 of the rest; from 0.25 seconds on it is 1, which lands on the target and
  // ends the move.
  const float t = std::min(elapsed_ * smooting, 1.0f);
  const float from = scroll_->horizontalNormalizedPosition();
  scroll_->StopMovement();
  scroll_->SetHorizontalNormalizedPosition(from + (target_ - from) * t);
  if (t >= 1) moving_ = false;
}

void RegisterPageView() {
  engine::ComponentRegistry::Register<PageView>(
      "PageView", [](PageView& view, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("PageView", settings, reader);
        if (auto v = read.Number("sensitivity", 0.001f)) view.sensitivity = *v;
        if (auto v = read.Number("smooting", 0.001f)) view.smooting = *v;
        read.Finish();
      });
}
