/*
 * Shows a long list with a small ring of reused item nodes. Init builds the pool if needed, sizes
 * the content, sets the scroll position and places every item; after that LateUpdate places items
 * again each frame, touching only slots whose index changed. Place works from the first visible
 * line, which is derived from the content's offset and the line length. The vectors pool_ and
 * indices_ run in parallel: indices_[i] is the index shown by pool_[i], or -1 when it is hidden.
 */
#include "ui/GridScroller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "platform/widgets/WidgetSettings.h"

void GridScroller::Awake() { scroll_ = node()->GetComponent<engine::ScrollRect>(); }

// Vertical is the default: horizontal layout needs a scroll view that scrolls horizontally and not
// vertically.
bool GridScroller::Vertical() const { return !scroll_ || scroll_->vertical() || !scroll_->horizontal(); }

// Both sides of cellSize must be positive, otherwise the whole size comes from the template. That
// fallback is zero until EnsurePool has measured the first item.
engine::Vector2 GridScroller::Cell() const {
  return (cellSize.x > 0 && cellSize.y > 0) ? cellSize : prefabSize_;
}

float GridScroller::LineLength() const {
  const engine::Vector2 cell = Cell();
  return Vertical() ? cell.y + spacing.y : cell.x + spacing.x;
}

int GridScroller::FirstVisibleLine() const {
  const engine::Node* content = scroll_ ? scroll_->content() : nullptr;
  const float line = LineLength();
  if (!content || line <= 0) return 0;
  const engine::Vector2 at = content->rect().anchoredPosition();
  const float scrolled = Vertical() ? at.y : -at.x;
  return static_cast<int>(std::floor(std::max(0.0f, scrolled) / line));
}

int GridScroller::IndexOf(const engine::Node* item) const {
  for (std::size_t i = 0; i < pool_.size(); ++i)
    if (pool_[i].get() == item) return indices_[i];
  // A node outside the pool gives -1, the same answer as a hidden pooled item.
  return -1;
}

void GridScroller::EnsurePool() {
  engine::Node* content = scroll_ ? scroll_->content() : nullptr;
  // An existing pool is kept as it is, so a changed viewport, cell size or constraintCount affects
  // the number of items only after Clear and another Init.
  if (!content || !pool_.empty() || _itemPrefab.empty()) return;
  engine::Node* first = engine::Templates::Instantiate(_itemPrefab, content);
  if (!first) {
    engine::Log::Error("GridScroller: item template \"" + _itemPrefab + "\" cannot be made");
    return;
  }
  // Must come before LineLength, which may fall back on this size.
  prefabSize_ = first->rect().sizeDelta();
  const float line = LineLength();
  const engine::Node* view = scroll_->viewRect();
  const float viewLength = view ? (Vertical() ? view->rect().size().y : view->rect().size().x) : 0;
  // The extra line covers the one partly scrolled out at the start. A viewport of 500 with lines
  // of 120 gives 5 + 1 = 6 lines, so 18 items at 3 across.
  const int lines = line > 0 ? static_cast<int>(std::ceil(viewLength / line)) + 1 : 1;
  const int size = std::max(1, lines) * std::max(1, constraintCount);
  pool_.push_back(first);
  for (int i = 1; i < size; ++i)
    if (engine::Node* item = engine::Templates::Instantiate(_itemPrefab, content)) pool_.push_back(item);
  indices_.assign(pool_.size(), -1);
  for (auto& item : pool_) {
    item->rect().SetAnchors({0, 1}, {0, 1});
    item->rect().SetPivot({0.5f, 0.5f});
    item->SetActive(false);
  }
}

void GridScroller::Init(OnChange onChange, int itemCount, engine::Vector2 normalizedPosition) {
  onChange_ = std::move(onChange);
  itemCount_ = std::max(0, itemCount);
  EnsurePool();
  engine::Node* content = scroll_ ? scroll_->content() : nullptr;
  if (!content) return;
  const int across = std::max(1, constraintCount);
  // Rounds up so that a partly filled last line counts: 10 items at 3 across take 4 lines. The
  // length then drops the spacing after the last line, and the clamp keeps an empty list at 0.
  const int lines = (itemCount_ + across - 1) / across;
  const float length = std::max(0.0f, lines * LineLength() - (Vertical() ? spacing.y : spacing.x));
  if (Vertical()) {
    content->rect().SetAnchors({0, 1}, {1, 1});
    content->rect().SetPivot({0.5f, 1});
    content->rect().SetSizeDelta({0, length});
  } else {
    content->rect().SetAnchors({0, 0}, {0, 1});
    content->rect().SetPivot({0, 0.5f});
    content->rect().SetSizeDelta({length, 0});
  }
  // The content has its new size by now, which matters because a normalized position is relative
  // to that size.
  scroll_->StopMovement();
  scroll_->SetNormalizedPosition(normalizedPosition);
  Place(true);
}

void GridScroller::RefreshCurrent() { Place(true); }

void GridScroller::Clear() {
  for (auto& item : pool_)
    if (item) engine::Node::Destroy(item.get());
  pool_.clear();
  indices_.clear();
  itemCount_ = 0;
}

// Walks poolSize consecutive indices from the first visible line, so the modulo gives each index
// its own slot. With 18 items, moving from first index 0 to 3 leaves 3..17 in their slots and
// reuses slots 0..2 for 18..20. With refill set, unchanged items are filled again too.
void GridScroller::Place(bool refill) {
  if (pool_.empty()) return;
  const int across = std::max(1, constraintCount);
  const int poolSize = static_cast<int>(pool_.size());
  const int first = FirstVisibleLine() * across;
  const engine::Vector2 cell = Cell();
  for (int index = first; index < first + poolSize; ++index) {
    const int slot = index % poolSize;
    engine::Node* item = pool_[slot].get();
    if (!item) continue;
    if (index >= itemCount_) {
      item->SetActive(false);
      indices_[slot] = -1;
      continue;
    }
    if (indices_[slot] == index && !refill) continue;
    // Recorded before the callback, so IndexOf already gives the new index inside it.
    indices_[slot] = index;
    const int line = index / across, place = index % across;
    const int column = Vertical() ? place : line, row = Vertical() ? line : place;
    // Items are anchored at the content's top left with a centred pivot, so half a cell is added
    // and y runs downwards as negative values.
    item->rect().SetAnchoredPosition({column * (cell.x + spacing.x) + cell.x / 2,
                                      -(row * (cell.y + spacing.y) + cell.y / 2)});
    item->SetActive(true);
    if (onChange_) onChange_(item, index);
  }
}

void GridScroller::LateUpdate() { Place(false); }

void RegisterGridScroller() {
  engine::ComponentRegistry::Register<GridScroller>(
      "GridScroller", [](GridScroller& grid, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("GridScroller", settings, reader);
        if (auto v = read.String("itemPrefab")) grid._itemPrefab = *v;
        if (auto v = read.Vec2("cellSize")) grid.cellSize = *v;
        if (auto v = read.Vec2("spacing")) grid.spacing = *v;
        if (auto v = read.Int("constraintCount", 1)) grid.constraintCount = *v;
        read.Finish();
      });
}
