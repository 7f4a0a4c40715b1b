// The night sky: a starry sky with the moon, planets, comets, a rocket and a flying saucer
// over a sleeping village with lanterns, pines and an owl.

#include <cmath>
#include <numbers>

#include "levelgen/Looks.h"
#include "levelgen/PropsCommon.h"
#include "levelgen/Themes.h"

namespace levelgen {

namespace {

// Builds a Theme from a painted backdrop and four zones that list the prop kinds they may hold. A
// kind pairs a look function, which picks random colors and a variant, with a draw function, which
// turns that Look into cairo calls and uses no randomness itself. The draw functions work around
// the origin with negative y upward and paint from back to front, so the order of their steps
// decides what hides what. The zones keep bare pointers to the kinds, which are therefore
// function-local statics, and NightTheme builds everything on its first call.
constexpr double kPi = std::numbers::pi;

// Fades a disc from the given alpha at its center to nothing at radius r. Both stops carry the
// same color, so only the opacity falls and the edge does not turn dark. The current path must be
// empty on entry, since cairo_arc would join a leftover point to the circle and fill that too.
void Glow(cairo_t* cr, double x, double y, double r, Color c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Even variants become a crescent with a face, odd ones a full disc with craters. The last
// parameter is unnamed because nothing here uses it; it keeps the signature that PropKind takes.
void DrawMoon(cairo_t* cr, const Look& l, double) {
  Glow(cr, 0, 0, 50, l.main, 0.35);
  const bool crescent = l.variant % 2 == 0;
  // The disc goes into a group of its own so that the CLEAR below erases only the disc. Without
  // the group it would punch a hole through the glow and the sky behind it.
  cairo_push_group(cr);
  cairo_arc(cr, 0, 0, 36, 0, 2 * kPi);
  FillBall(cr, l.main, -8, -8, 40);
  Ink(cr, l.main, 2);
  if (crescent) {  // the dark part bites the disc away
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The bite is a circle of radius 30 around (18, -8), so at y = -8 it reaches left to x = -12.
    // The face further down sits around x = -22 to stay on the lit part.
    cairo_arc(cr, 18, -8, 30, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_save(cr);  // the rim of the bite, inside the disc only
    // Two clips intersect, which leaves only the area inside both the bite and the disc. The 2
    // wide stroke runs along the clip edge, so just its inner half, 1 unit, remains. cairo_clip
    // uses up the path, hence the third identical arc for the stroke.
    cairo_arc(cr, 18, -8, 30, 0, 2 * kPi);
    cairo_clip(cr);
    cairo_arc(cr, 0, 0, 36, 0, 2 * kPi);
    cairo_clip(cr);
    cairo_arc(cr, 18, -8, 30, 0, 2 * kPi);
    SetColor(cr, Darker(l.main, 0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  if (!crescent) {
    const struct { double x, y, r; } craters[] = {{-12, -10, 7}, {10, 8, 9}, {-6, 18, 5}, {14, -16, 4}};
    for (const auto& c : craters) {
      Ellipse(cr, c.x, c.y, c.r, c.r);
      SetColor(cr, Darker(l.main, 0.12));
      cairo_fill(cr);
    }
  } else {
    Eye(cr, -22, -4, 4);
    // Angles between 0 and pi lie below the center because y grows downward, so the arc is a
    // smile; 0.4 is trimmed from both ends.
    cairo_arc(cr, -22, 10, 6, 0.4, kPi - 0.4);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Darker(l.main, 0.5));
    cairo_stroke(cr);
  }
}

Look MoonLook(Rng& rng) {
  Look l = BrightLook(rng);
  l.main = Hsv(rng.Range(45, 56), rng.Range(0.3, 0.55), 0.99);
  l.variant = rng.Int(0, 3);
  return l;
}

void DrawStar(cairo_t* cr, const Look& l, double) {
  Glow(cr, 0, 2, 48, l.main, 0.35);
  // The tilt follows the variant: -0.1 for 0, none for 1, 0.1 for 2 and 0.2 for 3. Only the last
  // two get eyes.
  StarPath(cr, 0, 4, 40, 17, 5, 0.1 * (l.variant - 1));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  FillBall(cr, l.main, -4, -2, 40);
  Ink(cr, l.main, 2.5);
  if (l.variant >= 2) {
    Eye(cr, -7, 2, 3.5);
    Eye(cr, 7, 2, 3.5);
  }
}

Look StarLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const double kHues[] = {50, 45, 190, 320, 30};
  // The bounds of Int have to follow the table: 4 is the index of its last hue.
  l.main = Hsv(kHues[rng.Int(0, 4)], rng.Range(0.45, 0.7), 0.99);
  l.variant = rng.Int(0, 3);
  return l;
}

// The ring has to pass behind the ball and in front of it. A whole dark ring is painted first, the
// ball covers its middle, and the near half is then painted again in the brighter accent color.
void DrawPlanet(cairo_t* cr, const Look& l, double) {
  cairo_save(cr);
  cairo_rotate(cr, -0.3);
  // back half of the ring
  Ellipse(cr, 0, 0, 72, 16);
  cairo_set_line_width(cr, 7);
  SetColor(cr, Darker(l.accent, 0.1));
  cairo_stroke(cr);
  cairo_restore(cr);
  Ellipse(cr, 0, 0, 34, 34);
  FillBall(cr, l.main, 0, 0, 34);
  Ink(cr, l.main, 2.5);
  cairo_save(cr);
  Ellipse(cr, 0, 0, 34, 34);
  // The bands are 80 wide while the ball is only 68 across, so the clip is what gives them round
  // ends.
  cairo_clip(cr);
  for (double y : {-14.0, 4.0, 18.0}) {
    cairo_rectangle(cr, -40, y, 80, 5);
  }
  SetColor(cr, Darker(l.main, 0.15), 0.6);
  cairo_fill(cr);
  cairo_restore(cr);
  // front half of the ring
  cairo_save(cr);
  cairo_rotate(cr, -0.3);
  cairo_save(cr);
  // The scale applies only while the half ellipse is built. Stroking under it would squash the 7
  // wide line along with the shape, and the path survives the restore because cairo does not keep
  // it in the saved state. Angles 0 to pi give the lower half, the one nearer the viewer.
  cairo_scale(cr, 72, 16);
  cairo_arc(cr, 0, 0, 1, 0, kPi);
  cairo_restore(cr);
  cairo_set_line_width(cr, 7);
  SetColor(cr, l.accent);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawRocket(cairo_t* cr, const Look& l, double) {
  // flame
  cairo_move_to(cr, -10, 30);
  cairo_curve_to(cr, -12, 40, -4, 44, 0, 50);
  cairo_curve_to(cr, 4, 44, 12, 40, 10, 30);
  cairo_close_path(cr);
  FillVertical(cr, Rgb(255, 240, 120), Rgb(250, 120, 40), 30, 50);
  // Drops any path left from the flame, so that the fins do not start with it.
  cairo_new_path(cr);
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, s * 14, 6);
    cairo_line_to(cr, s * 28, 28);
    cairo_line_to(cr, s * 14, 26);
    cairo_close_path(cr);
    Solid(cr, l.accent, 2);
  }
  // The hull comes after the flame and the fins to cover their roots: at y = 6 it is almost 17
  // wide on either side, while the fins begin at x = 14.
  cairo_move_to(cr, 0, -50);
  cairo_curve_to(cr, 24, -30, 18, 14, 14, 30);
  cairo_line_to(cr, -14, 30);
  cairo_curve_to(cr, -18, 14, -24, -30, 0, -50);
  cairo_close_path(cr);
  FillCylinder(cr, l.main, -20, 20);
  Ink(cr, l.main, 2.5);
  cairo_move_to(cr, 0, -50);
  cairo_curve_to(cr, 9, -43, 13, -38, 15, -32);
  cairo_line_to(cr, -15, -32);
  cairo_curve_to(cr, -13, -38, -9, -43, 0, -50);
  cairo_close_path(cr);
  Solid(cr, l.accent, 2);
  Ellipse(cr, 0, -12, 9, 9);
  FillBall(cr, Rgb(140, 210, 250), 0, -12, 9);
  Ink(cr, Rgb(120, 120, 140), 3);
}

Look RocketLook(Rng& rng) {
  Look l = BrightLook(rng);
  l.main = Hsv(rng.Range(200, 220), 0.04, 0.95);
  l.accent = BrightColor(rng);
  return l;
}

void DrawComet(cairo_t* cr, const Look& l, double) {
  cairo_move_to(cr, 70, -10);
  cairo_curve_to(cr, 20, -40, -60, -30, -96, -4);
  cairo_curve_to(cr, -60, 4, 20, 30, 70, 18);
  cairo_close_path(cr);
  cairo_pattern_t* tail = cairo_pattern_create_linear(70, 0, -96, 0);
  AddStop(tail, 0, l.main, 0.9);
  AddStop(tail, 1, l.main, 0.0);
  cairo_set_source(cr, tail);
  cairo_fill(cr);
  cairo_pattern_destroy(tail);
  // The head goes on last to hide the blunt end of the tail. That end is a straight edge at x = 70
  // from y = -10 to 18, and the disc of radius 15 around (72, 4) just covers it.
  Glow(cr, 72, 4, 26, l.main, 0.6);
  Ellipse(cr, 72, 4, 15, 15);
  FillBall(cr, Lighter(l.main, 0.5), 72, 4, 15);
}

Look CometLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const double kHues[] = {190, 50, 30, 300};
  l.main = Hsv(kHues[rng.Int(0, 3)], 0.55, 1.0);
  return l;
}

void DrawUfo(cairo_t* cr, const Look& l, double) {
  cairo_move_to(cr, -22, 12);
  cairo_line_to(cr, -40, 50);
  cairo_line_to(cr, 40, 50);
  cairo_line_to(cr, 22, 12);
  cairo_close_path(cr);
  cairo_pattern_t* beam = cairo_pattern_create_linear(0, 12, 0, 50);
  cairo_pattern_add_color_stop_rgba(beam, 0, 0.7, 1, 0.8, 0.55);
  cairo_pattern_add_color_stop_rgba(beam, 1, 0.7, 1, 0.8, 0.0);
  cairo_set_source(cr, beam);
  cairo_fill(cr);
  cairo_pattern_destroy(beam);
  cairo_move_to(cr, -30, -8);
  cairo_curve_to(cr, -30, -44, 30, -44, 30, -8);
  cairo_close_path(cr);
  // The inner circle is shifted up and left of the outer one, which puts the highlight off center
  // like a reflection on glass.
  cairo_pattern_t* dome = cairo_pattern_create_radial(-8, -28, 2, 0, -18, 34);
  cairo_pattern_add_color_stop_rgba(dome, 0, 0.9, 1, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(dome, 1, 0.4, 0.8, 0.95, 0.8);
  cairo_set_source(cr, dome);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(dome);
  Ink(cr, Rgb(120, 170, 200), 2);
  // The body is painted over the flat bottom of the dome: at x = 30 its upper edge is near y =
  // -14, above the dome's base line at -8.
  Ellipse(cr, 0, 2, 76, 18);
  FillBall(cr, l.main, -10, -4, 76);
  Ink(cr, l.main, 2.5);
  for (int i = 0; i < 5; ++i) {
    const double x = -48 + i * 24;
    // The lamps follow the curve of the hull: the middle one sits at y = 6, the outer ones at x =
    // -48 and 48 rise to 3.6.
    Ellipse(cr, x, 6 - std::fabs(x) * 0.05, 5, 4);
    SetColor(cr, l.extra);
    cairo_fill(cr);
  }
}

Look UfoLook(Rng& rng) {
  Look l = MetalLook(rng);
  l.main = Hsv(rng.Range(0, 360), rng.Range(0.1, 0.5), 0.85);
  l.extra = Hsv(rng.Range(40, 60), 0.8, 1);
  return l;
}

void DrawOwl(cairo_t* cr, const Look& l, double) {
  const Color c = l.main;
  cairo_rectangle(cr, -40, 38, 80, 8);
  FillVertical(cr, Rgb(120, 80, 50), Rgb(80, 50, 30), 38, 46);
  cairo_new_path(cr);
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, s * 14, -28);
    cairo_line_to(cr, s * 24, -46);
    cairo_line_to(cr, s * 28, -22);
    cairo_close_path(cr);
    Solid(cr, c, 2);
  }
  Ellipse(cr, 0, 2, 30, 38);
  FillBall(cr, c, 0, 2, 32);
  Ink(cr, c, 2.5);
  Ellipse(cr, 0, 16, 18, 20);
  SetColor(cr, Lighter(c, 0.45));
  cairo_fill(cr);
  for (double s : {-1.0, 1.0}) {
    Ellipse(cr, s * 12, -14, 12, 12);
    Solid(cr, Rgb(255, 250, 230), 2);
    Ellipse(cr, s * 12, -14, 6, 6);
    SetColor(cr, Rgb(250, 180, 40));
    cairo_fill(cr);
    Ellipse(cr, s * 12, -14, 3, 3);
    SetColor(cr, Rgb(20, 20, 20));
    cairo_fill(cr);
    // The angle pi - a mirrors a across the vertical axis, so both wings hang at the same slant.
    LeafPath(cr, s * 26, -4, 32, 9, s > 0 ? 1.75 : kPi - 1.75);
    Solid(cr, Darker(c, 0.15), 2);
  }
  cairo_move_to(cr, -4, -4);
  cairo_line_to(cr, 4, -4);
  cairo_line_to(cr, 0, 4);
  cairo_close_path(cr);
  Solid(cr, Rgb(250, 170, 40), 1.5);
  // The claws run from y = 34 to 40 and the branch starts at 38, so they overlap it by 2 and the
  // owl appears to grip it.
  for (double x : {-8.0, 8.0}) {
    cairo_move_to(cr, x - 4, 40);
    cairo_line_to(cr, x, 34);
    cairo_line_to(cr, x + 4, 40);
  }
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Rgb(250, 170, 40));
  cairo_stroke(cr);
}

Look OwlLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const Color kFeathers[] = {Rgb(150, 110, 80), Rgb(130, 130, 150), Rgb(190, 140, 90), Rgb(120, 90, 150)};
  l.main = kFeathers[rng.Int(0, 3)];
  return l;
}

