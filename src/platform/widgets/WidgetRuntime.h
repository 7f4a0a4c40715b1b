#pragma once
// The widgets module's place in the frame loop. The first widget, input event or table
// change hooks the module in: pointer and key events are dispatched in the input phase,
// root canvases follow the screen and dirty layouts are rebuilt in the layout phase. A host
// reset unhooks it and returns every static table of the module to its starting state.

namespace engine {

class WidgetRuntime {
public:
  static void EnsureHooked();
  // Something that decides the drawing order changed (a graphic, canvas, group, mask or
  // camera came or went, or a canvas was re-sorted).
  static void InvalidateDrawOrder();
  static void Reset();
};

}  // namespace engine
