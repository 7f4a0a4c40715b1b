/*
 * Works out which part of its rectangle a sprite covers and what size it asks of the layout.
 * DrawRect first shrinks the rectangle to the sprite's aspect where asked; FillPolygon and
 * FillContains then both work in a unit square laid over that result, one building the outline and
 * the other testing a point. The two repeat the same rules for origin, direction and amount, so a
 * change to one needs the same change in the other.
 */
#include "platform/widgets/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/Node.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kReferencePixelsPerUnit = 100;

// Radial fills work in the unit square of the draw rectangle: angles are those the sweep
// would have on a square image, so a quarter of the amount always reaches a corner.
Vector2 squareBoundary(float degrees) {
  float r = degrees * kPi / 180.0f;
  float cs = std::cos(r), sn = std::sin(r);
  // Stretches the direction until its longer component is 0.5, which puts the point on the
  // square's edge: 0 degrees gives (1, 0.5) and 45 degrees the corner (1, 1).
  float t = 0.5f / std::max(std::abs(cs), std::abs(sn));
  return {0.5f + cs * t, 0.5f + sn * t};
}

float originDegrees(int origin) {
  switch (static_cast<Origin360>(origin)) {
    case Origin360::Bottom: return -90;
    case Origin360::Right: return 0;
    case Origin360::Top: return 90;
    case Origin360::Left: return 180;
  }
  return -90;
}

float wrap360(float degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
  float d = std::fmod(degrees, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

int originCount(FillMethod method) { return method == FillMethod::Radial360 ? 4 : 2; }

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite_ == sprite) return;
  sprite_ = std::move(sprite);
  SetLayoutDirty();
}

void Image::SetFillMethod(FillMethod method) {
  fillMethod_ = method;
  // An origin the new method lacks falls back to 0: Left (3) of a radial fill has no counterpart
  // in a bar.
  if (fillOrigin_ >= originCount(method)) fillOrigin_ = 0;
}

void Image::SetFillOrigin(int origin) { fillOrigin_ = std::clamp(origin, 0, originCount(fillMethod_) - 1); }

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Vector2 Image::spriteSize() const {
  if (!sprite_) return {};
  float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : kReferencePixelsPerUnit;
  // A sprite at 200 pixels per unit comes out at half its pixel size, one at 100 at its full size.
  return sprite_->size() * (kReferencePixelsPerUnit / ppu);
}

void Image::SetNativeSize() {
  if (!sprite_ || !node()) return;
  auto& rt = node()->rect();
  // Brings the anchors together first, so the size delta alone decides the size.
  rt.SetAnchorMax(rt.anchorMin());
  rt.SetSizeDelta(spriteSize());
  SetLayoutDirty();
}

Rect Image::DrawRect() const {
  Rect r = Graphic::DrawRect();
  if (!preserveAspect_ || !sprite_ || type_ == ImageType::Sliced) return r;
  Vector2 s = spriteSize();
  if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  Vector2 pivot = node()->rect().pivot();
  float spriteRatio = s.x / s.y, rectRatio = r.width / r.height;
  if (spriteRatio > rectRatio) {
    float old = r.height;
    r.height = r.width / spriteRatio;
    // The pivot shares out the freed space: a 2:1 sprite in a 100 × 100 rectangle is 50 high and
    // moves up by 25 with pivot 0.5, or stays at the bottom with pivot 0.
    r.y += (old - r.height) * pivot.y;
  } else {
    float old = r.width;
    r.width = r.height * spriteRatio;
    r.x += (old - r.width) * pivot.x;
  }
  return r;
}

