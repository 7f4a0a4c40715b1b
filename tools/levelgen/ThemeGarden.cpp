// The garden: a sunny sky over a meadow with a picket fence, trees and bushes on the
// horizon, flowers, mushrooms, snails and garden tools in the grass.

#include <cmath>
#include <numbers>

#include "levelgen/Looks.h"
#include "levelgen/PropsCommon.h"
#include "levelgen/Themes.h"

namespace levelgen {

namespace {

// Paints a garden picture with cairo and describes which props may appear in which part of it.
// GardenTheme returns a Theme that MakeTheme fills with the Backdrop function and four zones, and
// the zones list prop kinds by pointer. A prop kind pairs a draw function with a look function:
// the look function turns random numbers into a Look, and the draw function reads its colours and
// variant to paint around its own origin. Painting goes back to front, so statement order decides
// what covers what.
constexpr double kPi = std::numbers::pi;

// Strokes one curve twice, first dark and 2 units wider, then light, which leaves a 1-unit outline
// on each side. Both control points sit a third of the way in from the ends and are pushed
// sideways by bend. From y 48 to -16 they land at about 26.7 and 5.3.
void Stem(cairo_t* cr, double x0, double y0, double x1, double y1, double bend, double width) {
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, x0 + bend, (y0 * 2 + y1) / 3, x1 + bend, (y0 + y1 * 2) / 3, x1, y1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width + 2);
  SetColor(cr, Rgb(40, 95, 35));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, width);
  SetColor(cr, Rgb(95, 170, 70));
  cairo_stroke(cr);
}

void GreenLeaf(cairo_t* cr, double x, double y, double length, double width, double angle) {
  const Color leaf = Rgb(100, 175, 70);
  LeafPath(cr, x, y, length, width, angle);
  FillVertical(cr, Lighter(leaf, 0.2), Darker(leaf, 0.2), y - length, y + length * 0.3);
  Ink(cr, leaf, 2);
}

// The double is left unnamed because the drawing does not depend on it, but the parameter has to
// stay for the function to fit into PropKind. The same goes for the other draw functions here.
void DrawTulip(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 47, 16, 3);
  Stem(cr, 0, 48, 0, -16, 3, 4);
  GreenLeaf(cr, 0, 44, 34, 8, -kPi / 2 - 0.45);
  GreenLeaf(cr, 1, 40, 30, 7, -kPi / 2 + 0.5);
  const Color c = l.main;
  cairo_move_to(cr, -20, -36);
  cairo_line_to(cr, -10, -26);
  cairo_line_to(cr, 0, -44);
  cairo_line_to(cr, 10, -26);
  cairo_line_to(cr, 20, -36);
  cairo_curve_to(cr, 24, -14, 14, -6, 0, -6);
  cairo_curve_to(cr, -14, -6, -24, -14, -20, -36);
  cairo_close_path(cr);
  FillBall(cr, c, -2, -24, 22);
  Ink(cr, c, 2.5);
  cairo_move_to(cr, 0, -42);
  cairo_curve_to(cr, -7, -30, -6, -16, 0, -8);
  SetColor(cr, Darker(c, 0.3), 0.7);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

void DrawDaisy(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 47, 18, 3);
  Stem(cr, 0, 48, 0, -20, -4, 4);
  GreenLeaf(cr, 0, 30, 26, 7, -kPi / 2 + 0.8);
  const int petals = 12;
  for (int i = 0; i < petals; ++i) {
    const double a = i * 2 * kPi / petals;
    LeafPath(cr, 0, -22, 30, 7.5, a);
    // The gradient has the same limits for every petal, 28 units above and below the centre at
    // -22, so the light falls across the whole flower rather than restarting in each petal.
    FillVertical(cr, Lighter(l.main, 0.45), l.main, -50, 6);
    Ink(cr, l.main, 1.6);
  }
  Ellipse(cr, 0, -22, 10, 10);
  FillBall(cr, l.extra, 0, -22, 10);
  Ink(cr, l.extra, 2);
}

Look DaisyLook(Rng& rng) {
  Look l = BrightLook(rng);
  // About a third of the daisies turn nearly white: at saturation 0.08 the random hue is only a
  // faint tint.
  if (rng.Chance(0.35)) l.main = Hsv(rng.Range(0, 360), 0.08, 0.98);
  return l;
}

