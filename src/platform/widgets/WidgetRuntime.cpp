/*
 * Hooks the widgets into the frame loop and clears their shared state on a host reset.
 * EnsureHooked adds the handlers once until Reset clears the flag, after which the next call adds
 * them again.
 */
#include "platform/widgets/WidgetRuntime.h"

#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/TextMeasurer.h"
#include "platform/widgets/input/Input.h"
#include "platform/widgets/layout/LayoutRebuilder.h"

namespace engine {
namespace {

struct RuntimeState {
  bool hooked = false;
  // Stays true across resets, so the host gets one reset callback however often the handlers are
  // re-added.
  bool resetRegistered = false;
};

RuntimeState& state() {
  static RuntimeState s;
  return s;
}

}  // namespace

void WidgetRuntime::EnsureHooked() {
  auto& s = state();
  if (s.hooked) return;
  s.hooked = true;
  if (!s.resetRegistered) {
    s.resetRegistered = true;
    OnHostReset([] { WidgetRuntime::Reset(); });
  }
  FrameLoop::AddHandler(FramePhase::Input, "input", [] { Input::RunInputPhase(); });
  FrameLoop::AddHandler(FramePhase::Layout, "canvas layout", [] {
    // Root canvases update first, so the layout pass works from this frame's canvases.
    Canvas::UpdateRootCanvases();
    LayoutRebuilder::RunLayoutPass();
  });
}

void WidgetRuntime::InvalidateDrawOrder() { CanvasRenderer::Invalidate(); }

void WidgetRuntime::Reset() {
  state().hooked = false;  // the frame loop dropped its handlers already
  Input::Reset();
  InputField::ResetFocus();
  LayoutRebuilder::Reset();
  CanvasRenderer::Reset();
  LayerMask::Reset();
  SortingLayer::Reset();
  TextMeasurer::Reset();
}

}  // namespace engine
