/*
 * Draws a frame's items on an SDL renderer, gathering neighbouring items with the same texture and
 * clip into one draw call. RenderFrame and RenderFrameIfChanged collect the draw list and setting,
 * record them in shown_ and run DrawFrame; the second stops early when nothing differs. DrawImage
 * and DrawText get a texture, call Use to make it and the item's clip current, then add triangles
 * to batch_. Use must come before adding, because it flushes what was gathered under the previous
 * state. List order is kept, so later items cover earlier ones.
 */
#include "platform/sdl/Renderer.h"

#include <cmath>

#include "platform/core/Redraw.h"
#include "platform/device/Device.h"
#include "platform/scene/Node.h"
#include "platform/sdl/TtfTextMeasurer.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Text.h"

namespace engine {
namespace {

// The clip rectangle of a mask on the target, in whole pixels.
SDL_Rect targetClip(const ScreenMapping& map, const Rect& mask) {
  // The y axis flips, so the mask's yMax gives the top edge. Edges are rounded rather than sizes,
  // so masks that touch still touch on the target. At scale 0.5 and screen height 100, a mask over
  // x 11 to 21 and y 20 to 40 gives {6, 30, 5, 10}.
  SDL_FPoint a = map.Map({mask.xMin(), mask.yMax()});
  SDL_FPoint b = map.Map({mask.xMax(), mask.yMin()});
  int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
  int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
  return {x0, y0, x1 - x0, y1 - y0};
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace

Renderer::Renderer(SDL_Renderer* target) : target_(target), textures_(target), lines_(textures_) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  TtfTextMeasurer::Install();
}

Renderer::~Renderer() = default;

FrameSetting Renderer::CurrentSetting() const {
  FrameSetting s;
  s.clear = clearColor_;
  // The loop looks at the first camera alone; when that one does not clear to a solid colour,
  // clearColor_ stands.
  for (Camera* camera : Camera::allCameras()) {
    if (camera->clearFlags() == CameraClearFlags::SolidColor) s.clear = camera->backgroundColor();
    break;
  }
  // BeginFrame clears opaquely whatever the alpha, so it is pinned here to keep a change in it
  // from causing a redraw.
  s.clear.a = 1;
  SDL_RenderGetLogicalSize(target_, &s.targetWidth, &s.targetHeight);
  // SDL reports a logical size of 0 by 0 when none is set; the real output size is used then.
  if (s.targetWidth <= 0 || s.targetHeight <= 0) SDL_GetRendererOutputSize(target_, &s.targetWidth, &s.targetHeight);
  s.viewport = viewport_.value_or(SDL_Rect{0, 0, s.targetWidth, s.targetHeight});
  s.screenWidth = Device::ScreenWidth() > 0 ? Device::ScreenWidth() : s.viewport.w;
  s.screenHeight = Device::ScreenHeight() > 0 ? Device::ScreenHeight() : s.viewport.h;
  s.redrawGeneration = Redraw::Generation();
  return s;
}

void Renderer::BeginFrame(const FrameSetting& setting) {
  if (software_) softwareGeometry_.BeginFrame();
  // A host reset puts the headless measurer back; texts are measured as they are drawn.
  if (!dynamic_cast<const TtfTextMeasurer*>(&TextMeasurer::Current())) TtfTextMeasurer::Install();
  const SDL_Rect& view = setting.viewport;
  // The viewport's offset is left out of the mapping because SDL adds it. With a 1280 by 720
  // screen in a 640 by 360 viewport both scales are 0.5, and screen point (100, 720) maps to (50,
  // 0).
  map_.scaleX = static_cast<float>(view.w) / static_cast<float>(setting.screenWidth);
  map_.scaleY = static_cast<float>(view.h) / static_cast<float>(setting.screenHeight);
  map_.screenHeight = static_cast<float>(setting.screenHeight);

  SDL_Color c = ToSdlColor(setting.clear);
  SDL_RenderSetViewport(target_, nullptr);
  SDL_RenderSetClipRect(target_, nullptr);
  SDL_SetRenderDrawColor(target_, c.r, c.g, c.b, 255);
  SDL_RenderClear(target_);
  // Drawing (and clip rectangles) count from the viewport's corner, and stay inside it.
  if (viewport_) SDL_RenderSetViewport(target_, &view);
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
  // Use compares against these fields, so they must match the clip reset above; a stale value
  // would make it skip a needed clip change.
  batchTexture_ = {};
  batchClipped_ = false;
}

void Renderer::DrawFrame(const std::vector<DrawItem>& items, const FrameSetting& setting) {
  BeginFrame(setting);
  Draw(items);
  // Draw has flushed by now, so no gathered triangles still wait for a line's texture.
  lines_.EndFrame();
  ++framesDrawn_;
}

void Renderer::RenderFrame() {
  std::vector<DrawItem> items = CanvasRenderer::CollectDrawList();
  FrameSetting setting = CurrentSetting();
  // The result is ignored because this frame is drawn regardless, but the snapshot must be kept
  // for RenderFrameIfChanged to compare with.
  shown_.Update(items, setting);
  DrawFrame(items, setting);
}

bool Renderer::RenderFrameIfChanged() {
  std::vector<DrawItem> items = CanvasRenderer::CollectDrawList();
  FrameSetting setting = CurrentSetting();
  if (!shown_.Update(items, setting)) return false;
  DrawFrame(items, setting);
  return true;
}

void Renderer::Draw(const std::vector<DrawItem>& items) {
  for (const DrawItem& item : items) {
    if (item.color.a <= 0) continue;
    // The draw list leaves out canvases their camera does not see; nodes on a layer of their
    // own that the camera does not see are left out here.
    if (CulledByCamera(item)) continue;
    if (item.kind == DrawKind::Text)
      DrawText(item);
    else
      DrawImage(item);
  }
  Flush();
  SDL_RenderSetClipRect(target_, nullptr);
  batchClipped_ = false;
}

void Renderer::DrawImage(const DrawItem& item) {
  UploadedTexture uploaded;
  UvRect uv;
  // An item without a sprite texture goes on with the default `uploaded` and is drawn in its plain
  // colour.
  if (item.sprite && item.sprite->texture) {
    uploaded = textures_.Get(*item.sprite->texture);
    if (!uploaded.texture) return;  // reported when it failed to load
    uv = SpriteUv(item.sprite->rect, uploaded.width, uploaded.height);
  }
  if (!Use(uploaded, item)) return;
  AppendImage(batch_, map_, item, uv);
}

void Renderer::DrawText(const DrawItem& item) {
  const auto* text = dynamic_cast<const Text*>(item.graphic.get());
  if (!text || text->text().empty()) return;
  TextLayout layout = text->Layout();
  SDL_Color color = ToSdlColor(item.color);
  for (const TextLine& line : layout.lines) {
    UploadedTexture uploaded = lines_.Line(text->font().get(), layout.fontSize, text->fontStyle(), line.text);
    if (!uploaded.texture) continue;
    // The clip depends on the item and not on the line, so when one line is clipped away the rest
    // are too.
    if (!Use(uploaded, item)) return;
    // The rendered line is centred on its line box, from the line's left edge.
    const Rect& r = line.rect;
    float w = static_cast<float>(uploaded.width), h = static_cast<float>(uploaded.height);
    // In a line box 40 high at y 100, a texture 30 high starts at y 105.
    float y0 = r.y + (r.height - h) / 2;
    Vector2 corners[4] = {item.toWorld.Apply({r.x, y0}), item.toWorld.Apply({r.x, y0 + h}),
                          item.toWorld.Apply({r.x + w, y0 + h}), item.toWorld.Apply({r.x + w, y0})};
    batch_.Quad(map_, corners, UvRect{}, color);
  }
}

bool Renderer::Use(const UploadedTexture& texture, const DrawItem& item) {
  SDL_Rect clip{};
  if (item.masked) {
    clip = targetClip(map_, item.maskRect);
    // An empty clip hides the item. Returning before any state changes lets the current batch go
    // on growing.
    if (clip.w <= 0 || clip.h <= 0) return false;
  }
  bool same = texture.texture == batchTexture_.texture && item.masked == batchClipped_ && (!item.masked || sameRect(clip, batchClip_));
  if (same) return true;
  // The gathered triangles belong to the old texture and clip, so they must go out before either
  // changes.
  Flush();
  batchTexture_ = texture;
  if (item.masked != batchClipped_ || (item.masked && !sameRect(clip, batchClip_))) {
    SDL_RenderSetClipRect(target_, item.masked ? &clip : nullptr);
    batchClipped_ = item.masked;
    batchClip_ = clip;
  }
  return true;
}

void Renderer::Flush() {
  if (batch_.empty()) return;
  if (software_)
    softwareGeometry_.Draw(target_, batchTexture_, batch_);
  else
    CheckGeometryCall(SDL_RenderGeometry(target_, batchTexture_.texture, batch_.vertices().data(),
                                         static_cast<int>(batch_.vertices().size()), batch_.indices().data(),
                                         static_cast<int>(batch_.indices().size())));
  batch_.Clear();
}

}  // namespace engine
