/*
 * Fills the zones of a theme with randomly chosen props that do not crowd each other, and paints
 * the result. Compose tries candidates at random, tests their pixel boxes against the props
 * already accepted, and appends each zone's props sorted by depth. That vector is the drawing
 * order, so InsertInDepthOrder keeps it sorted and Render simply walks it. A scene holds bare
 * pointers to the theme and the prop kinds, which must outlive it.
 */
#include "levelgen/Scene.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

// An empty box must not take part in the min and max: a default box at 0,0 joined with 10,10,20,20
// would otherwise grow to 0,0,20,20.
PixelBox PixelBox::Union(const PixelBox& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::Clamped() const {
  return {std::clamp(x0, 0, kPictureWidth), std::clamp(y0, 0, kPictureHeight), std::clamp(x1, 0, kPictureWidth),
          std::clamp(y1, 0, kPictureHeight)};
}

PixelBox PropPixels(const Prop& prop) {
  // A kind's width is measured against a height of 100, so halving gives the 200. Size 80 and
  // width 50 make hw 20; centred at 100,100 the box is 79,59 to 121,141 with its extra pixel.
  const double hw = prop.size * prop.kind->width / 200.0;
  const double hh = prop.size / 2.0;
  return PixelBox{static_cast<int>(std::floor(prop.x - hw)) - 1, static_cast<int>(std::floor(prop.y - hh)) - 1,
                  static_cast<int>(std::ceil(prop.x + hw)) + 1, static_cast<int>(std::ceil(prop.y + hh)) + 1}
      .Clamped();
}

double SizeAt(const Zone& zone, double y, Rng* rng) {
  const double span = zone.yBottom - zone.yTop;
  // A zone without height would divide by zero here, so it takes sizeTop.
  const double t = span > 0 ? std::clamp((y - zone.yTop) / span, 0.0, 1.0) : 0.0;
  double size = zone.sizeTop + (zone.sizeBottom - zone.sizeTop) * t;
  if (rng && zone.snapX <= 0) size *= rng->Range(0.88, 1.12);
  return size;
}

double ZoneY(const Prop& prop, const Zone& zone) { return zone.grounded ? prop.y + prop.size / 2 : prop.y; }

namespace {

double OverlapArea(const Prop& a, const Prop& b) {
  const PixelBox pa = PropPixels(a), pb = PropPixels(b);
  const int w = std::min(pa.x1, pb.x1) - std::max(pa.x0, pb.x0);
  const int h = std::min(pa.y1, pb.y1) - std::max(pa.y0, pb.y0);
  return (w > 0 && h > 0) ? double(w) * h : 0.0;
}

double Area(const Prop& p) {
  const PixelBox b = PropPixels(p);
  return double(b.Width()) * b.Height();
}

// Walks the weights until r falls inside one. With weights 1 and 3 and r = 2.5, the first is
// passed, r becomes 1.5, and the second is chosen. The last kind catches rounding at the upper
// end; zone.kinds must not be empty.
const PropKind* PickKind(const Zone& zone, Rng& rng) {
  double total = 0;
  for (const auto& c : zone.kinds) total += c.weight;
  double r = rng.Range(0, total);
  for (const auto& c : zone.kinds) {
    if (r < c.weight) return c.kind;
    r -= c.weight;
  }
  return zone.kinds.back().kind;
}

}  // namespace

Scene Compose(const Theme& theme, Rng& rng) {
  Scene scene;
  scene.theme = &theme;
  scene.backdropSeed = rng.Next();
  for (std::size_t z = 0; z < theme.zones.size(); ++z) {
    const Zone& zone = theme.zones[z];
    if (zone.kinds.empty()) continue;
    const int count = rng.Int(zone.countMin, zone.countMax);
    std::vector<Prop> placed;
    for (int i = 0; i < count; ++i) {
      // A prop that finds no place in 40 tries is dropped, so a crowded zone can end up with fewer
      // than countMin props.
      for (int attempt = 0; attempt < 40; ++attempt) {
        Prop p;
        p.kind = PickKind(zone, rng);
        p.zone = static_cast<int>(z);
        double base = rng.Range(zone.yTop, zone.yBottom);
        // Replaces the free base with a grid row: yTop 100, yBottom 400 and snapY 120 give an
        // upper index of 2, so the rows lie at 100, 220 and 340. The free draw above still uses up
        // a random number.
        if (zone.snapY > 0) base = zone.yTop + zone.snapY * rng.Int(0, int((zone.yBottom - zone.yTop) / zone.snapY));
        p.size = SizeAt(zone, base, &rng) * p.kind->scale;
        const double hw = p.size * p.kind->width / 200.0;
        if (zone.xMax - zone.xMin < 2 * hw) continue;
        p.x = rng.Range(zone.xMin + hw, zone.xMax - hw);
        if (zone.snapX > 0) {
          const int columns = std::max(1, int((zone.xMax - zone.xMin) / zone.snapX));
          p.x = zone.xMin + zone.snapX * (rng.Int(0, columns - 1) + 0.5);
        }
        p.y = zone.grounded ? base - p.size / 2 : base;
        p.mirrored = p.kind->mirrorable && rng.Chance(0.5);
        p.look = p.kind->randomLook(rng);
        bool fits = p.y - p.size / 2 >= 0 && p.y + p.size / 2 <= kPictureHeight;
        for (const Prop& q : scene.props) {
          if (!fits) break;
          fits = OverlapArea(p, q) <= zone.maxOverlap * std::min(Area(p), Area(q));
        }
        // Props of the current zone are not in scene.props until they are sorted, so both lists
        // have to be tested.
        for (const Prop& q : placed) {
          if (!fits) break;
          fits = OverlapArea(p, q) <= zone.maxOverlap * std::min(Area(p), Area(q));
        }
        if (!fits) continue;
        placed.push_back(p);
        break;
      }
    }
    // Props lower in the picture come later and cover those behind them; ties keep the order of
    // placement.
    std::stable_sort(placed.begin(), placed.end(),
                     [&](const Prop& a, const Prop& b) { return ZoneY(a, zone) < ZoneY(b, zone); });
    scene.props.insert(scene.props.end(), placed.begin(), placed.end());
  }
  return scene;
}

// Goes after props of equal depth, as the stable sort would place a latecomer. Indices from the
// returned one on shift by one, so positions a caller has stored need adjusting.
std::size_t InsertInDepthOrder(Scene& scene, const Prop& prop) {
  const Zone& zone = scene.theme->zones[static_cast<std::size_t>(prop.zone)];
  std::size_t at = 0;
  while (at < scene.props.size()) {
    const Prop& q = scene.props[at];
    if (q.zone > prop.zone) break;
    if (q.zone == prop.zone && ZoneY(q, zone) > ZoneY(prop, zone)) break;
    ++at;
  }
  scene.props.insert(scene.props.begin() + static_cast<std::ptrdiff_t>(at), prop);
  return at;
}

void Render(const Scene& scene, cairo_t* cr, int originX, int originY) {
  cairo_save(cr);
  cairo_translate(cr, -originX, -originY);
  cairo_rectangle(cr, 0, 0, kPictureWidth, kPictureHeight);
  cairo_clip(cr);
  cairo_save(cr);
  scene.theme->backdrop(cr, scene.backdropSeed);
  cairo_restore(cr);
  for (const Prop& p : scene.props) {
    const double w = p.kind->width;
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_scale(cr, p.size / 100.0, p.size / 100.0);
    // Flipping after the translation mirrors the prop about its own centre, so its box stays where
    // PropPixels expects it.
    if (p.mirrored) cairo_scale(cr, -1, 1);
    cairo_rectangle(cr, -w / 2, -50, w, 100);
    cairo_clip(cr);
    cairo_new_path(cr);
    p.kind->draw(cr, p.look, w);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

}  // namespace levelgen
