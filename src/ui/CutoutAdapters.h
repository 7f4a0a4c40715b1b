#pragma once
// Components that keep a view clear of a display cut-out (notch): the safe-area panel of a
// view, a title bar that reaches up behind the notch, and a camera that leaves bands free.
//
// Template settings: CutoutSafeArea "officeBottom" (number), "isDisposeBannerOffice" (bool);
// CutoutTitleAdapter "defaultHeight" (number).

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Camera.h"

// On a view's safe-area panel (stretched vertically): keeps its top edge below the notch band
// and its bottom edge above the bottom band plus officeBottom (room for a banner, say).
class CutoutSafeArea : public engine::Component {
public:
  float officeBottom = 0;
  bool isDisposeBannerOffice = true;

  // Sets the extra bottom margin; re-lays out the panel while isDisposeBannerOffice.
  void SetOfficeBottom(float office);
  void Refresh();

  std::string TypeName() const override { return "CutoutSafeArea"; }

protected:
  void OnEnable() override { Refresh(); }
};

// On a title bar anchored at the top: on a notched screen it moves up by the notch band and
// grows by as much, so its lower edge stays where it was.
class CutoutTitleAdapter : public engine::Component {
public:
  float defaultHeight = 0;

  void Refresh();

  std::string TypeName() const override { return "CutoutTitleAdapter"; }

protected:
  void OnEnable() override { Refresh(); }
};

// On a camera's node: the viewport the camera should draw into, narrowed on a notched screen.
// The engine's cameras draw to the whole screen, so the rect is kept here for whoever lays
// the picture out.
class ScreenCutoutCamera : public engine::Component {
public:
  engine::Ref<engine::Camera> camera;
  engine::Rect cutoutSize{0, 0.02f, 1, 0.96f};
  engine::Rect normalSize{0, 0, 1, 1};

  void RefreshViewRect();
  engine::Rect GetViewrectSize() const { return viewRect_; }

  std::string TypeName() const override { return "ScreenCutoutCamera"; }

protected:
  void Start() override { RefreshViewRect(); }

private:
  engine::Rect viewRect_{0, 0, 1, 1};
};

void RegisterCutoutAdapters();
