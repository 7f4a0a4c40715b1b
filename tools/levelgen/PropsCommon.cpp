/*
 * Draws eight props as layered cairo shapes and pairs each drawing function with the function that
 * picks its colours. A look function draws random values into a Look, and the drawing function
 * later reads that Look without any randomness of its own. Shapes are given in local units around
 * the origin with y growing downwards, and parts are painted back to front, so the order of the
 * calls decides what covers what. The accessors at the end hand out one shared PropKind per prop.
 */
#include "levelgen/PropsCommon.h"

#include <cmath>
#include <numbers>

#include "levelgen/Looks.h"

namespace levelgen {

namespace {

constexpr double kPi = std::numbers::pi;

// Only builds the path, for the caller to fill as one shape. The five ellipses together span -84
// to 84 across and -42 to 42 down, which the gradient range in DrawCloudWith nearly matches.
void CloudShape(cairo_t* cr) {
  Ellipse(cr, -48, 14, 36, 24);
  Ellipse(cr, -14, -6, 40, 36);
  Ellipse(cr, 28, 2, 34, 30);
  Ellipse(cr, 58, 18, 26, 20);
  Ellipse(cr, 4, 22, 70, 20);
}

void DrawCloudWith(cairo_t* cr, Color top, Color bottom) {
  cairo_push_group(cr);
  CloudShape(cr);
  // The ellipses overlap, and an even-odd rule would punch holes where two of them meet. The group
  // saves and restores the drawing state, so this setting ends with it.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  FillVertical(cr, top, bottom, -40, 42);
  // FillVertical keeps the path, so the cloud outline has to be dropped before the shine is drawn.
  cairo_new_path(cr);
  Shine(cr, -18, -18, 22, 12, 0.5);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

void DrawCloud(cairo_t* cr, const Look& l, double) { DrawCloudWith(cr, l.main, Mix(l.main, l.extra, 0.6)); }

void DrawNightCloud(cairo_t* cr, const Look& l, double) {
  // The finished cloud is collected in a group so that the 0.9 opacity applies once to the whole.
  // Applied to each layer instead, the body would show through differently under the shine.
  cairo_push_group(cr);
  DrawCloudWith(cr, Lighter(l.main, 0.25), Darker(l.main, 0.35));
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.9);
}

Look NightCloudLook(Rng& rng) {
  Look l;
  l.main = Hsv(rng.Range(230, 270), rng.Range(0.25, 0.4), rng.Range(0.45, 0.6));
  l.accent = l.main;
  l.extra = l.main;
  return l;
}

// The trunk comes first so that the crown hides its forked top. The colours are extra for the
// bark, main for the leaves and accent for the fruit.
void DrawTree(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 45, 34, 5);
  const Color bark = l.extra;
  cairo_move_to(cr, -8, 46);
  cairo_line_to(cr, -6, 5);
  cairo_line_to(cr, -14, -6);
  cairo_line_to(cr, -4, -2);
  cairo_line_to(cr, 0, -12);
  cairo_line_to(cr, 5, 0);
  cairo_line_to(cr, 8, 46);
  cairo_close_path(cr);
  FillCylinder(cr, bark, -9, 9);
  Ink(cr, bark, 2.5);
  // Each ball is filled and inked before the next, so later balls cover parts of the earlier
  // outlines and the middle one, listed last, ties the crown together.
  const struct { double x, y, r; } balls[] = {{-20, -8, 20}, {20, -10, 21}, {-8, -28, 21}, {12, -30, 18}, {0, -12, 22}};
  const Color leaf = l.main;
  for (const auto& b : balls) {
    Ellipse(cr, b.x, b.y, b.r, b.r);
    FillBall(cr, leaf, b.x, b.y, b.r);
    Ink(cr, leaf, 2.5);
  }
  if (l.variant == 1 || l.variant == 2) {
    // These spots all lie within the balls above; if the crown is reshaped, they must move with it
    // or fruit will hang in the air.
    const struct { double x, y; } fruit[] = {{-22, -6}, {14, -4}, {-6, -30}, {20, -26}, {2, -14}};
    for (const auto& f : fruit) {
      Ellipse(cr, f.x, f.y, 4.5, 4.5);
      FillBall(cr, l.accent, f.x, f.y, 4.5);
      Ink(cr, l.accent, 1.5);
    }
  }
}

Look TreeLook(Rng& rng) {
  Look l = GreenLook(rng);
  static const Color kFruit[] = {Rgb(230, 45, 40), Rgb(250, 150, 30), Rgb(250, 215, 50), Rgb(240, 100, 150)};
  // Int includes both ends, so the upper bound must stay one below the number of colours. An extra
  // draw here would also shift every later value taken from the same rng.
  l.accent = kFruit[rng.Int(0, 3)];
  return l;
}

void DrawBird(cairo_t* cr, const Look& l, double) {
  // tail
  cairo_move_to(cr, -30, 4);
  cairo_line_to(cr, -56, -10);
  cairo_line_to(cr, -52, 6);
  cairo_line_to(cr, -58, 18);
  cairo_close_path(cr);
  Solid(cr, Darker(l.main, 0.15), 2.5);
  Ellipse(cr, -2, 8, 36, 24);
  FillBall(cr, l.main, -2, 8, 36);
  Ink(cr, l.main, 3);
  Ellipse(cr, 2, 16, 22, 12);
  SetColor(cr, Lighter(l.main, 0.5));
  cairo_fill(cr);
  Ellipse(cr, 28, -12, 19, 19);
  FillBall(cr, l.main, 28, -12, 19);
  Ink(cr, l.main, 3);
  cairo_move_to(cr, 44, -18);
  cairo_line_to(cr, 59, -11);
  cairo_line_to(cr, 44, -5);
  cairo_close_path(cr);
  Solid(cr, l.extra, 2);
  Eye(cr, 33, -16, 5);
  // The wing starts at (-18, 2) and points slightly downwards: 38 units at 0.25 radians put its
  // tip near (19, 11), over the body.
  LeafPath(cr, -18, 2, 38, 12, 0.25);
  FillVertical(cr, Darker(l.main, 0.1), Darker(l.main, 0.35), -8, 20);
  Ink(cr, l.main, 2.5);
  for (double x : {-8.0, 8.0}) {
    // The legs start at y 30, just inside the body, whose lower edge is between 31 and 32 here, so
    // no gap shows.
    cairo_move_to(cr, x, 30);
    cairo_line_to(cr, x, 44);
    cairo_move_to(cr, x - 5, 46);
    cairo_line_to(cr, x + 5, 46);
    Ink(cr, l.extra, 3);
  }
}

void DrawCat(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 45, 36, 5);
  const Color fur = l.main;
  // tail
  cairo_move_to(cr, 18, 40);
  cairo_curve_to(cr, 48, 40, 46, 0, 36, -6);
  // The tail is one curve stroked twice: 10 wide in dark fur, then 6.5 wide in the fur colour,
  // which leaves an outline of 1.75 on each side. The first stroke must preserve the path for the
  // second.
  cairo_set_line_width(cr, 10);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, Darker(fur, 0.5));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 6.5);
  SetColor(cr, fur);
  cairo_stroke(cr);
  Ellipse(cr, 0, 20, 27, 26);
  FillBall(cr, fur, 0, 20, 27);
  Ink(cr, fur, 3);
  Ellipse(cr, 0, 26, 13, 16);
  SetColor(cr, Lighter(fur, 0.55));
  cairo_fill(cr);
  // Multiplying x by s mirrors the ear. The ears go before the head, whose ellipse then covers
  // their base corners.
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, s * 8, -30);
    cairo_line_to(cr, s * 21, -46);
    cairo_line_to(cr, s * 23, -22);
    cairo_close_path(cr);
    Solid(cr, fur, 2.5);
    cairo_move_to(cr, s * 11, -31);
    cairo_line_to(cr, s * 19, -41);
    cairo_line_to(cr, s * 20, -27);
    cairo_close_path(cr);
    SetColor(cr, Rgb(246, 170, 180));
    cairo_fill(cr);
  }
  Ellipse(cr, 0, -18, 24, 20);
  FillBall(cr, fur, 0, -18, 24);
  Ink(cr, fur, 3);
  Eye(cr, -8, -21, 5);
  Eye(cr, 10, -21, 5);
  cairo_move_to(cr, -2, -12);
  cairo_line_to(cr, 3, -12);
  cairo_line_to(cr, 0.5, -9);
  cairo_close_path(cr);
  SetColor(cr, Rgb(230, 110, 130));
  cairo_fill(cr);
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, s * 8, -9);
    cairo_line_to(cr, s * 24, -12);
    cairo_move_to(cr, s * 8, -7);
    cairo_line_to(cr, s * 24, -4);
  }
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, Darker(fur, 0.6));
  cairo_stroke(cr);
  // Drawn last to lie over both head and body. The curve starts at y 2, the bottom of the head,
  // and sags to 5.75 in the middle, where the bell at y 7 overlaps it.
  if (l.variant % 2 == 1) {  // a collar with a bell
    cairo_move_to(cr, -15, 2);
    cairo_curve_to(cr, -5, 7, 5, 7, 15, 2);
    cairo_set_line_width(cr, 4);
    SetColor(cr, l.accent);
    cairo_stroke(cr);
    Ellipse(cr, 0, 7, 3.5, 3.5);
    Solid(cr, Rgb(250, 210, 60), 1.2);
  }
}

