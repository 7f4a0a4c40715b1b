/*
 * Builds a level by composing one scene from a theme, then changing a working copy one difference
 * at a time until the requested number is reached. A round picks a kind of change, tries random
 * candidates, measures them on drawn pixels and keeps the one that spreads best. The scene of that
 * candidate is where the next round starts, so changes pile up while the first scene stays
 * untouched. Accepted differences must keep clear of each other, since each is measured once and
 * its box is checked again on the full drawings at the end. A failed attempt starts over with a
 * fresh scene.
 */
#include "levelgen/LevelMaker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "levelgen/ColourVision.h"

namespace levelgen {

namespace {

// On the scale of ChannelDistance. Weaker changes still widen the measured box but do not count
// towards visibility.
constexpr int kStrongChannelDistance = 48;  // a change a player notices at a glance
constexpr int kGap = 6;  // pixels kept free between two differences

// One possible change, not yet drawn. `scene` is a full copy with the change already applied, so
// accepting the candidate means adopting that scene.
struct Candidate {
  Scene scene;
  DifferenceKind kind;
  std::string prop;
  PixelBox bound;  // every pixel the change can touch
};

// A candidate that passed the pixel checks, with its measured result. The bound stays with it
// because later candidates are tested against it as well as against the rectangle.
struct Evaluated {
  Candidate candidate;
  Difference difference;
};

// The shorter side in pixels; the kind's width is a percentage of the size. Size 80 with width 50
// gives 40, with width 150 it gives 80.
double Side(const Prop& p) { return std::min(p.size, p.size * p.kind->width / 100.0); }

// The kinds of change a prop allows. Props on a grid (windows) stay on it.
bool Allows(const Prop& p, const Zone& zone, DifferenceKind kind) {
  switch (kind) {
    case DifferenceKind::Recoloured: return p.kind->recolourable;
    case DifferenceKind::Mirrored: return p.kind->mirrorable;
    case DifferenceKind::Moved:
    case DifferenceKind::Resized: return zone.snapX <= 0;
    default: return true;
  }
}

// Measures the short way round the colour circle: 350 and 10 differ by 340, so the result is 20.
double HueDistance(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360 - d);
}

// Another colour the same kind of object could have (an apple turns green, not blue),
// clearly unlike the present one; none when the kind has no such colour.
std::optional<Color> Recoloured(const Prop& p, Rng& rng) {
  const HsvColor now = ToHsv(p.look.main);
  for (int attempt = 0; attempt < 12; ++attempt) {
    const Color c = p.kind->randomLook(rng).main;
    const HsvColor h = ToHsv(c);
    const bool bothColourful = now.s >= 0.25 && h.s >= 0.25;
    // Hue says little about a nearly grey colour, so unless both colours are saturated the test
    // falls back to a clear step in saturation or brightness.
    if (bothColourful ? HueDistance(now.h, h.h) >= 70 : std::fabs(now.s - h.s) >= 0.35 || std::fabs(now.v - h.v) >= 0.35) {
      return c;
    }
  }
  return std::nullopt;
}

// A changed object at its new place or size: inside the picture and clear of the others.
bool PlacedFairly(const Scene& scene, std::size_t index, RuleCounts& rejected) {
  // The edge test comes first and returns, so a candidate that breaks both rules is counted once,
  // under edge.
  if (CrossesEdge(scene.props[index])) {
    ++rejected.edge;
    return false;
  }
  if (ThroughAnother(scene.props[index], scene, index)) {
    ++rejected.overlap;
    return false;
  }
  return true;
}

// Applies one change to a copy of the scene. Nothing comes back when the kind cannot be applied or
// the result breaks a placement rule; just the edge and overlap cases are counted in `rejected`.
std::optional<Candidate> ChangeProp(const Scene& scene, std::size_t index, DifferenceKind kind, Rng& rng,
                                    RuleCounts& rejected) {
  // The bound starts as the object's present pixels. Kinds that alter its place or size must add
  // the new pixels to it below, or later differences could be put on top of them.
  Candidate c{scene, kind, scene.props[index].kind->name, PropPixels(scene.props[index])};
  Prop p = scene.props[index];
  const Zone& zone = scene.theme->zones[std::size_t(p.zone)];
  if (CrossesEdge(p)) {  // half of the change would be out of the picture
    ++rejected.edge;
    return std::nullopt;
  }
  switch (kind) {
    case DifferenceKind::Removed:
      c.scene.props.erase(c.scene.props.begin() + std::ptrdiff_t(index));
      return c;
    case DifferenceKind::Recoloured: {
      const std::optional<Color> colour = Recoloured(p, rng);
      if (!colour) return std::nullopt;
      // Replaces the main colour alone; accent, extra and variant stay, so the object remains
      // recognisable.
      p.look.main = *colour;
      c.scene.props[index] = p;
      return c;
    }
    case DifferenceKind::Mirrored:
      p.mirrored = !p.mirrored;
      c.scene.props[index] = p;
      return c;
    case DifferenceKind::Resized: {
      // The foot line, kept so that a resized object still stands on it. With y 300 and size 100
      // the foot is at 350; grown to 140, y becomes 280 and the foot is again at 350.
      const double base = p.y + p.size / 2;
      // The two ranges leave out factors near 1, so the size changes by at least 30 percent either
      // way.
      p.size *= rng.Chance(0.5) ? rng.Range(1.32, 1.48) : rng.Range(0.6, 0.7);
      if (zone.grounded) p.y = base - p.size / 2;
      c.scene.props[index] = p;
      if (!PlacedFairly(c.scene, index, rejected)) return std::nullopt;
      c.bound = c.bound.Union(PropPixels(p));
      return c;
    }
    case DifferenceKind::Moved: {
      // Along its line only: what stands stays on the ground, what hangs stays on its rail.
      const double width = p.size * p.kind->width / 100.0;
      // At least 36 pixels, so a narrow object moves visibly too: a width of 50 gives 25 to 40,
      // raised to 36 where it falls below; a width of 100 gives 50 to 80.
      p.x += rng.Sign() * std::max(width * rng.Range(0.5, 0.8), 36.0);
      if (p.x < zone.xMin || p.x > zone.xMax) return std::nullopt;
      // Taken out and inserted again because drawing order follows depth. The object may land at
      // another index, so the placement test has to use `at`, not `index`.
      c.scene.props.erase(c.scene.props.begin() + std::ptrdiff_t(index));
      const std::size_t at = InsertInDepthOrder(c.scene, p);
      if (!PlacedFairly(c.scene, at, rejected)) return std::nullopt;
      c.bound = c.bound.Union(PropPixels(p));
      return c;
    }
    // Additions have no existing prop to start from and come from AddProp.
    case DifferenceKind::Added:
    case DifferenceKind::Found: break;
  }
  return std::nullopt;
}

// Makes up a new prop in a random zone and inserts it into a copy of the scene. A zone without
// kinds, a prop that comes out shorter than `minSide` or an unfair place gives no candidate, and
// the caller draws again.
std::optional<Candidate> AddProp(const Scene& scene, Rng& rng, double minSide, RuleCounts& rejected) {
  const Theme& theme = *scene.theme;
  const int zi = rng.Int(0, int(theme.zones.size()) - 1);
  const Zone& zone = theme.zones[std::size_t(zi)];
  if (zone.kinds.empty()) return std::nullopt;
  Prop p;
  p.kind = rng.Pick(zone.kinds).kind;
  p.zone = zi;
  double base = rng.Range(zone.yTop, zone.yBottom);
  p.x = rng.Range(zone.xMin, zone.xMax);
  if (zone.snapX > 0) {  // into a free place of the grid
    // Columns are centred in their cells, rows start on the top line. A zone 400 wide with step 90
    // has 4 columns, the first 45 from its left edge; 200 high with step 80 it has 3 rows, at 0,
    // 80 and 160. Without a vertical step there is one row, at yTop.
    const int columns = std::max(1, int((zone.xMax - zone.xMin) / zone.snapX));
    const int rows = zone.snapY > 0 ? int((zone.yBottom - zone.yTop) / zone.snapY) + 1 : 1;
    p.x = zone.xMin + zone.snapX * (rng.Int(0, columns - 1) + 0.5);
    base = zone.yTop + zone.snapY * rng.Int(0, rows - 1);
  }
  p.size = SizeAt(zone, base, &rng) * p.kind->scale;
  // In a grounded zone `base` is the foot line, elsewhere it is the centre of the prop.
  p.y = zone.grounded ? base - p.size / 2 : base;
  p.mirrored = p.kind->mirrorable && rng.Chance(0.5);
  p.look = p.kind->randomLook(rng);
  if (Side(p) < minSide) return std::nullopt;
  // Only where it stands free, as a player would put it.
  Candidate c{scene, DifferenceKind::Added, p.kind->name, PropPixels(p)};
  const std::size_t at = InsertInDepthOrder(c.scene, p);
  if (!PlacedFairly(c.scene, at, rejected)) return std::nullopt;
  return c;
}

// Clamped to the picture, so a bound at the border does not ask for pixels outside it.
PixelBox Grow(const PixelBox& b, int by) { return PixelBox{b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}.Clamped(); }

// Draws the region of both scenes and measures the change in it.
std::optional<Difference> Measure(const Scene& before, const Candidate& c, RuleCounts& rejected) {
  // Two spare pixels around the bound; drawing this region alone is much less work than drawing
  // both pictures for each candidate.
  const PixelBox region = Grow(c.bound, 2);
  const Picture a = Draw(before, region), b = Draw(c.scene, region);
  // Starts inside out, so the first differing pixel sets all four sides. The right and bottom
  // sides are exclusive: a single pixel at x 104 gives 104 to 105, a width of 1.
  PixelBox changed{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), -1, -1};
  int strong = 0;
  for (int y = 0; y < region.Height(); ++y) {
    for (int x = 0; x < region.Width(); ++x) {
      const int d = ChannelDistance(a.At(x, y), b.At(x, y));
      // Even the faintest change must widen the box, since Verify later rejects a pair with any
      // differing pixel outside the boxes.
      if (d == 0) continue;
      if (d >= kStrongChannelDistance) ++strong;
      changed.x0 = std::min(changed.x0, region.x0 + x);
      changed.y0 = std::min(changed.y0, region.y0 + y);
      changed.x1 = std::max(changed.x1, region.x0 + x + 1);
      changed.y1 = std::max(changed.y1, region.y0 + y + 1);
    }
  }
  // Returns before the box is judged, and is not counted as a broken rule.
  if (strong == 0) return std::nullopt;  // hidden behind what stands in front
  if (strong < kMinVisiblePixels || changed.Width() < kMinVisibleSide || changed.Height() < kMinVisibleSide) {
    ++rejected.tooSmall;
    return std::nullopt;
  }
  // Measured against the whole bound: an almost symmetric object changes few pixels when flipped,
  // however large it is.
  if (c.kind == DifferenceKind::Mirrored && strong < kMinMirrorShare * c.bound.Width() * c.bound.Height()) {
    ++rejected.symmetricMirror;
    return std::nullopt;
  }
  if (!VisibleToColourBlind(a, b, kMinVisiblePixels)) {
    ++rejected.colourBlind;
    return std::nullopt;
  }
  Difference d;
  d.kind = c.kind;
  d.prop = c.prop;
  d.changed = changed;
  d.rect = RectAround(changed);
  return d;
}