void DrawSunflower(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 47, 18, 3);
  Stem(cr, 0, 48, 0, -12, 4, 5);
  GreenLeaf(cr, 1, 22, 30, 10, -0.4);
  GreenLeaf(cr, -1, 8, 30, 10, kPi + 0.4);
  for (int ring = 0; ring < 2; ++ring) {
    const int petals = 14;
    for (int i = 0; i < petals; ++i) {
      // The second ring is turned by half a step, about 12.9 of 25.7 degrees, so its petals lie
      // over the gaps of the first. It is also 4 units shorter and a little lighter, which keeps
      // the tips behind it visible.
      const double a = (i + ring * 0.5) * 2 * kPi / petals;
      LeafPath(cr, 0, -24, 31 - ring * 4, 6.5, a);
      const Color c = ring == 0 ? Darker(l.main, 0.1) : l.main;
      FillVertical(cr, Lighter(c, 0.3), c, -50, 10);
      Ink(cr, c, 1.5);
    }
  }
  Ellipse(cr, 0, -24, 14, 14);
  FillBall(cr, Rgb(120, 70, 30), 0, -24, 14);
  Ink(cr, Rgb(120, 70, 30), 2);
  for (int i = 0; i < 9; ++i) {
    // Each seed turns 2.4 radians, about 137.5 degrees, from the last while the radius cycles
    // through 3, 6.2 and 9.4. The outermost seed therefore reaches 9.4 + 1.4 = 10.8 and stays
    // inside the disc of radius 14.
    const double a = i * 2.4, r = 3 + (i % 3) * 3.2;
    Ellipse(cr, r * std::cos(a), -24 + r * std::sin(a), 1.4, 1.4);
    SetColor(cr, Rgb(60, 35, 15));
    cairo_fill(cr);
  }
}

Look SunflowerLook(Rng& rng) {
  Look l = BrightLook(rng);
  l.main = Hsv(rng.Range(42, 52), 0.85, 0.98);
  return l;
}

void DrawMushroom(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 46, 32, 4);
  cairo_move_to(cr, -14, 46);
  cairo_curve_to(cr, -16, 20, -10, 0, -10, -6);
  cairo_line_to(cr, 10, -6);
  cairo_curve_to(cr, 10, 0, 16, 20, 14, 46);
  cairo_close_path(cr);
  FillCylinder(cr, Rgb(245, 235, 215), -16, 16);
  Ink(cr, Rgb(200, 180, 150), 2.5);
  cairo_move_to(cr, -44, 0);
  cairo_curve_to(cr, -44, -54, 44, -54, 44, 0);
  cairo_curve_to(cr, 20, 6, -20, 6, -44, 0);
  cairo_close_path(cr);
  FillBall(cr, l.main, -6, -24, 44);
  Ink(cr, l.main, 3);
  const struct { double x, y, r; } spots[] = {{-22, -18, 7}, {4, -30, 8}, {26, -14, 6}, {-4, -10, 5}, {16, -34, 4}};
  for (const auto& s : spots) {
    Ellipse(cr, s.x, s.y, s.r, s.r * 0.85);
    SetColor(cr, Rgb(255, 252, 245));
    cairo_fill(cr);
  }
}

Look MushroomLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const Color kCaps[] = {Rgb(220, 50, 45), Rgb(235, 120, 40), Rgb(170, 90, 200), Rgb(60, 140, 220)};
  // 0 and 3 are the first and last index of kCaps, so a colour added to the table is not used
  // until the upper bound is raised too.
  l.main = kCaps[rng.Int(0, 3)];
  return l;
}

