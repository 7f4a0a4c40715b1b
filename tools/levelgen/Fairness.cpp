/*
 * Checks how changed props sit in a scene, treating each prop as an upright box. AuditChangedProps
 * pairs the props of two scenes by value rather than by index, so their order in the lists does
 * not matter; a prop without an exact match counts as changed and goes on to the edge test and, at
 * a new place, the overlap test.
 */
#include "levelgen/Fairness.h"

#include <algorithm>

namespace levelgen {

namespace {

struct Box {
  double x0, y0, x1, y1;
};

// The size is the height and the kind's width a percentage of it: size 80 and width 150 give a box
// 120 wide and 80 high, centred on x, y.
Box BoxOf(const Prop& p) {
  const double hw = p.size * p.kind->width / 200.0, hh = p.size / 2.0;
  return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

// Clamping the sides makes the inside-out intersection of two distant boxes count as 0; two
// negative sides would otherwise multiply to a positive area.
double Area(const Box& b) { return std::max(0.0, b.x1 - b.x0) * std::max(0.0, b.y1 - b.y0); }

bool SameLook(const Look& a, const Look& b) {
  return a.main == b.main && a.accent == b.accent && a.extra == b.extra && a.variant == b.variant;
}

bool SamePlace(const Prop& a, const Prop& b) { return a.kind == b.kind && a.x == b.x && a.y == b.y && a.size == b.size; }

bool Same(const Prop& a, const Prop& b) { return SamePlace(a, b) && a.mirrored == b.mirrored && SameLook(a.look, b.look); }

bool Has(const Scene& scene, const Prop& p, bool (*same)(const Prop&, const Prop&)) {
  return std::any_of(scene.props.begin(), scene.props.end(), [&](const Prop& q) { return same(p, q); });
}

}  // namespace

RuleCounts& RuleCounts::operator+=(const RuleCounts& o) {
  colourBlind += o.colourBlind;
  symmetricMirror += o.symmetricMirror;
  overlap += o.overlap;
  edge += o.edge;
  tooSmall += o.tooSmall;
  return *this;
}

nlohmann::ordered_json RuleCounts::ToJson() const {
  return {{"colourBlind", colourBlind}, {"symmetricMirror", symmetricMirror}, {"overlap", overlap},
          {"edge", edge},               {"tooSmall", tooSmall}};
}

bool CrossesEdge(const Prop& prop) {
  const Box b = BoxOf(prop);
  return b.x0 < kEdgeMargin || b.y0 < kEdgeMargin || b.x1 > kPictureWidth - kEdgeMargin ||
         b.y1 > kPictureHeight - kEdgeMargin;
}

bool ThroughAnother(const Prop& prop, const Scene& scene, std::size_t self) {
  const Box a = BoxOf(prop);
  for (std::size_t i = 0; i < scene.props.size(); ++i) {
    if (i == self) continue;
    const Box b = BoxOf(scene.props[i]);
    const Box common{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    if (Area(common) > kMaxTouchShare * std::min(Area(a), Area(b))) return true;
  }
  return false;
}

RuleCounts AuditChangedProps(const Scene& first, const Scene& second) {
  RuleCounts faults;
  for (const Prop& p : first.props)
    if (!Has(second, p, Same) && CrossesEdge(p)) ++faults.edge;
  for (std::size_t i = 0; i < second.props.size(); ++i) {
    const Prop& p = second.props[i];
    if (Has(first, p, Same)) continue;
    if (CrossesEdge(p)) ++faults.edge;
    // A prop that changed only its look or mirroring still has its place in the first scene, so it
    // is not tested for overlap.
    if (!Has(first, p, SamePlace) && ThroughAnother(p, second, i)) ++faults.overlap;
  }
  return faults;
}

}  // namespace levelgen