// Tests bounds and rectangles both ways, because a rectangle is made from the changed pixels and
// need not match the bound. Disjoint bounds also keep the boxes measured earlier exact, as a later
// change then leaves their pixels alone.
bool FitsWith(const Evaluated& e, const std::vector<Evaluated>& accepted) {
  for (const Evaluated& o : accepted) {
    if (e.candidate.bound.Intersects(o.candidate.bound, kGap)) return false;
    if (PixelsOf(e.difference.rect).Intersects(o.candidate.bound, kGap)) return false;
    if (e.candidate.bound.Intersects(PixelsOf(o.difference.rect), kGap)) return false;
    if (Overlap(e.difference.rect, o.difference.rect)) return false;
  }
  return true;
}

// 0 is top left, 1 top right, 2 bottom left, 3 bottom right, judged by the rectangle's top left
// corner.
int Quadrant(const DiffRect& r) { return (r.x >= kPictureWidth / 2 ? 1 : 0) + (r.y >= kPictureHeight / 2 ? 2 : 0); }

// How well a difference spreads the level: far from the others, and in a quarter of the
// picture that has none yet.
double Spread(const DiffRect& r, const std::vector<Evaluated>& accepted) {
  double nearest = std::numeric_limits<double>::max();
  bool quarterFree = true;
  for (const Evaluated& o : accepted) {
    // Vertical distance counts a fifth more than horizontal.
    nearest = std::min(nearest, std::hypot(r.x - o.difference.rect.x, (r.y - o.difference.rect.y) * 1.2));
    quarterFree = quarterFree && Quadrant(o.difference.rect) != Quadrant(r);
  }
  // The bonus usually outweighs distance: 150 away in a free quarter scores 550 and beats 500 away
  // in a used one.
  return nearest + (quarterFree ? 400 : 0);
}