void DrawSnail(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 46, 56, 4);
  const Color body = Rgb(215, 200, 150);
  cairo_move_to(cr, -58, 44);
  cairo_curve_to(cr, -40, 34, 30, 34, 40, 22);
  cairo_curve_to(cr, 44, 6, 52, -4, 58, 6);
  cairo_curve_to(cr, 62, 20, 56, 40, 40, 44);
  cairo_close_path(cr);
  FillVertical(cr, Lighter(body, 0.2), Darker(body, 0.1), 0, 46);
  Ink(cr, body, 2.5);
  for (double dx : {0.0, 8.0}) {
    cairo_move_to(cr, 48 + dx * 0.3, 4);
    cairo_line_to(cr, 44 + dx, -20);
    Ink(cr, body, 2.5);
    Ellipse(cr, 44 + dx, -22, 3.2, 3.2);
    SetColor(cr, Rgb(40, 35, 30));
    cairo_fill(cr);
  }
  Ellipse(cr, -6, 4, 36, 34);
  FillBall(cr, l.main, -6, 4, 36);
  Ink(cr, l.main, 3);
  cairo_move_to(cr, -6, 4);
  for (int i = 0; i < 60; ++i) {
    // The spiral is a chain of short lines. The angle runs to 59 * 0.22 = 12.98 radians, a little
    // over two turns, while the radius grows from 1 to 30.5, which stays within the shell's radii
    // of 36 and 34.
    const double a = i * 0.22, r = 1 + i * 0.5;
    cairo_line_to(cr, -6 + r * std::cos(a), 4 + r * std::sin(a) * 0.95);
  }
  cairo_set_line_width(cr, 3);
  SetColor(cr, Darker(l.main, 0.45));
  cairo_stroke(cr);
}

void DrawWateringCan(cairo_t* cr, const Look& l, double) {
  Shadow(cr, -6, 46, 46, 4);
  // spout
  cairo_move_to(cr, 22, 20);
  cairo_line_to(cr, 56, -22);
  cairo_line_to(cr, 60, -16);
  cairo_line_to(cr, 26, 34);
  cairo_close_path(cr);
  FillCylinder(cr, l.main, 22, 60);
  Ink(cr, l.main, 2.5);
  Ellipse(cr, 58, -21, 6, 9);
  Solid(cr, Lighter(l.main, 0.2), 2);
  // handle
  cairo_arc(cr, -16, -8, 28, kPi * 1.05, kPi * 1.95);
  // The arc is stroked twice for an outlined tube: a dark line of width 9 that keeps the path,
  // then the main colour at 5.5, leaving 1.75 of dark on both sides.
  cairo_set_line_width(cr, 9);
  SetColor(cr, Darker(l.main, 0.45));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 5.5);
  SetColor(cr, l.main);
  cairo_stroke(cr);
  RoundRect(cr, -44, -10, 66, 56, 10);
  FillCylinder(cr, l.main, -44, 22);
  Ink(cr, l.main, 3);
  RoundRect(cr, -44, 10, 66, 10, 2);
  SetColor(cr, l.accent);
  cairo_fill(cr);
  // The rim follows the body's box: its centre -11 is the middle of -44 to 22, and its radius 33
  // is half of the 66-unit width.
  Ellipse(cr, -11, -10, 33, 5);
  Solid(cr, Darker(l.main, 0.2), 2);
}

Look CanLook(Rng& rng) {
  Look l = BrightLook(rng);
  return l;
}

void DrawLadybug(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 42, 40, 5);
  // All six legs go into one path, mirrored by s, and are stroked once. They start at x 10, under
  // the shell that is painted later, so only the outer parts show.
  for (int i = 0; i < 3; ++i) {
    for (double s : {-1.0, 1.0}) {
      cairo_move_to(cr, s * 10, 10 + i * 10);
      cairo_line_to(cr, s * 40, 18 + i * 10);
      cairo_line_to(cr, s * 44, 28 + i * 8);
    }
  }
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Rgb(30, 30, 30));
  cairo_stroke(cr);
  Ellipse(cr, 0, -24, 16, 13);
  Solid(cr, Rgb(35, 35, 40), 2);
  Eye(cr, -7, -28, 4);
  Eye(cr, 7, -28, 4);
  Ellipse(cr, 0, 10, 36, 30);
  FillBall(cr, l.main, 0, 10, 36);
  Ink(cr, l.main, 3);
  cairo_move_to(cr, 0, -20);
  cairo_line_to(cr, 0, 40);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Rgb(30, 30, 30));
  cairo_stroke(cr);
  const struct { double x, y, r; } dots[] = {{-16, -2, 6}, {16, -2, 6}, {-20, 20, 5}, {20, 20, 5}, {-8, 30, 4}, {8, 30, 4}};
  for (const auto& d : dots) {
    Ellipse(cr, d.x, d.y, d.r, d.r);
    SetColor(cr, Rgb(30, 30, 35));
    cairo_fill(cr);
  }
  Shine(cr, -14, -6, 10, 6, 0.45);
}

