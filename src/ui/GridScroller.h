#pragma once
// GridScroller: a recycling grid inside a scroll view. It sits next to a ScrollRect and
// keeps a fixed pool of item objects, instantiated from the template `_itemPrefab`, only
// enough to cover the viewport and one line more. As the view scrolls, each pooled item is
// placed at the index its position now shows and `_onChange(item, index)` refills it
// whenever its index changes; items past the last index are hidden. The grid runs along the
// scroll direction (vertical: rows of `constraintCount` items from the top; horizontal:
// columns of `constraintCount` items from the left), and sizes the content to hold
// `itemCount` items.
//
// Template settings: "itemPrefab" (template path), "cellSize" ([w, h], default the item
// template's size), "spacing" ([x, y]), "constraintCount" (items across, >= 1).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/ScrollRect.h"

class GridScroller : public engine::Component {
public:
  using OnChange = std::function<void(engine::Node* item, int index)>;

  std::string _itemPrefab;
  engine::Vector2 cellSize{};  // zero: the item template's own size
  engine::Vector2 spacing{};
  int constraintCount = 1;

  // Sizes the content for `itemCount` items, scrolls to `normalizedPosition` and fills
  // every visible item.
  void Init(OnChange onChange, int itemCount, engine::Vector2 normalizedPosition);
  // Refills every visible item at its index.
  void RefreshCurrent();
  // Destroys the pooled items; the grid holds nothing until the next Init.
  void Clear();

  int itemCount() const { return itemCount_; }
  // The pooled items and the index each shows (-1: hidden).
  const std::vector<engine::Ref<engine::Node>>& items() const { return pool_; }
  int IndexOf(const engine::Node* item) const;

  std::string TypeName() const override { return "GridScroller"; }

protected:
  void Awake() override;
  void LateUpdate() override;

private:
  bool Vertical() const;
  engine::Vector2 Cell() const;
  float LineLength() const;  // one line of items along the scroll direction, spacing included
  int FirstVisibleLine() const;
  void EnsurePool();
  void Place(bool refill);

  engine::Ref<engine::ScrollRect> scroll_;
  OnChange onChange_;
  int itemCount_ = 0;
  std::vector<engine::Ref<engine::Node>> pool_;
  std::vector<int> indices_;
  engine::Vector2 prefabSize_{};
};

void RegisterGridScroller();