void DrawLantern(cairo_t* cr, const Look& l, double) {
  Glow(cr, 0, 4, 30, l.main, 0.45);
  cairo_move_to(cr, 0, -50);
  cairo_line_to(cr, 0, -36);
  cairo_set_line_width(cr, 2);
  SetColor(cr, Rgb(60, 50, 40));
  cairo_stroke(cr);
  RoundRect(cr, -10, -38, 20, 6, 2);
  Solid(cr, Rgb(80, 60, 40), 1.5);
  Ellipse(cr, 0, 4, 26, 34);
  FillBall(cr, l.main, -4, -2, 30);
  Ink(cr, l.main, 2);
  for (double x : {-12.0, 0.0, 12.0}) {
    cairo_move_to(cr, x, -28);
    // Pushing the control points out to 1.6 times x bows the side ribs with the round paper, from
    // 12 to 19.2, while the middle rib stays straight.
    cairo_curve_to(cr, x * 1.6, -10, x * 1.6, 18, x, 36);
  }
  cairo_set_line_width(cr, 1.5);
  SetColor(cr, Darker(l.main, 0.3), 0.7);
  cairo_stroke(cr);
  RoundRect(cr, -10, 36, 20, 6, 2);
  Solid(cr, Rgb(80, 60, 40), 1.5);
  cairo_move_to(cr, 0, 42);
  cairo_line_to(cr, 0, 50);
  cairo_set_line_width(cr, 3);
  SetColor(cr, l.accent);
  cairo_stroke(cr);
}