Look LadybugLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const Color kShell[] = {Rgb(225, 40, 40), Rgb(245, 150, 30), Rgb(250, 210, 40)};
  l.main = kShell[rng.Int(0, 2)];
  return l;
}

void DrawBush(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 45, 72, 6);
  const struct { double x, y, r; } balls[] = {{-46, 18, 28}, {46, 18, 28}, {-22, -2, 34}, {24, 0, 34}, {0, 14, 34}};
  // Each ball gets its own outline, so a later ball cuts into the outlines of those before it. The
  // array order is therefore the depth order, with the low middle ball in front.
  for (const auto& b : balls) {
    Ellipse(cr, b.x, b.y, b.r, b.r);
    FillBall(cr, l.main, b.x, b.y, b.r);
    Ink(cr, l.main, 2.5);
  }
  if (l.variant >= 2) {
    const struct { double x, y; } buds[] = {{-44, 10}, {-20, -14}, {6, -20}, {30, -8}, {48, 12}, {-6, 14}, {20, 22}};
    for (const auto& b : buds) {
      Ellipse(cr, b.x, b.y, 5, 5);
      FillBall(cr, l.accent, b.x, b.y, 5);
      Ink(cr, l.accent, 1.5);
    }
  }
}

void DrawBee(cairo_t* cr, const Look& l, double) {
  for (double dx : {-6.0, 8.0}) {
    Ellipse(cr, dx, -26, 14, 20);
    SetColor(cr, Rgb(235, 245, 255), 0.8);
    cairo_fill_preserve(cr);
    Ink(cr, Rgb(150, 170, 200), 2);
  }
  cairo_move_to(cr, -44, 6);
  cairo_line_to(cr, -34, 2);
  cairo_line_to(cr, -34, 10);
  cairo_close_path(cr);
  SetColor(cr, Rgb(40, 30, 20));
  cairo_fill(cr);
  Ellipse(cr, 0, 6, 36, 25);
  // The clip keeps the stripes inside the oval: they run from y -24 to 36, while the body spans
  // only -19 to 31. The save is needed because the matching restore is what removes the clip.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  FillBall(cr, l.main, 0, 6, 36);
  // The oval must leave the path here, or the stripe fill below would paint the whole body dark.
  cairo_new_path(cr);
  for (double x : {-18.0, 2.0, 22.0}) {
    cairo_rectangle(cr, x - 5, -24, 10, 60);
  }
  SetColor(cr, Rgb(45, 35, 30));
  cairo_fill(cr);
  cairo_restore(cr);
  // The oval is built again because the stripe fill used up the path, and it is outlined after the
  // restore since the clip would cut off the outer half of the line.
  Ellipse(cr, 0, 6, 36, 25);
  Ink(cr, l.main, 2.5);
  Ellipse(cr, 36, 0, 14, 14);
  Solid(cr, Rgb(50, 40, 35), 2);
  Eye(cr, 40, -3, 4.5);
  cairo_move_to(cr, 38, -12);
  cairo_curve_to(cr, 40, -26, 46, -30, 48, -34);
  cairo_set_line_width(cr, 2);
  SetColor(cr, Rgb(40, 30, 25));
  cairo_stroke(cr);
}

Look BeeLook(Rng& rng) {
  Look l = BrightLook(rng);
  l.main = Hsv(rng.Range(42, 50), 0.85, 0.98);
  return l;
}

void DrawBirdhouse(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 47, 20, 3);
  cairo_rectangle(cr, -4, 0, 8, 48);
  FillCylinder(cr, Rgb(150, 100, 60), -4, 4);
  Ink(cr, Rgb(150, 100, 60), 2);
  cairo_rectangle(cr, -22, -24, 44, 34);
  FillCylinder(cr, l.main, -22, 22);
  Ink(cr, l.main, 2.5);
  cairo_move_to(cr, -30, -20);
  cairo_line_to(cr, 0, -46);
  cairo_line_to(cr, 30, -20);
  cairo_close_path(cr);
  FillVertical(cr, Lighter(l.accent, 0.2), Darker(l.accent, 0.2), -46, -20);
  Ink(cr, l.accent, 2.5);
  Ellipse(cr, 0, -8, 7, 7);
  SetColor(cr, Rgb(50, 35, 25));
  cairo_fill(cr);
  cairo_rectangle(cr, -6, 2, 12, 3);
  SetColor(cr, Rgb(110, 70, 40));
  cairo_fill(cr);
}

