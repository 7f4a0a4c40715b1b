#pragma once
// Draws the canvases onto an SDL_Renderer: the draw list of CanvasRenderer in order, each
// item as triangles through SDL_RenderGeometry (images simple, sliced and filled, flat
// colour when there is no sprite, text lines through SDL_ttf, particles), tinted and faded
// by vertex colours and clipped to the rectangle of the masks above it. A camera draws only
// the graphics whose node is on a layer it sees. The same code
// drives a hardware renderer of a window and the software renderer of an offscreen
// surface. The screen (Device::ScreenWidth × ScreenHeight, y up) is stretched over the
// target (its logical size when one is set), so a small window shows the whole screen, or
// over the viewport when one is set: a rectangle of the target (a window keeps the design's
// shape in one), the rest of the target showing the clear colour. Consecutive items with the
// same texture and clip go out in one call.
//
// RenderFrameIfChanged draws only when the frame would look different from the last one
// drawn (FrameSnapshot) or a redraw was asked for (Redraw); a window showing a still screen
// then costs next to nothing. RenderFrame always draws (screenshots, offscreen frames).
//
// Making a renderer installs the SDL_ttf text measurer, and each frame puts it back if a host
// reset took it away, so texts are laid out with the advances they are drawn with.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdl/FrameSnapshot.h"
#include "platform/sdl/RenderGeometry.h"
#include "platform/sdl/SoftwareGeometry.h"
#include "platform/sdl/TextLineCache.h"
#include "platform/sdl/TextureCache.h"

namespace engine {

struct DrawItem;

class Renderer {
public:
  // The target stays the caller's; it must outlive this renderer.
  explicit Renderer(SDL_Renderer* target);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the target and draws the current draw list (the caller presents or reads it).
  void RenderFrame();
  // Clears and draws the draw list when the frame would look different from the last one
  // drawn; true when it drew (and the caller should present).
  bool RenderFrameIfChanged();
  // Frames drawn so far, by either of the two.
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  // Draws items onto the target as it is.
  void Draw(const std::vector<DrawItem>& items);

  // The colour the target is cleared to, unless the first camera by depth clears to a solid
  // colour of its own. Opaque black by default.
  Color clearColor() const { return clearColor_; }
  void SetClearColor(Color color) { clearColor_ = color; }

  // The rectangle of the target (in its pixels) the screen is drawn into; nullopt: all of it.
  const std::optional<SDL_Rect>& viewport() const { return viewport_; }
  void SetViewport(std::optional<SDL_Rect> viewport) { viewport_ = viewport; }

  SDL_Renderer* target() const { return target_; }
  // Stretched pieces the software renderer keeps prepared (see SoftwareGeometry).
  std::size_t preparedPieces() const { return softwareGeometry_.preparedPieces(); }
  TextureCache& textures() { return textures_; }
  TextLineCache& textLines() { return lines_; }

private:
  FrameSetting CurrentSetting() const;
  void DrawFrame(const std::vector<DrawItem>& items, const FrameSetting& setting);
  void BeginFrame(const FrameSetting& setting);
  void DrawImage(const DrawItem& item);
  void DrawText(const DrawItem& item);
  // Points the batch at a texture and clip, sending what was gathered before if they differ;
  // false when the item's clip leaves nothing to draw.
  bool Use(const UploadedTexture& texture, const DrawItem& item);
  void Flush();

  SDL_Renderer* target_;
  bool software_ = false;  // SDL's software renderer: see SoftwareGeometry
  SoftwareGeometry softwareGeometry_;
  TextureCache textures_;
  TextLineCache lines_;
  Color clearColor_ = Color::Black();
  std::optional<SDL_Rect> viewport_;
  FrameSnapshot shown_;
  std::uint64_t framesDrawn_ = 0;
  ScreenMapping map_;
  GeometryBatch batch_;
  UploadedTexture batchTexture_;
  bool batchClipped_ = false;
  SDL_Rect batchClip_{};
};

}  // namespace engine