Look LanternLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const double kHues[] = {0, 10, 30, 45, 330};
  l.main = Hsv(kHues[rng.Int(0, 4)], 0.8, 0.98);
  return l;
}

void DrawHouse(cairo_t* cr, const Look& l, double) {
  const Color wall = l.main;
  cairo_rectangle(cr, -40, -10, 80, 58);
  FillVertical(cr, wall, Darker(wall, 0.25), -10, 48);
  Ink(cr, wall, 2);
  // The roof overhangs the walls by 8 on both sides and ends 2 below their top edge, so no gap
  // shows between them.
  cairo_move_to(cr, -48, -8);
  cairo_line_to(cr, 0, -48);
  cairo_line_to(cr, 48, -8);
  cairo_close_path(cr);
  FillVertical(cr, l.accent, Darker(l.accent, 0.3), -48, -8);
  Ink(cr, l.accent, 2);
  // Painted after the roof because it stands on the front slope. The slope is at y = -33 for x =
  // 18 and near -25 for x = 28, so the foot at -20 lies on the roof and the top at -38 rises above
  // it.
  cairo_rectangle(cr, 18, -38, 10, 18);
  Solid(cr, Darker(wall, 0.2), 1.5);
  for (double x : {-26.0, 8.0}) {
    cairo_rectangle(cr, x, 2, 18, 16);
    cairo_pattern_t* light = cairo_pattern_create_radial(x + 9, 10, 2, x + 9, 10, 16);
    cairo_pattern_add_color_stop_rgb(light, 0, 1, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(light, 1, 1, 0.75, 0.3);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
  }
  cairo_rectangle(cr, -6, 26, 14, 22);
  Solid(cr, Rgb(110, 70, 50), 1.5);
}

Look HouseLook(Rng& rng) {
  Look l = BrightLook(rng);
  l.main = Hsv(rng.Range(200, 280), rng.Range(0.2, 0.35), rng.Range(0.45, 0.6));
  // Red lies on both sides of hue 0. Adding 330 half of the time gives 330 to 360 or 0 to 30
  // without reaching other colors.
  l.accent = Hsv(rng.Range(0, 30) + (rng.Chance(0.5) ? 330 : 0), 0.6, rng.Range(0.5, 0.7));
  return l;
}

void DrawPine(cairo_t* cr, const Look& l, double) {
  cairo_rectangle(cr, -5, 30, 10, 20);
  SetColor(cr, Rgb(70, 50, 40));
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    // The tiers span y = -50 to -10, -28 to 12 and -6 to 34, so neighbors overlap by 18, and each
    // lower tip covers the base above it. The last one also hides the top of the trunk, which
    // begins at 30.
    const double top = -50 + i * 22, bottom = -10 + i * 22, half = 16 + i * 7;
    cairo_move_to(cr, 0, top);
    cairo_line_to(cr, half, bottom);
    cairo_line_to(cr, -half, bottom);
    cairo_close_path(cr);
    FillVertical(cr, Lighter(l.main, 0.15), Darker(l.main, 0.2), top, bottom);
    Ink(cr, l.main, 2);
  }
  if (l.variant >= 2) {  // snow or lights
    for (int i = 0; i < 7; ++i) {
      // The remainder scatters the dots without an Rng, so they stay put when the same look is
      // drawn again: x runs -14, -5, 4, 13, -6, 3, 12 going down.
      Ellipse(cr, -14 + (i * 37 % 28), -30 + i * 9, 2.5, 2.5);
      SetColor(cr, l.accent);
      cairo_fill(cr);
    }
  }
}