// Draws a kind by weight among those still under their cap. `used` and the weights follow the
// order of kAllDifferenceKinds, so a new kind needs an entry in all three.
DifferenceKind PickKind(Rng& rng, const std::vector<int>& used, int total) {
  // Varied kinds: no kind more than a third of the level, colour changes at most a quarter.
  static const double kWeights[] = {3, 2.5, 2, 2, 1.5, 2};
  // Both caps round up and are at least 1. For 12 differences they are 4 and 3, for 3 differences
  // 1 and 1.
  const int cap = std::max(1, (total + 2) / 3);
  const int colourCap = std::max(1, (total + 3) / 4);
  double sum = 0;
  double w[6];
  for (int i = 0; i < 6; ++i) {
    const int limit = kAllDifferenceKinds[i] == DifferenceKind::Recoloured ? colourCap : cap;
    w[i] = used[std::size_t(i)] < limit ? kWeights[i] : 0;
    sum += w[i];
  }
  if (sum <= 0) return DifferenceKind::Removed;
  // Walks the weights until the draw is used up. With every kind open the sum is 13; a draw of 4
  // passes the first weight of 3, and the remaining 1 falls in the second. A capped kind has
  // weight 0 and cannot be hit.
  double r = rng.Range(0, sum);
  for (int i = 0; i < 6; ++i) {
    if (r < w[i]) return kAllDifferenceKinds[i];
    r -= w[i];
  }
  return DifferenceKind::Removed;
}

