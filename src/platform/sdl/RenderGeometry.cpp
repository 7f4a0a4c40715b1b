#include "platform/sdl/RenderGeometry.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/Image.h"

namespace engine {
namespace {

// Sprites are authored at this many pixels per canvas unit (as images size themselves).
constexpr float kReferencePixelsPerUnit = 100;

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The nine quads of a sliced sprite over the item's rectangle: border sizes in local units
// (scaled down together when the rectangle is too small for them), texture borders the
// sprite's own.
void appendSliced(GeometryBatch& batch, const ScreenMapping& map, const DrawItem& item, const UvRect& uv,
                  SDL_Color color, bool fillCenter) {
  const Sprite& sprite = *item.sprite;
  const Rect& r = item.localRect;
  float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : kReferencePixelsPerUnit;
  float unit = kReferencePixelsPerUnit / ppu;
  float left = sprite.borderLeft * unit, right = sprite.borderRight * unit;
  float bottom = sprite.borderBottom * unit, top = sprite.borderTop * unit;
  if (left + right > r.width && left + right > 0) {
    float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
  float w = sprite.rect.width > 0 ? sprite.rect.width : 1, h = sprite.rect.height > 0 ? sprite.rect.height : 1;
  const float us[4] = {uv.u0, lerp(uv.u0, uv.u1, sprite.borderLeft / w), lerp(uv.u0, uv.u1, 1 - sprite.borderRight / w),
                       uv.u1};
  // v runs down the texture: the bottom edge of the sprite is v1.
  const float vs[4] = {uv.v1, lerp(uv.v1, uv.v0, sprite.borderBottom / h), lerp(uv.v1, uv.v0, 1 - sprite.borderTop / h),
                       uv.v0};
  for (int iy = 0; iy < 3; ++iy) {
    for (int ix = 0; ix < 3; ++ix) {
      if (ix == 1 && iy == 1 && !fillCenter) continue;
      if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
      Vector2 corners[4] = {item.toWorld.Apply({xs[ix], ys[iy]}), item.toWorld.Apply({xs[ix], ys[iy + 1]}),
                            item.toWorld.Apply({xs[ix + 1], ys[iy + 1]}), item.toWorld.Apply({xs[ix + 1], ys[iy]})};
      batch.Quad(map, corners, {us[ix], vs[iy + 1], us[ix + 1], vs[iy]}, color);
    }
  }
}

void appendFilled(GeometryBatch& batch, const ScreenMapping& map, const DrawItem& item, const UvRect& uv,
                  SDL_Color color) {
  if (item.fillPolygon.size() < 3) return;
  const Rect& r = item.localRect;
  if (r.width <= 0 || r.height <= 0) return;
  Affine2D toLocal = item.toWorld.Inverse();
  thread_local std::vector<SDL_FPoint> uvs;
  uvs.clear();
  for (Vector2 p : item.fillPolygon) {
    Vector2 local = toLocal.Apply(p);
    // The polygon's points lie on the rectangle's edges; the inverse transform may put them a
    // hair outside, and SDL refuses a whole draw call with a texture coordinate outside 0..1.
    float fx = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
    float fy = std::clamp((local.y - r.y) / r.height, 0.0f, 1.0f);
    uvs.push_back({lerp(uv.u0, uv.u1, fx), lerp(uv.v1, uv.v0, fy)});
  }
  batch.Fan(map, item.fillPolygon, uvs, color);
}

}  // namespace

void CheckGeometryCall(int result) {
  if (result == 0) return;
  static std::set<std::string> reported;
  const std::string reason = SDL_GetError();
  if (reported.insert(reason).second) Log::Error("a drawing call was refused: " + reason);
}

SDL_Color ToSdlColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

UvRect SpriteUv(const Rect& spriteRect, int textureWidth, int textureHeight) {
  if (textureWidth <= 0 || textureHeight <= 0) return {};
  float w = static_cast<float>(textureWidth), h = static_cast<float>(textureHeight);
  return {spriteRect.xMin() / w, 1 - spriteRect.yMax() / h, spriteRect.xMax() / w, 1 - spriteRect.yMin() / h};
}

void GeometryBatch::Quad(const ScreenMapping& map, const Vector2 corners[4], const UvRect& uv, SDL_Color color) {
  int base = static_cast<int>(vertices_.size());
  primitives_.push_back({static_cast<int>(indices_.size()), 6, base, true});
  vertices_.push_back({map.Map(corners[0]), color, {uv.u0, uv.v1}});
  vertices_.push_back({map.Map(corners[1]), color, {uv.u0, uv.v0}});
  vertices_.push_back({map.Map(corners[2]), color, {uv.u1, uv.v0}});
  vertices_.push_back({map.Map(corners[3]), color, {uv.u1, uv.v1}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void GeometryBatch::Fan(const ScreenMapping& map, const std::vector<Vector2>& points,
                        const std::vector<SDL_FPoint>& uv, SDL_Color color) {
  int base = static_cast<int>(vertices_.size());
  primitives_.push_back({static_cast<int>(indices_.size()), 3 * (static_cast<int>(points.size()) - 2), base, false});
  for (std::size_t i = 0; i < points.size(); ++i)
    vertices_.push_back({map.Map(points[i]), color, i < uv.size() ? uv[i] : SDL_FPoint{0, 0}});
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
  }
}

void AppendImage(GeometryBatch& batch, const ScreenMapping& map, const DrawItem& item, const UvRect& uv) {
  SDL_Color color = ToSdlColor(item.color);
  if (color.a == 0) return;
  // A fill that is complete shows the whole sprite: one quad (a blit where the software
  // renderer can), not a fan of triangles.
  if (item.kind == DrawKind::Image && item.imageType == ImageType::Filled && item.fillAmount < 1) {
    appendFilled(batch, map, item, uv, color);
    return;
  }
  if (item.kind == DrawKind::Image && item.imageType == ImageType::Sliced && item.sprite && item.sprite->HasBorder()) {
    const auto* image = dynamic_cast<const Image*>(item.graphic.get());
    appendSliced(batch, map, item, uv, color, !image || image->fillCenter());
    return;
  }
  batch.Quad(map, item.corners, uv, color);
}

}  // namespace engine