const PropKind& Tulip() {
  // A function-local static is built on the first call and keeps one address until the program
  // ends. MakeTheme depends on that, since it hands out pointers to the kinds. Kinds that leave
  // out the last value get PropKind's own default.
  static const PropKind k{"tulip", 56, false, true, DrawTulip, BrightLook};
  return k;
}
const PropKind& Daisy() {
  static const PropKind k{"daisy", 76, false, true, DrawDaisy, DaisyLook};
  return k;
}
const PropKind& Sunflower() {
  static const PropKind k{"sunflower", 72, false, true, DrawSunflower, SunflowerLook};
  return k;
}
const PropKind& Mushroom() {
  static const PropKind k{"mushroom", 92, false, true, DrawMushroom, MushroomLook, 0.8};
  return k;
}
const PropKind& Snail() {
  static const PropKind k{"snail", 124, true, true, DrawSnail, BrightLook, 0.62};
  return k;
}
const PropKind& WateringCan() {
  static const PropKind k{"watering can", 128, true, true, DrawWateringCan, CanLook, 0.72};
  return k;
}
const PropKind& Ladybug() {
  static const PropKind k{"ladybug", 96, false, true, DrawLadybug, LadybugLook, 0.55};
  return k;
}
const PropKind& Bush() {
  static const PropKind k{"bush", 156, false, true, DrawBush, GreenLook, 0.7};
  return k;
}
const PropKind& Bee() {
  static const PropKind k{"bee", 100, true, true, DrawBee, BeeLook};
  return k;
}
const PropKind& Birdhouse() {
  static const PropKind k{"birdhouse", 64, false, true, DrawBirdhouse, BrightLook};
  return k;
}

void Backdrop(cairo_t* cr, std::uint64_t seed) {
  // Every random choice below draws from this one generator in sequence, so an added or moved draw
  // changes the values of those that follow for the same seed.
  Rng rng(seed);
  const double w = kPictureWidth, h = kPictureHeight;
  cairo_rectangle(cr, 0, 0, w, 420);
  FillVertical(cr, Rgb(84, 170, 236), Rgb(206, 238, 255), 0, 400);
  cairo_new_path(cr);
  // sun with a soft glow
  const double sx = rng.Range(90, 950), sy = rng.Range(60, 110);
  // The glow fades to zero alpha at radius 150, the same radius as the circle filled with it, so
  // it has no visible edge.
  cairo_pattern_t* glow = cairo_pattern_create_radial(sx, sy, 30, sx, sy, 150);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.97, 0.7, 0.7);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.97, 0.7, 0);
  cairo_set_source(cr, glow);
  cairo_arc(cr, sx, sy, 150, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  Ellipse(cr, sx, sy, 42, 42);
  FillBall(cr, Rgb(255, 214, 70), sx, sy, 42);
  cairo_new_path(cr);
  // far and near hills
  const struct { double base, amp; Color top, bottom; } hills[] = {
      {330, 26, Rgb(160, 210, 170), Rgb(140, 196, 150)}, {372, 20, Rgb(120, 196, 96), Rgb(100, 176, 80)}};
  for (const auto& hill : hills) {
    const double phase = rng.Range(0, 2 * kPi), freq = rng.Range(0.006, 0.011);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= kPictureWidth; x += 8) {
      // Two waves are added, the second half as high and 2.3 times as fast, so the ridge does not
      // look like a plain sine. The height can leave base by 1.5 * amp at most: the far hill stays
      // between 291 and 369, the near one between 342 and 402.
      cairo_line_to(cr, x, hill.base - hill.amp * std::sin(x * freq + phase) - hill.amp * 0.5 * std::sin(x * freq * 2.3));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    FillVertical(cr, hill.top, hill.bottom, hill.base - hill.amp * 2, hill.base + 40);
    cairo_new_path(cr);
  }
  // meadow
  cairo_rectangle(cr, 0, 400, w, h - 400);
  FillVertical(cr, Rgb(140, 206, 92), Rgb(76, 150, 48), 400, h);
  cairo_new_path(cr);
  // a winding path of sand
  const double px = rng.Range(300, 740);
  cairo_move_to(cr, px - 14, 400);
  cairo_curve_to(cr, px - 120, 520, px + 140, 620, px - 40, h);
  cairo_line_to(cr, px + 190, h);
  cairo_curve_to(cr, px + 260, 620, px, 520, px + 14, 400);
  cairo_close_path(cr);
  FillVertical(cr, Rgb(232, 214, 160), Rgb(214, 184, 120), 400, h);
  cairo_new_path(cr);
  // picket fence on the horizon
  const Color fence = Rgb(250, 246, 236);
  for (double y : {402.0, 422.0}) {
    cairo_rectangle(cr, 0, y, w, 5);
  }
  SetColor(cr, Darker(fence, 0.12));
  cairo_fill(cr);
  for (double x = 6; x < w; x += 26) {
    cairo_move_to(cr, x, 440);
    cairo_line_to(cr, x, 392);
    cairo_line_to(cr, x + 6, 384);
    cairo_line_to(cr, x + 12, 392);
    cairo_line_to(cr, x + 12, 440);
    cairo_close_path(cr);
  }
  FillVertical(cr, fence, Darker(fence, 0.1), 384, 440);
  Ink(cr, Rgb(200, 190, 170), 1.5);
  // grass tufts, larger in front
  for (int i = 0; i < 170; ++i) {
    const double y = rng.Range(450, h), x = rng.Range(0, w);
    // A tuft has scale 4 at y 450 and 13 at the bottom edge, for example 8.5 halfway.
    const double s = 4 + (y - 450) / (h - 450) * 9;
    cairo_move_to(cr, x - s, y);
    cairo_line_to(cr, x - s * 0.4, y - s * 1.6);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + s * 0.3, y - s * 2);
    cairo_line_to(cr, x + s * 0.6, y);
    cairo_line_to(cr, x + s * 1.2, y - s * 1.3);
    cairo_line_to(cr, x + s * 1.3, y);
    cairo_close_path(cr);
  }
  SetColor(cr, Rgb(60, 130, 40), 0.55);
  // One fill serves all 170 tufts: where they overlap, the half-transparent green is applied once,
  // not twice.
  cairo_fill(cr);
}