Look PineLook(Rng& rng) {
  Look l = GreenLook(rng);
  l.main = Hsv(rng.Range(140, 170), 0.45, rng.Range(0.3, 0.42));
  l.accent = Hsv(rng.Range(40, 60), 0.7, 1);
  return l;
}

void DrawTelescope(cairo_t* cr, const Look& l, double) {
  const Color c = l.main;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 4);
  SetColor(cr, Rgb(110, 80, 60));
  cairo_move_to(cr, -6, 4);
  cairo_line_to(cr, -30, 48);
  cairo_move_to(cr, -6, 4);
  cairo_line_to(cr, 18, 48);
  cairo_move_to(cr, -6, 4);
  cairo_line_to(cr, -6, 48);
  cairo_stroke(cr);
  cairo_save(cr);
  // The tube is laid out level around its pivot and then turned, and the negative angle lifts the
  // lens end. It comes after the legs and covers the point where they meet.
  cairo_translate(cr, -6, 0);
  cairo_rotate(cr, -0.6);
  RoundRect(cr, -36, -10, 78, 20, 6);
  FillVertical(cr, Lighter(c, 0.3), Darker(c, 0.25), -10, 10);
  Ink(cr, c, 2);
  RoundRect(cr, 36, -13, 14, 26, 4);
  FillVertical(cr, Lighter(l.accent, 0.3), Darker(l.accent, 0.2), -13, 13);
  Ink(cr, l.accent, 2);
  RoundRect(cr, -46, -6, 12, 12, 3);
  Solid(cr, Darker(c, 0.2), 2);
  cairo_restore(cr);
}

