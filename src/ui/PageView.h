#pragma once
// PageView: a horizontal paged scroller. It sits next to a ScrollRect whose content holds
// one child per page, laid out side by side; page i rests at the horizontal normalized
// position i / (pages - 1). After a drag it settles on the page nearest to where the drag
// would carry on: the distance dragged is taken `sensitivity` times more, so a fast, short
// flick still turns one page. Settling eases towards the page at rate `smooting` and stops
// after 1 / `smooting` seconds. `OnPageChanged(index)` reports each new page;
// `currentPageIndex` is -1 until the first page is chosen.
//
// Template settings: "sensitivity", "smooting" (numbers > 0).

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/input/EventHandlers.h"

class PageView : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
  float sensitivity = 3;
  float smooting = 4;
  int currentPageIndex = -1;
  std::function<void(int)> OnPageChanged;

  int PageCount() const;
  // Jumps to the page at once.
  void pageTo(int index);
  // Moves to the page smoothly.
  void smoothPageTo(int index);
  void pageToNext() { smoothPageTo(currentPageIndex + 1); }
  void pageToPrev() { smoothPageTo(currentPageIndex - 1); }
  // Records the page and reports it when it changed.
  void SetPageIndex(int index);
  bool IsMoving() const { return moving_; }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  std::string TypeName() const override { return "PageView"; }

protected:
  void Awake() override;
  void Update() override;

private:
  float PagePosition(int index) const;
  int ClampPage(int index) const;

  engine::Ref<engine::ScrollRect> scroll_;
  bool dragging_ = false;
  bool moving_ = false;
  float dragStart_ = 0;
  float target_ = 0;
  float elapsed_ = 0;
};

void RegisterPageView();