std::optional<Evaluated> NextDifference(const Scene& current, DifferenceKind kind,
                                        const std::vector<Evaluated>& accepted, double minSide, Rng& rng,
                                        RuleCounts& rejected) {
  std::vector<Evaluated> found;
  // Gathers up to 8 usable candidates to choose from, giving up after 48 tries; skipped candidates
  // use up a try as well.
  for (int attempt = 0; attempt < 48 && found.size() < 8; ++attempt) {
    std::optional<Candidate> c;
    if (kind == DifferenceKind::Added) {
      c = AddProp(current, rng, minSide, rejected);
    } else {
      if (current.props.empty()) return std::nullopt;
      // Props already changed can be drawn again; they sit within an accepted bound, so the
      // geometric test below drops them.
      const std::size_t index = std::size_t(rng.Int(0, int(current.props.size()) - 1));
      const Prop& p = current.props[index];
      if (Side(p) < minSide || !Allows(p, current.theme->zones[std::size_t(p.zone)], kind)) continue;
      c = ChangeProp(current, index, kind, rng, rejected);
    }
    if (!c) continue;
    // A cheap geometric test before drawing anything.
    bool clear = true;
    for (const Evaluated& o : accepted) clear = clear && !c->bound.Intersects(o.candidate.bound, kGap);
    if (!clear) continue;
    std::optional<Difference> d = Measure(current, *c, rejected);
    if (!d) continue;
    Evaluated e{std::move(*c), *d};
    if (!FitsWith(e, accepted)) continue;
    found.push_back(std::move(e));
  }
  if (found.empty()) return std::nullopt;
  std::size_t best = 0;
  if (!accepted.empty()) {
    // Below any possible spread, so the first candidate is taken; ties keep the earlier one. For
    // the first difference there is nothing to spread from and found[0] is used.
    double bestSpread = -1;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const double s = Spread(found[i].difference.rect, accepted);
      if (s > bestSpread) {
        bestSpread = s;
        best = i;
      }
    }
  }
  return std::move(found[best]);
}