// The values are positional and must stay in the order of PropKind's members. The static keeps one
// object at a fixed address, which the zones rely on.
const PropKind& Moon() {
  static const PropKind k{"moon", 100, true, true, DrawMoon, MoonLook, 1.6};
  return k;
}
const PropKind& BigStar() {
  static const PropKind k{"star", 100, false, true, DrawStar, StarLook, 0.9};
  return k;
}
const PropKind& Planet() {
  static const PropKind k{"planet", 156, false, true, DrawPlanet, BrightLook, 1.0};
  return k;
}
const PropKind& Rocket() {
  static const PropKind k{"rocket", 60, false, true, DrawRocket, RocketLook, 1.5};
  return k;
}
const PropKind& Comet() {
  static const PropKind k{"comet", 196, true, true, DrawComet, CometLook, 0.7};
  return k;
}
const PropKind& Ufo() {
  static const PropKind k{"flying saucer", 156, false, true, DrawUfo, UfoLook, 0.95};
  return k;
}
const PropKind& Owl() {
  static const PropKind k{"owl", 84, false, true, DrawOwl, OwlLook, 0.85};
  return k;
}
const PropKind& Lantern() {
  static const PropKind k{"lantern", 64, false, true, DrawLantern, LanternLook, 0.8};
  return k;
}
const PropKind& House() {
  static const PropKind k{"house", 100, false, true, DrawHouse, HouseLook, 1.15};
  return k;
}
const PropKind& Pine() {
  static const PropKind k{"pine", 70, false, true, DrawPine, PineLook, 1.5};
  return k;
}
const PropKind& Telescope() {
  static const PropKind k{"telescope", 100, true, true, DrawTelescope, BrightLook, 0.95};
  return k;
}