Look CatLook(Rng& rng) {
  static const Color kFur[] = {Rgb(240, 150, 60), Rgb(150, 150, 160), Rgb(70, 65, 75), Rgb(245, 240, 230),
                               Rgb(200, 140, 90)};
  Look l = BrightLook(rng);
  // Only the fur is replaced; the collar's colour and the variant that decides on it stay as
  // BrightLook left them.
  l.main = kFur[rng.Int(0, 4)];
  return l;
}

void DrawBalloon(cairo_t* cr, const Look& l, double) {
  // The string goes first, so the balloon and its knot cover the upper end.
  cairo_move_to(cr, 0, 20);
  cairo_curve_to(cr, -8, 30, 8, 38, 2, 50);
  cairo_set_line_width(cr, 1.5);
  SetColor(cr, Rgb(90, 90, 90));
  cairo_stroke(cr);
  cairo_move_to(cr, 0, 20);
  cairo_curve_to(cr, -40, 8, -34, -48, 0, -48);
  cairo_curve_to(cr, 34, -48, 40, 8, 0, 20);
  cairo_close_path(cr);
  FillBall(cr, l.main, 0, -16, 34);
  Ink(cr, l.main, 2.5);
  cairo_move_to(cr, -4, 24);
  cairo_line_to(cr, 4, 24);
  cairo_line_to(cr, 0, 19);
  cairo_close_path(cr);
  Solid(cr, l.main, 1.5);
  Shine(cr, -12, -28, 7, 11, 0.7);
}

