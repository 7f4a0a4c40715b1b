#pragma once
// Asking for the next frame to be drawn. A window draws a frame only when it would look
// different from the one on show (see FrameSnapshot); what changes the picture without
// changing what the canvases draw (the window uncovered, resized or shown again) asks for a
// redraw here. Each renderer remembers the request it last drew, so one request reaches
// every renderer once.

#include <cstdint>

namespace engine {

class Redraw {
public:
  static void Request();
  // Grows by one with each request.
  static std::uint64_t Generation();
};

}  // namespace engine