std::vector<Vector2> Image::FillPolygon() const {
  Rect r = DrawRect();
  auto toLocal = [&](Vector2 u) { return Vector2{r.x + u.x * r.width, r.y + u.y * r.height}; };
  std::vector<Vector2> unit;
  float a = type_ == ImageType::Filled ? fillAmount_ : 1.0f;
  if (a <= 0) return {};
  if (type_ != ImageType::Filled || a >= 1) {
    unit = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  } else if (fillMethod_ == FillMethod::Horizontal) {
    float x0 = fillOrigin_ == static_cast<int>(OriginHorizontal::Right) ? 1 - a : 0;
    unit = {{x0, 0}, {x0 + a, 0}, {x0 + a, 1}, {x0, 1}};
  } else if (fillMethod_ == FillMethod::Vertical) {
    float y0 = fillOrigin_ == static_cast<int>(OriginVertical::Top) ? 1 - a : 0;
    unit = {{0, y0}, {1, y0}, {1, y0 + a}, {0, y0 + a}};
  } else {
    // Builds a fan from the centre. Amount 0.25 clockwise from the bottom sweeps 90 degrees:
    // centre, (0.5, 0), the corner (0, 0), then (0, 0.5), a quarter of the square.
    float start = originDegrees(fillOrigin_);
    float sweep = a * 360.0f;
    float dir = fillClockwise_ ? -1.0f : 1.0f;
    unit.push_back({0.5f, 0.5f});
    unit.push_back(squareBoundary(start));
    // The corners the sweep passes, in the order it meets them.
    std::vector<std::pair<float, Vector2>> corners;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
      float along = wrap360((corner - start) * dir);
      // The strict upper bound leaves out a corner where the sweep ends exactly, as at amount
      // 0.125, because the end point added below is that same corner.
      if (along > 0 && along < sweep) corners.push_back({along, squareBoundary(corner)});
    }
    // The loop lists corners by fixed angle, but a clockwise sweep from the bottom meets 225
    // before 135; unsorted, the outline would cross itself.
    std::sort(corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& c : corners) unit.push_back(c.second);
    unit.push_back(squareBoundary(start + dir * sweep));
  }
  std::vector<Vector2> out;
  out.reserve(unit.size());
  for (Vector2 u : unit) out.push_back(toLocal(u));
  return out;
}

float Image::FilledArea() const { return PolygonArea(FillPolygon()); }

bool Image::FillContains(Vector2 local) const {
  Rect r = DrawRect();
  if (r.width <= 0 || r.height <= 0) return false;
  Vector2 u{(local.x - r.x) / r.width, (local.y - r.y) / r.height};
  if (u.x < 0 || u.x > 1 || u.y < 0 || u.y > 1) return false;
  if (type_ != ImageType::Filled) return true;
  float a = fillAmount_;
  if (a <= 0) return false;
  if (a >= 1) return true;
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      return fillOrigin_ == static_cast<int>(OriginHorizontal::Right) ? u.x >= 1 - a : u.x <= a;
    case FillMethod::Vertical:
      return fillOrigin_ == static_cast<int>(OriginVertical::Top) ? u.y >= 1 - a : u.y <= a;
    case FillMethod::Radial360: {
      Vector2 d{u.x - 0.5f, u.y - 0.5f};
      // The centre has no angle of its own and belongs to any sweep above zero.
      if (d.x == 0 && d.y == 0) return true;
      float angle = std::atan2(d.y, d.x) * 180.0f / kPi;
      float dir = fillClockwise_ ? -1.0f : 1.0f;
      // Measures the point's angle from the origin in the sweep's direction. For (0.25, 0.25),
      // clockwise from the bottom, that is 45 degrees, inside any amount from 0.125 up.
      return wrap360((angle - originDegrees(fillOrigin_)) * dir) <= a * 360.0f;
    }
  }
  return false;
}

float Image::preferredWidth() const {
  if (!sprite_ || sprite_->rect.width <= 0) return 0;
  // A sliced image asks only for room for its borders, scaled from sprite pixels to layout units:
  // borders of 10 and 10 on a sprite 40 pixels wide but 20 units in size need 10.
  if (type_ == ImageType::Sliced) return (sprite_->borderLeft + sprite_->borderRight) * (spriteSize().x / sprite_->rect.width);
  return spriteSize().x;
}

float Image::preferredHeight() const {
  if (!sprite_ || sprite_->rect.height <= 0) return 0;
  if (type_ == ImageType::Sliced) return (sprite_->borderBottom + sprite_->borderTop) * (spriteSize().y / sprite_->rect.height);
  return spriteSize().y;
}

float PolygonArea(const std::vector<Vector2>& polygon) {
  double sum = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    // The modulo joins the last point to the first. Winding only changes the sign of the sum,
    // which the absolute value below removes.
    Vector2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
    sum += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return static_cast<float>(std::abs(sum) / 2);
}

}  // namespace engine