void DrawPlantPot(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 46, 28, 4);
  const Color leaf = Hsv(110, 0.6, 0.6);
  for (int i = 0; i < 7; ++i) {
    // Seven leaves fan out around straight up, 0.36 radians apart. Odd ones are 44 long and even
    // ones 36, so the middle leaf (i = 3) reaches y 4 - 44 = -40, the top of the gradient.
    const double a = -kPi / 2 + (i - 3) * 0.36;
    LeafPath(cr, 0, 4, 36 + (i % 2) * 8, 7, a);
    FillVertical(cr, Lighter(leaf, 0.2), Darker(leaf, 0.2), -40, 4);
    Ink(cr, leaf, 2);
  }
  if (l.variant != 0) {
    for (int i = 0; i < 5; ++i) {
      const double a = i * 2 * kPi / 5;
      Ellipse(cr, 8 + 6 * std::cos(a), -34 + 6 * std::sin(a), 5, 5);
      Solid(cr, l.main, 1.5);
    }
    Ellipse(cr, 8, -34, 3.5, 3.5);
    Solid(cr, Rgb(250, 210, 70), 1.2);
  }
  // The pot follows the leaves so that its rim, from y 2 to 12, hides the point at y 4 where they
  // all start.
  cairo_move_to(cr, -24, 6);
  cairo_line_to(cr, 24, 6);
  cairo_line_to(cr, 18, 46);
  cairo_line_to(cr, -18, 46);
  cairo_close_path(cr);
  FillCylinder(cr, l.accent, -24, 24);
  Ink(cr, l.accent, 2.5);
  RoundRect(cr, -28, 2, 56, 10, 3);
  FillCylinder(cr, Lighter(l.accent, 0.1), -28, 28);
  Ink(cr, l.accent, 2.5);
}