// The numbers are drawn in a fixed sequence from one generator, so adding, removing or moving a
// draw shifts whatever comes later for the same seed.
void Backdrop(cairo_t* cr, std::uint64_t seed) {
  Rng rng(seed);
  const double w = kPictureWidth, h = kPictureHeight;
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  AddStop(sky, 0, Rgb(12, 16, 52));
  AddStop(sky, 0.55, Rgb(40, 42, 110));
  AddStop(sky, 0.8, Rgb(96, 70, 140));
  AddStop(sky, 1, Rgb(60, 40, 90));
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  // the milky way: a soft band across the sky
  cairo_save(cr);
  cairo_translate(cr, w / 2, 260);
  cairo_rotate(cr, rng.Range(-0.5, -0.2));
  // Stretches a unit circle to 700 by 70. The pattern has to be set while the scale is active,
  // because cairo ties it to the transform in force at cairo_set_source.
  cairo_scale(cr, 700, 70);
  cairo_pattern_t* band = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(band, 0, 0.75, 0.7, 1, 0.22);
  cairo_pattern_add_color_stop_rgba(band, 1, 0.75, 0.7, 1, 0);
  cairo_set_source(cr, band);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(band);
  cairo_restore(cr);
  // The stars gather in one path and are filled once, so overlapping ones do not add up to a
  // brighter spot. Some fall as low as y = 600, where the hills painted later hide them.
  for (int i = 0; i < 220; ++i) {
    const double x = rng.Range(0, w), y = rng.Range(0, 600), r = rng.Range(0.6, 2.0);
    Ellipse(cr, x, y, r, r);
  }
  SetColor(cr, Rgb(255, 255, 240), 0.85);
  cairo_fill(cr);
  // hills and the ground
  const struct { double base, amp; Color c; } hills[] = {{590, 40, Rgb(40, 36, 80)}, {640, 24, Rgb(26, 28, 58)}};
  for (const auto& hill : hills) {
    const double phase = rng.Range(0, 2 * kPi);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= kPictureWidth; x += 10) {
      cairo_line_to(cr, x, hill.base - hill.amp * std::sin(x * 0.007 + phase));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    SetColor(cr, hill.c);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, 660, w, h - 660);
  FillVertical(cr, Rgb(30, 40, 60), Rgb(18, 24, 40), 660, h);
  cairo_new_path(cr);
  for (int i = 0; i < 40; ++i) {  // fireflies in the grass
    // The margin of 6 at the bottom equals the radius of the glow, so no firefly is cut by the
    // picture's edge.
    const double x = rng.Range(0, w), y = rng.Range(670, h - 6);
    Glow(cr, x, y, 6, Rgb(220, 255, 140), 0.6);
  }
}