// Checks the drawn pair against the differences: every differing pixel lies in the changed
// box of a difference, and each box is exactly the bound of the differing pixels in it.
bool Verify(const Picture& a, const Picture& b, std::vector<Difference>& differences) {
  // A box in which no pixel differs stays inside out and so fails the comparison at the end.
  std::vector<PixelBox> seen(differences.size(),
                             PixelBox{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), -1, -1});
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      // Exact comparison on the full pictures, which also catches a change that the region drawn
      // in Measure did not show.
      if (a.At(x, y) == b.At(x, y)) continue;
      bool owned = false;
      for (std::size_t i = 0; i < differences.size() && !owned; ++i) {
        const PixelBox& c = differences[i].changed;
        if (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1) {
          owned = true;
          PixelBox& s = seen[i];
          s = {std::min(s.x0, x), std::min(s.y0, y), std::max(s.x1, x + 1), std::max(s.y1, y + 1)};
        }
      }
      if (!owned) return false;
    }
  }
  for (std::size_t i = 0; i < differences.size(); ++i) {
    const PixelBox& s = seen[i];
    const PixelBox& c = differences[i].changed;
    if (s.x0 != c.x0 || s.y0 != c.y0 || s.x1 != c.x1 || s.y1 != c.y1) return false;
  }
  return true;
}

}  // namespace

std::vector<DiffRect> RectsOf(const std::vector<Difference>& differences) {
  std::vector<DiffRect> rects;
  for (const Difference& d : differences) rects.push_back(d.rect);
  return rects;
}

LevelPictures MakeLevel(const LevelRequest& request) {
  if (!request.theme) throw LevelError("no theme");
  if (request.differences < 1) throw LevelError("a level needs at least one difference");
  const double difficulty = std::clamp(request.difficulty, 0.0, 1.0);
  // From 84 pixels at the easiest to 54 at the hardest; 69 at difficulty 0.5.
  const double minSide = 84 - 30 * difficulty;
  RuleCounts rejected;
  for (int attempt = 0; attempt < 12; ++attempt) {
    // Each attempt gets its own stream derived from the seed, so a retry composes another scene,
    // yet the same request repeats the same attempts.
    Rng rng(Rng::Derive(request.seed, 0x5CE4E, std::uint64_t(attempt)));
    const Scene first = Compose(*request.theme, rng);
    Scene current = first;
    std::vector<Evaluated> accepted;
    std::vector<int> used(6, 0);
    int failures = 0;
    // Failures are counted over the whole attempt, not in a row. A failed round picks a kind
    // afresh, so one that does not fit this scene need not block it.
    while (int(accepted.size()) < request.differences && failures < 24) {
      const DifferenceKind kind = PickKind(rng, used, request.differences);
      std::optional<Evaluated> e = NextDifference(current, kind, accepted, minSide, rng, rejected);
      if (!e) {
        ++failures;
        continue;
      }
      ++used[std::size_t(std::find(std::begin(kAllDifferenceKinds), std::end(kAllDifferenceKinds), kind) -
                         std::begin(kAllDifferenceKinds))];
      // Must come before the move below, which empties `e`.
      current = e->candidate.scene;
      accepted.push_back(std::move(*e));
    }
    if (int(accepted.size()) < request.differences) continue;
    LevelPictures level;
    level.first = Draw(first);
    level.second = Draw(current);
    for (const Evaluated& e : accepted) level.differences.push_back(e.difference);
    if (!Verify(level.first, level.second, level.differences)) continue;
    const RuleCounts faults = AuditChangedProps(first, current);
    if (faults.Total() > 0) {
      // Added to the running counts, which span all attempts, so a finished level also reports
      // candidates turned away in abandoned ones.
      rejected += faults;
      continue;
    }
    level.rejected = rejected;
    level.faults = faults;
    // The player reads the picture from the top left; number the differences that way too.
    std::sort(level.differences.begin(), level.differences.end(), [](const Difference& a, const Difference& b) {
      // Rows are bands 130 pixels high: tops at 10 and 120 share a band and go by x, while 140 is
      // in the next band and comes later.
      return a.rect.y / 130 != b.rect.y / 130 ? a.rect.y < b.rect.y : a.rect.x < b.rect.x;
    });
    return level;
  }
  throw LevelError("could not place " + std::to_string(request.differences) + " differences in a " +
                   request.theme->name + " picture");
}

}  // namespace levelgen