Theme MakeTheme() {
  Theme t;
  t.name = "garden";
  t.backdrop = Backdrop;
  Zone sky;
  sky.kinds = {{&CloudProp(), 3}, {&BirdProp(), 1.2}, {&BalloonProp(), 0.4}};
  sky.yTop = 60;
  sky.yBottom = 240;
  sky.sizeTop = 70;
  sky.sizeBottom = 86;
  sky.countMin = 3;
  sky.countMax = 5;
  sky.grounded = false;
  sky.maxOverlap = 0.05;
  Zone horizon;
  horizon.kinds = {{&TreeProp(), 3}, {&Bush(), 1.5}, {&Birdhouse(), 0.6}};
  horizon.yTop = 410;
  horizon.yBottom = 450;
  horizon.sizeTop = 160;
  horizon.sizeBottom = 190;
  horizon.countMin = 3;
  horizon.countMax = 4;
  horizon.maxOverlap = 0.15;
  Zone ground;
  ground.kinds = {{&Tulip(), 3},       {&Daisy(), 3},   {&Sunflower(), 1.5}, {&Mushroom(), 2},
                  {&Snail(), 1},       {&WateringCan(), 1}, {&Ladybug(), 1},   {&CatProp(), 0.6},
                  {&PlantPotProp(), 0.6}, {&Bush(), 0.5}};
  ground.yTop = 480;
  ground.yBottom = 772;
  ground.sizeTop = 84;
  ground.sizeBottom = 128;
  ground.countMin = 14;
  ground.countMax = 17;
  ground.maxOverlap = 0.12;
  Zone air;
  air.kinds = {{&ButterflyProp(), 2}, {&Bee(), 1.5}};
  air.yTop = 280;
  air.yBottom = 560;
  air.sizeTop = 56;
  air.sizeBottom = 68;
  air.countMin = 2;
  air.countMax = 3;
  air.grounded = false;
  air.maxOverlap = 0.1;
  // This copies the zones into the theme, so their fields have to be complete by this point.
  t.zones = {sky, horizon, ground, air};
  return t;
}

}  // namespace

// The theme is built on the first call and shared by later ones, so the returned reference stays
// valid and callers need not copy it.
const Theme& GardenTheme() {
  static const Theme theme = MakeTheme();
  return theme;
}

}  // namespace levelgen