Theme MakeTheme() {
  Theme t;
  t.name = "night";
  t.backdrop = Backdrop;
  Zone moon;
  moon.kinds = {{&Moon(), 1}};
  moon.yTop = 80;
  moon.yBottom = 150;
  moon.sizeTop = 84;
  moon.sizeBottom = 88;
  moon.countMin = 1;
  moon.countMax = 1;
  moon.grounded = false;
  moon.maxOverlap = 0;
  // Shares its heights with the moon's zone, 70 to 300 against 80 to 150. The next zone down
  // starts at 330.
  Zone high;
  high.kinds = {{&BigStar(), 4}, {&Planet(), 1.5}, {&Comet(), 1.2}, {&NightCloudProp(), 1.2}};
  high.yTop = 70;
  high.yBottom = 300;
  high.sizeTop = 80;
  high.sizeBottom = 90;
  high.countMin = 6;
  high.countMax = 8;
  high.grounded = false;
  high.maxOverlap = 0.04;
  Zone low;
  low.kinds = {{&Rocket(), 1}, {&Ufo(), 1}, {&BigStar(), 2}, {&Planet(), 0.8}, {&Lantern(), 1.2}};
  low.yTop = 330;
  low.yBottom = 520;
  low.sizeTop = 82;
  low.sizeBottom = 90;
  low.countMin = 4;
  low.countMax = 6;
  low.grounded = false;
  low.maxOverlap = 0.04;
  Zone village;
  village.kinds = {{&House(), 4}, {&Pine(), 2.5}, {&Owl(), 0.8}, {&Telescope(), 0.8}, {&CatProp(), 0.5}};
  village.yTop = 680;
  village.yBottom = 772;
  village.sizeTop = 100;
  village.sizeBottom = 112;
  village.countMin = 7;
  village.countMax = 9;
  village.maxOverlap = 0.12;
  // This copies the zones, so they must be complete by now; changing one afterwards would not
  // reach the theme. The counts add up to between 18 and 24 props.
  t.zones = {moon, high, low, village};
  return t;
}

}  // namespace

const Theme& NightTheme() {
  static const Theme theme = MakeTheme();
  return theme;
}

}  // namespace levelgen