Look PlantPotLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const Color kPots[] = {Rgb(205, 110, 70), Rgb(90, 150, 210), Rgb(240, 240, 235), Rgb(240, 190, 60)};
  l.accent = kPots[rng.Int(0, 3)];
  // DrawPlantPot leaves out the flower at 0, so about one pot in three has leaves only.
  l.variant = rng.Int(0, 2);
  return l;
}

void DrawButterfly(cairo_t* cr, const Look& l, double) {
  for (double s : {-1.0, 1.0}) {
    cairo_save(cr);
    // A scale of -1 mirrors the whole half, shading included, so the wing is described once for
    // positive x. The save and restore keep one side's scale from carrying over to the next side
    // or the body.
    cairo_scale(cr, s, 1);
    cairo_move_to(cr, 2, -4);
    cairo_curve_to(cr, 22, -46, 56, -44, 50, -14);
    cairo_curve_to(cr, 46, 2, 20, 2, 2, 0);
    cairo_close_path(cr);
    FillBall(cr, l.main, 26, -22, 28);
    Ink(cr, l.main, 2.5);
    cairo_move_to(cr, 2, 2);
    cairo_curve_to(cr, 30, 4, 42, 30, 24, 36);
    cairo_curve_to(cr, 12, 40, 4, 20, 2, 6);
    cairo_close_path(cr);
    FillBall(cr, l.accent, 18, 18, 20);
    Ink(cr, l.accent, 2.5);
    Ellipse(cr, 30, -20, 7, 7);
    SetColor(cr, Rgb(255, 255, 255), 0.85);
    cairo_fill(cr);
    Ellipse(cr, 18, 20, 4, 4);
    SetColor(cr, Rgb(255, 255, 255), 0.85);
    cairo_fill(cr);
    cairo_move_to(cr, 2, -22);
    cairo_curve_to(cr, 6, -36, 12, -40, 18, -44);
    cairo_set_line_width(cr, 1.8);
    SetColor(cr, Rgb(50, 40, 40));
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // Painted after both halves to cover the seam: the wings begin at x = 2 on either side, and the
  // body is 5 wide each way.
  Ellipse(cr, 0, 2, 5, 24);
  Solid(cr, Rgb(70, 55, 50), 1.5);
}

}  // namespace

const PropKind& CloudProp() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The same holds for the accessors below; where the last number is left out, PropKind's
  // own default applies.
  static const PropKind k{"cloud", 200, false, false, DrawCloud, WhiteLook};
  return k;
}
const PropKind& NightCloudProp() {
  static const PropKind k{"night cloud", 200, false, false, DrawNightCloud, NightCloudLook};
  return k;
}
const PropKind& TreeProp() {
  static const PropKind k{"tree", 90, false, true, DrawTree, TreeLook, 1.1};
  return k;
}
const PropKind& BirdProp() {
  static const PropKind k{"bird", 120, true, true, DrawBird, BrightLook};
  return k;
}
const PropKind& CatProp() {
  static const PropKind k{"cat", 100, true, true, DrawCat, CatLook, 0.85};
  return k;
}
const PropKind& BalloonProp() {
  static const PropKind k{"balloon", 76, false, true, DrawBalloon, BrightLook};
  return k;
}
const PropKind& PlantPotProp() {
  static const PropKind k{"potted plant", 70, false, true, DrawPlantPot, PlantPotLook, 0.85};
  return k;
}
const PropKind& ButterflyProp() {
  static const PropKind k{"butterfly", 116, false, true, DrawButterfly, BrightLook};
  return k;
}

}  // namespace levelgen
