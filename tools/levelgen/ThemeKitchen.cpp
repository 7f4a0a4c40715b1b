// The kitchen: a tiled wall with a window and a shelf of jars and cups, a clock, and a
// wooden counter full of pots, pans, fruit, bread and cake.

#include <cmath>
#include <numbers>

#include "levelgen/Looks.h"
#include "levelgen/PropsCommon.h"
#include "levelgen/Themes.h"

namespace levelgen {

namespace {

// Paints a kitchen picture with cairo and sets out where its props may go. KitchenTheme returns a
// Theme, built once by MakeTheme, that holds the Backdrop function and six zones of prop kinds.
// Each kind joins a draw function, which paints one object around its own origin, to a look
// function that picks colours at random. The heights of shelf, rail and counter are shared by
// Backdrop and MakeTheme, so the furniture and the props standing on it or hanging from it move
// together.
constexpr double kPi = std::numbers::pi;
// Top edge of the shelf board. Its brackets reach down to 262 + 40 = 302, which leaves 12 units
// above the top edge of the rail at 314.
constexpr double kShelfY = 262;
constexpr double kCounterY = 610;
constexpr double kRailY = 318;

void DrawTeapot(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 46, 52, 5);
  const Color c = l.main;
  cairo_move_to(cr, 30, 8);
  cairo_curve_to(cr, 50, 4, 56, -16, 66, -24);
  cairo_line_to(cr, 70, -18);
  cairo_curve_to(cr, 62, -6, 56, 22, 34, 26);
  cairo_close_path(cr);
  FillVertical(cr, Lighter(c, 0.2), Darker(c, 0.2), -24, 26);
  Ink(cr, c, 2.5);
  // cairo_arc draws a line from the current point if there is one, so the path has to be empty
  // here. The angles run from 90 to 270 degrees, which is the left half of the circle.
  cairo_arc(cr, -38, 4, 20, kPi * 0.5, kPi * 1.5);
  cairo_set_line_width(cr, 9);
  SetColor(cr, Darker(c, 0.5));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 5);
  SetColor(cr, c);
  cairo_stroke(cr);
  Ellipse(cr, 0, 10, 40, 36);
  FillBall(cr, c, 0, 10, 40);
  Ink(cr, c, 3);
  Ellipse(cr, 0, -24, 24, 6);
  Solid(cr, Darker(c, 0.1), 2);
  Ellipse(cr, 0, -32, 7, 6);
  FillBall(cr, l.accent, 0, -32, 7);
  Ink(cr, l.accent, 2);
  if (l.variant >= 1) {
    for (int i = 0; i < 3; ++i) {
      HeartPath(cr, -18 + i * 18, 12, 6);
      SetColor(cr, l.accent);
      cairo_fill(cr);
    }
  }
}

void DrawCup(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 46, 42, 4);
  const Color c = l.main;
  cairo_arc(cr, 30, 6, 14, -kPi * 0.5, kPi * 0.5);
  cairo_set_line_width(cr, 8);
  SetColor(cr, Darker(c, 0.5));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 4.5);
  SetColor(cr, c);
  cairo_stroke(cr);
  cairo_move_to(cr, -32, -20);
  cairo_line_to(cr, 32, -20);
  cairo_curve_to(cr, 32, 20, 20, 40, 0, 40);
  cairo_curve_to(cr, -20, 40, -32, 20, -32, -20);
  cairo_close_path(cr);
  FillCylinder(cr, c, -32, 32);
  Ink(cr, c, 2.5);
  Ellipse(cr, 0, -20, 32, 7);
  FillVertical(cr, Rgb(120, 70, 40), Rgb(90, 50, 30), -27, -13);
  Ink(cr, c, 2.5);
  Ellipse(cr, 0, 44, 40, 5);
  Solid(cr, Lighter(c, 0.2), 2);
  if (l.variant % 2 == 1) {
    cairo_rectangle(cr, -30, 4, 60, 7);
    SetColor(cr, l.accent);
    cairo_fill(cr);
  }
  for (double x : {-8.0, 8.0}) {  // steam
    cairo_move_to(cr, x, -30);
    cairo_curve_to(cr, x - 8, -36, x + 8, -42, x, -48);
  }
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Rgb(255, 255, 255), 0.7);
  cairo_stroke(cr);
}

void DrawPot(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 46, 70, 5);
  const Color c = l.main;
  for (double s : {-1.0, 1.0}) {
    // RoundRect is given the left edge, so mirroring needs two start values: 54 to 74 on the
    // right, -74 to -54 on the left. The body spans -56 to 56 and is painted later, which hides 2
    // units of both handles.
    RoundRect(cr, s > 0 ? 54 : -74, -16, 20, 10, 4);
    Solid(cr, Darker(c, 0.3), 2);
  }
  RoundRect(cr, -56, -20, 112, 64, 10);
  FillCylinder(cr, c, -56, 56);
  Ink(cr, c, 3);
  Ellipse(cr, 0, -20, 58, 9);
  FillVertical(cr, Lighter(c, 0.35), c, -29, -11);
  Ink(cr, c, 2.5);
  Ellipse(cr, 0, -34, 10, 6);
  Solid(cr, Rgb(60, 60, 70), 2);
  cairo_move_to(cr, -8, -30);
  cairo_line_to(cr, 8, -30);
  cairo_line_to(cr, 6, -24);
  cairo_line_to(cr, -6, -24);
  cairo_close_path(cr);
  Solid(cr, Rgb(60, 60, 70), 1.5);
}

void DrawPan(cairo_t* cr, const Look& l, double) {
  Shadow(cr, -20, 40, 70, 5);
  const Color c = l.main;
  // The handle starts at x 36 while the pan reaches -24 + 64 = 40, so the pan, painted after it,
  // covers the joint. The pan is set left of the origin to make room for the handle.
  RoundRect(cr, 36, 14, 62, 12, 5);
  FillVertical(cr, Lighter(l.accent, 0.2), Darker(l.accent, 0.3), 14, 26);
  Ink(cr, l.accent, 2);
  Ellipse(cr, -24, 20, 64, 20);
  FillVertical(cr, Lighter(c, 0.2), Darker(c, 0.3), 0, 40);
  Ink(cr, c, 3);
  Ellipse(cr, -24, 16, 54, 14);
  SetColor(cr, Darker(c, 0.45));
  cairo_fill(cr);
  if (l.variant >= 1) {  // a fried egg
    cairo_move_to(cr, -50, 16);
    cairo_curve_to(cr, -50, 0, -10, 2, 0, 12);
    cairo_curve_to(cr, 6, 24, -40, 28, -50, 16);
    cairo_close_path(cr);
    Solid(cr, Rgb(255, 255, 250), 1.5);
    Ellipse(cr, -26, 13, 9, 6);
    FillBall(cr, Rgb(255, 190, 40), -26, 13, 9);
  }
}

Look PanLook(Rng& rng) {
  Look l = WoodLook(rng);
  l.main = Hsv(rng.Range(200, 230), 0.1, rng.Range(0.35, 0.5));
  l.accent = Hsv(rng.Range(20, 30), 0.6, 0.6);
  // Four pans in ten trade the dark grey for a bright colour. The test has to follow the grey
  // assignment, which would otherwise overwrite its result.
  if (rng.Chance(0.4)) l.main = BrightColor(rng);
  return l;
}

void DrawApple(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 44, 36, 5);
  const Color c = l.main;
  cairo_move_to(cr, 0, -22);
  // Four curves run clockwise from the dip at the top. The last two repeat the first two mirrored
  // in x and in reverse order, so a change to one side has to be copied to the other.
  cairo_curve_to(cr, 20, -40, 48, -24, 40, 10);
  cairo_curve_to(cr, 34, 36, 14, 48, 0, 38);
  cairo_curve_to(cr, -14, 48, -34, 36, -40, 10);
  cairo_curve_to(cr, -48, -24, -20, -40, 0, -22);
  cairo_close_path(cr);
  FillBall(cr, c, -4, 4, 44);
  Ink(cr, c, 3);
  cairo_move_to(cr, 0, -22);
  cairo_curve_to(cr, 0, -32, 2, -40, 6, -46);
  cairo_set_line_width(cr, 4);
  SetColor(cr, Rgb(100, 70, 40));
  cairo_stroke(cr);
  LeafPath(cr, 4, -36, 24, 8, -0.5);
  Solid(cr, Rgb(110, 180, 70), 2);
  Shine(cr, -16, -8, 8, 12, 0.6);
}

Look AppleLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const Color kSkins[] = {Rgb(220, 40, 40), Rgb(140, 200, 60), Rgb(250, 200, 50)};
  // The indices 0 and 2 span kSkins exactly. The same pairing of bounds and table length holds in
  // LemonLook, BottleLook and CakeLook and has to be kept when an entry is added.
  l.main = kSkins[rng.Int(0, 2)];
  return l;
}

void DrawPear(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 46, 30, 4);
  const Color c = l.main;
  cairo_move_to(cr, 0, -36);
  cairo_curve_to(cr, 14, -36, 14, -12, 26, 6);
  cairo_curve_to(cr, 42, 30, 26, 46, 0, 46);
  cairo_curve_to(cr, -26, 46, -42, 30, -26, 6);
  cairo_curve_to(cr, -14, -12, -14, -36, 0, -36);
  cairo_close_path(cr);
  FillBall(cr, c, -4, 16, 40);
  Ink(cr, c, 3);
  cairo_move_to(cr, 0, -36);
  cairo_line_to(cr, 4, -48);
  cairo_set_line_width(cr, 4);
  SetColor(cr, Rgb(100, 70, 40));
  cairo_stroke(cr);
  Shine(cr, -10, 14, 6, 12, 0.5);
}

Look PearLook(Rng& rng) {
  Look l = BrightLook(rng);
  l.main = Hsv(rng.Range(60, 80), 0.65, 0.9);
  return l;
}

void DrawLemon(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 44, 44, 5);
  const Color c = l.main;
  cairo_move_to(cr, -52, 6);
  cairo_curve_to(cr, -46, -40, 46, -40, 52, 6);
  cairo_curve_to(cr, 46, 46, -46, 46, -52, 6);
  cairo_close_path(cr);
  FillBall(cr, c, -8, 0, 52);
  Ink(cr, c, 3);
  Shine(cr, -16, -10, 14, 7, 0.55);
  if (l.variant >= 2) {  // a slice in front
    Ellipse(cr, 26, 26, 18, 18);
    Solid(cr, Lighter(c, 0.5), 2);
    for (int i = 0; i < 6; ++i) {
      // Six spokes, 60 degrees apart, stop at radius 14 in a slice of radius 18, leaving a ring
      // for the rind.
      const double a = i * kPi / 3;
      cairo_move_to(cr, 26, 26);
      cairo_line_to(cr, 26 + 14 * std::cos(a), 26 + 14 * std::sin(a));
    }
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Darker(c, 0.2));
    cairo_stroke(cr);
  }
}

Look LemonLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const Color kSkins[] = {Rgb(250, 220, 50), Rgb(250, 150, 40), Rgb(150, 210, 60)};
  l.main = kSkins[rng.Int(0, 2)];
  return l;
}

void DrawJar(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 46, 30, 4);
  RoundRect(cr, -28, -30, 56, 78, 10);
  // The glass is partly transparent, with alpha 0.5 at the sides and 0.7 at the highlight, so the
  // wall behind shows through. The stops are fractions of the line from x -28 to 28, which puts
  // the highlight at -28 + 0.3 * 56 = -11.2.
  cairo_pattern_t* glass = cairo_pattern_create_linear(-28, 0, 28, 0);
  cairo_pattern_add_color_stop_rgba(glass, 0, 0.8, 0.9, 0.95, 0.5);
  cairo_pattern_add_color_stop_rgba(glass, 0.3, 1, 1, 1, 0.7);
  cairo_pattern_add_color_stop_rgba(glass, 1, 0.6, 0.75, 0.85, 0.5);
  cairo_set_source(cr, glass);
  // The path is kept for the outline below. The pattern may be destroyed right after the fill
  // because the context holds a reference of its own to its source.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(glass);
  Ink(cr, Rgb(150, 180, 200), 2);
  RoundRect(cr, -23, -14, 46, 58, 8);
  FillCylinder(cr, l.main, -23, 23);
  cairo_new_path(cr);
  RoundRect(cr, -30, -44, 60, 16, 4);
  FillCylinder(cr, l.accent, -30, 30);
  Ink(cr, l.accent, 2);
  RoundRect(cr, -18, 4, 36, 22, 3);
  Solid(cr, Rgb(250, 245, 230), 1.5);
}

void DrawBottle(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 47, 20, 3);
  const Color c = l.main;
  cairo_move_to(cr, -6, -48);
  cairo_line_to(cr, 6, -48);
  cairo_line_to(cr, 6, -22);
  cairo_curve_to(cr, 18, -14, 18, -6, 18, 0);
  cairo_line_to(cr, 18, 46);
  cairo_line_to(cr, -18, 46);
  cairo_line_to(cr, -18, 0);
  cairo_curve_to(cr, -18, -6, -18, -14, -6, -22);
  cairo_close_path(cr);
  FillCylinder(cr, c, -18, 18);
  Ink(cr, c, 2);
  RoundRect(cr, -7, -50, 14, 8, 2);
  Solid(cr, l.accent, 1.5);
  cairo_rectangle(cr, -18, 8, 36, 20);
  SetColor(cr, Rgb(250, 240, 220));
  cairo_fill(cr);
}

Look BottleLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const Color kGlass[] = {Rgb(60, 150, 90), Rgb(140, 60, 60), Rgb(70, 120, 190), Rgb(220, 160, 50)};
  l.main = kGlass[rng.Int(0, 3)];
  return l;
}

void DrawClock(cairo_t* cr, const Look& l, double) {
  Ellipse(cr, 0, 0, 46, 46);
  FillBall(cr, l.main, 0, 0, 46);
  Ink(cr, l.main, 3);
  Ellipse(cr, 0, 0, 37, 37);
  FillVertical(cr, Rgb(255, 255, 250), Rgb(235, 235, 225), -37, 37);
  Ink(cr, Rgb(200, 200, 190), 1.5);
  for (int i = 0; i < 12; ++i) {
    const double a = i * kPi / 6;
    cairo_move_to(cr, 30 * std::cos(a), 30 * std::sin(a));
    cairo_line_to(cr, 34 * std::cos(a), 34 * std::sin(a));
  }
  cairo_set_line_width(cr, 2.5);
  // The dark colour set here for the ticks stays in force for both hands below, which only change
  // the line width.
  SetColor(cr, Rgb(60, 60, 60));
  cairo_stroke(cr);
  // Subtracting a quarter turn moves angle 0 from pointing right to pointing up. The hour hand
  // stands on a full hour, 1, 4 or 7 for variants 0, 1 and 2. The minute hand is set independently
  // at 1.7 radians per variant, which is about 16 minutes for variant 1.
  const double hour = (l.variant * 3 + 1) * kPi / 6 - kPi / 2, minute = l.variant * 1.7 - kPi / 2;
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 18 * std::cos(hour), 18 * std::sin(hour));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 27 * std::cos(minute), 27 * std::sin(minute));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  Ellipse(cr, 0, 0, 3.5, 3.5);
  SetColor(cr, l.accent);
  cairo_fill(cr);
}

void DrawBread(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 44, 66, 5);
  const Color c = l.main;
  cairo_move_to(cr, -64, 34);
  cairo_curve_to(cr, -72, -20, -40, -36, 0, -36);
  cairo_curve_to(cr, 40, -36, 72, -20, 64, 34);
  cairo_curve_to(cr, 30, 44, -30, 44, -64, 34);
  cairo_close_path(cr);
  FillBall(cr, c, -10, -14, 70);
  Ink(cr, c, 3);
  for (int i = 0; i < 4; ++i) {
    const double x = -36 + i * 24;
    cairo_move_to(cr, x - 8, -12);
    cairo_curve_to(cr, x - 2, -22, x + 6, -24, x + 12, -20);
  }
  cairo_set_line_width(cr, 4);
  SetColor(cr, Lighter(c, 0.45));
  cairo_stroke(cr);
}

Look BreadLook(Rng& rng) {
  Look l = WoodLook(rng);
  l.main = Hsv(rng.Range(28, 36), 0.6, rng.Range(0.8, 0.9));
  return l;
}

void DrawCake(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 46, 50, 4);
  Ellipse(cr, 0, 40, 52, 8);
  Solid(cr, Rgb(240, 240, 245), 2);
  cairo_rectangle(cr, -42, -8, 84, 46);
  FillCylinder(cr, Rgb(250, 230, 200), -42, 42);
  cairo_new_path(cr);
  cairo_rectangle(cr, -42, 12, 84, 8);
  SetColor(cr, l.accent);
  cairo_fill(cr);
  // This oval rounds off the flat bottom edge of the box, overlapping it above y 38 and reaching 6
  // below.
  Ellipse(cr, 0, 38, 42, 6);
  FillCylinder(cr, Rgb(250, 230, 200), -42, 42);
  cairo_new_path(cr);
  cairo_move_to(cr, -44, -8);
  for (int i = 0; i <= 8; ++i) {
    const double x = -44 + i * 11;
    cairo_curve_to(cr, x + 2, 4, x + 9, 4, x + 11, -8);
  }
  cairo_line_to(cr, 44, -14);
  cairo_curve_to(cr, 44, -26, -44, -26, -44, -14);
  cairo_close_path(cr);
  FillVertical(cr, Lighter(l.main, 0.3), l.main, -26, 4);
  Ink(cr, l.main, 2);
  Ellipse(cr, 0, -26, 9, 9);
  FillBall(cr, Rgb(220, 30, 50), 0, -26, 9);
  Ink(cr, Rgb(220, 30, 50), 1.5);
  cairo_move_to(cr, 0, -34);
  cairo_curve_to(cr, 2, -42, 8, -46, 12, -48);
  cairo_set_line_width(cr, 1.8);
  SetColor(cr, Rgb(90, 140, 60));
  cairo_stroke(cr);
}

Look CakeLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const double kHues[] = {330, 350, 20, 280, 50};
  l.main = Hsv(kHues[rng.Int(0, 4)], 0.4, 0.98);
  l.accent = Hsv(rng.Range(0, 360), 0.5, 0.85);
  return l;
}

void DrawCheese(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 44, 56, 5);
  const Color c = l.main;
  cairo_move_to(cr, -56, 40);
  cairo_line_to(cr, -56, -4);
  cairo_line_to(cr, 56, -36);
  cairo_line_to(cr, 56, 40);
  cairo_close_path(cr);
  FillVertical(cr, c, Darker(c, 0.1), -36, 40);
  Ink(cr, c, 2.5);
  cairo_move_to(cr, -56, -4);
  cairo_line_to(cr, 56, -36);
  cairo_line_to(cr, 60, -30);
  cairo_line_to(cr, -50, 2);
  cairo_close_path(cr);
  SetColor(cr, Lighter(c, 0.35));
  cairo_fill(cr);
  const struct { double x, y, r; } holes[] = {{-30, 18, 8}, {0, 4, 6}, {24, 22, 9}, {40, -10, 5}, {-6, 30, 4}};
  for (const auto& h : holes) {
    Ellipse(cr, h.x, h.y, h.r, h.r * 0.8);
    SetColor(cr, Darker(c, 0.2));
    cairo_fill(cr);
  }
}

Look CheeseLook(Rng& rng) {
  Look l = BrightLook(rng);
  l.main = Hsv(rng.Range(44, 52), 0.7, 0.98);
  return l;
}

void DrawCarrots(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 44, 50, 5);
  for (int i = 0; i < 3; ++i) {
    // Each carrot lies 16 lower and 6 further right than the one before. With a half-height of 8
    // at the thick end, neighbours just touch: the first spans -22 to -6, the second -6 to 10.
    const double y = -14 + i * 16, x = -8 + i * 6;
    for (int j = 0; j < 3; ++j) {
      LeafPath(cr, x + 40, y, 22, 4, -0.6 + j * 0.6);
      Solid(cr, Rgb(100, 170, 60), 1.5);
    }
    cairo_move_to(cr, x + 40, y - 8);
    cairo_curve_to(cr, x + 10, y - 6, x - 30, y - 2, x - 52, y + 2);
    cairo_curve_to(cr, x - 30, y + 6, x + 10, y + 10, x + 40, y + 8);
    cairo_close_path(cr);
    FillVertical(cr, Lighter(l.main, 0.2), Darker(l.main, 0.15), y - 8, y + 8);
    Ink(cr, l.main, 2);
  }
}

Look CarrotLook(Rng& rng) {
  Look l = BrightLook(rng);
  l.main = Hsv(rng.Range(22, 28), 0.85, 0.97);
  return l;
}


void DrawLadle(cairo_t* cr, const Look& l, double) {
  const Color c = l.main;
  // The ring sits at the top of the drawing, at y -44, as in DrawSpatula and DrawWhisk. All three
  // have to keep it there, because the rail zone places them at one common height.
  cairo_arc(cr, 0, -44, 4, 0, 2 * kPi);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Rgb(90, 90, 100));
  cairo_stroke(cr);
  RoundRect(cr, -4, -40, 8, 62, 3);
  FillCylinder(cr, c, -4, 4);
  Ink(cr, c, 1.5);
  cairo_move_to(cr, -18, 22);
  cairo_curve_to(cr, -18, 50, 18, 50, 18, 22);
  cairo_close_path(cr);
  FillBall(cr, c, -4, 28, 18);
  Ink(cr, c, 2);
}

void DrawSpatula(cairo_t* cr, const Look& l, double) {
  cairo_arc(cr, 0, -44, 4, 0, 2 * kPi);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Rgb(90, 90, 100));
  cairo_stroke(cr);
  RoundRect(cr, -5, -40, 10, 44, 4);
  FillCylinder(cr, l.accent, -5, 5);
  Ink(cr, l.accent, 1.5);
  RoundRect(cr, -14, 2, 28, 46, 5);
  FillCylinder(cr, l.main, -14, 14);
  Ink(cr, l.main, 2);
  for (double x : {-6.0, 0.0, 6.0}) {
    RoundRect(cr, x - 1.5, 14, 3, 24, 1.5);
  }
  SetColor(cr, Darker(l.main, 0.4));
  cairo_fill(cr);
}

void DrawWhisk(cairo_t* cr, const Look& l, double) {
  cairo_arc(cr, 0, -44, 4, 0, 2 * kPi);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Rgb(90, 90, 100));
  cairo_stroke(cr);
  for (double s : {-16.0, -8.0, 0.0, 8.0, 16.0}) {
    cairo_move_to(cr, s * 0.2, -6);
    // All five wires meet at (0, 48). Each starts at 0.2 * s and bulges to 0.85 * s halfway along
    // the curve, so the outer pair, with s of -16 and 16, reaches about 13.6 to the sides.
    cairo_curve_to(cr, s * 1.1, 10, s * 1.1, 40, 0, 48);
  }
  cairo_set_line_width(cr, 2);
  SetColor(cr, Rgb(150, 155, 165));
  cairo_stroke(cr);
  // The handle comes after the wires and hides their upper ends, which start at y -6, 2 units
  // above its lower edge.
  RoundRect(cr, -6, -40, 12, 36, 5);
  FillCylinder(cr, l.main, -6, 6);
  Ink(cr, l.main, 1.5);
}

void DrawFrame(cairo_t* cr, const Look& l, double) {
  RoundRect(cr, -46, -40, 92, 80, 4);
  FillVertical(cr, Lighter(l.main, 0.2), Darker(l.main, 0.2), -40, 40);
  Ink(cr, l.main, 2.5);
  cairo_rectangle(cr, -36, -30, 72, 60);
  FillVertical(cr, Rgb(150, 210, 250), Rgb(230, 245, 255), -30, 30);
  // Without this the sky rectangle could still be in the path, and the first fill below would then
  // paint over all of it.
  cairo_new_path(cr);
  if (l.variant % 2 == 0) {  // hills and a sun
    Ellipse(cr, 18, -12, 8, 8);
    SetColor(cr, Rgb(255, 210, 70));
    cairo_fill(cr);
    cairo_move_to(cr, -36, 30);
    cairo_curve_to(cr, -20, -4, 0, 0, 10, 14);
    cairo_curve_to(cr, 20, 2, 30, 6, 36, 12);
    cairo_line_to(cr, 36, 30);
    cairo_close_path(cr);
    SetColor(cr, Rgb(110, 180, 90));
    cairo_fill(cr);
  } else {  // a flower in a vase
    Ellipse(cr, 0, -8, 10, 10);
    SetColor(cr, l.accent);
    cairo_fill(cr);
    cairo_rectangle(cr, -1.5, 0, 3, 14);
    SetColor(cr, Rgb(90, 150, 70));
    cairo_fill(cr);
    cairo_rectangle(cr, -9, 14, 18, 14);
    SetColor(cr, Rgb(120, 140, 200));
    cairo_fill(cr);
  }
}

Look FrameLook(Rng& rng) {
  Look l = WoodLook(rng);
  if (rng.Chance(0.4)) l.main = BrightColor(rng);
  return l;
}

const PropKind& Teapot() {
  static const PropKind k{"teapot", 140, true, true, DrawTeapot, BrightLook, 1.0};
  return k;
}
const PropKind& Cup() {
  static const PropKind k{"cup", 96, true, true, DrawCup, BrightLook, 0.7};
  return k;
}
const PropKind& Pot() {
  static const PropKind k{"cooking pot", 150, false, true, DrawPot, BrightLook, 0.85};
  return k;
}
const PropKind& Pan() {
  static const PropKind k{"frying pan", 200, true, true, DrawPan, PanLook, 0.6};
  return k;
}
const PropKind& Apple() {
  static const PropKind k{"apple", 92, false, true, DrawApple, AppleLook, 0.62};
  return k;
}
const PropKind& Pear() {
  static const PropKind k{"pear", 76, false, true, DrawPear, PearLook, 0.7};
  return k;
}
const PropKind& Lemon() {
  static const PropKind k{"lemon", 108, false, true, DrawLemon, LemonLook, 0.55};
  return k;
}
const PropKind& Jar() {
  static const PropKind k{"jar", 64, false, true, DrawJar, BrightLook, 0.95};
  return k;
}
const PropKind& Bottle() {
  static const PropKind k{"bottle", 40, false, true, DrawBottle, BottleLook, 1.1};
  return k;
}
const PropKind& Clock() {
  static const PropKind k{"clock", 100, false, true, DrawClock, BrightLook, 1.0};
  return k;
}
const PropKind& Bread() {
  static const PropKind k{"bread", 148, false, true, DrawBread, BreadLook, 0.62};
  return k;
}
const PropKind& Cake() {
  static const PropKind k{"cake", 108, false, true, DrawCake, CakeLook, 0.9};
  return k;
}
const PropKind& Cheese() {
  static const PropKind k{"cheese", 124, true, true, DrawCheese, CheeseLook, 0.6};
  return k;
}
const PropKind& Carrots() {
  static const PropKind k{"carrots", 120, true, true, DrawCarrots, CarrotLook, 0.65};
  return k;
}

const PropKind& Ladle() {
  static const PropKind k{"ladle", 44, false, true, DrawLadle, MetalLook, 1.0};
  return k;
}
const PropKind& Spatula() {
  static const PropKind k{"spatula", 36, false, true, DrawSpatula, BrightLook, 1.0};
  return k;
}
const PropKind& Whisk() {
  static const PropKind k{"whisk", 44, false, true, DrawWhisk, BrightLook, 1.0};
  return k;
}
const PropKind& Frame() {
  static const PropKind k{"picture", 100, false, true, DrawFrame, FrameLook, 1.0};
  return k;
}

// ThemeGarden.cpp has a function of the same name; the unnamed namespace around both keeps them
// apart when linking. Painting starts with the wall and moves forward, so the counter and
// cupboards come last.
void Backdrop(cairo_t* cr, std::uint64_t seed) {
  Rng rng(seed);
  const double w = kPictureWidth, h = kPictureHeight;
  const Color wall = Hsv(rng.Range(30, 200), rng.Range(0.12, 0.22), 0.96);
  cairo_rectangle(cr, 0, 0, w, kCounterY);
  FillVertical(cr, Lighter(wall, 0.2), wall, 0, kCounterY);
  cairo_new_path(cr);
  // tiles behind the counter
  for (double y = kCounterY - 180; y < kCounterY; y += 36) {
    // Shifts every other row by half a tile. The rows start at 430, 466, 502 and so on, and
    // dividing by 36 gives 11, 12, 13, so odd results begin at -18 and even ones at 0. The step
    // has to match the divisor for the rows to alternate.
    for (double x = (int(y) / 36) % 2 ? -18 : 0; x < w; x += 36) {
      RoundRect(cr, x + 1, y + 1, 34, 34, 3);
    }
  }
  SetColor(cr, Darker(wall, 0.05));
  cairo_fill_preserve(cr);
  SetColor(cr, Darker(wall, 0.15));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // window with a view of the sky
  const double wx = rng.Range(400, 440);  // the wall zones keep clear of it
  RoundRect(cr, wx, 40, 200, 170, 6);
  Solid(cr, Rgb(250, 250, 245), 3);
  cairo_rectangle(cr, wx + 10, 50, 180, 150);
  FillVertical(cr, Rgb(110, 190, 245), Rgb(200, 235, 255), 50, 200);
  cairo_new_path(cr);
  Ellipse(cr, wx + 60, 150, 50, 20);
  Ellipse(cr, wx + 120, 160, 60, 24);
  SetColor(cr, Rgb(140, 200, 110));
  cairo_fill(cr);
  cairo_move_to(cr, wx + 100, 50);
  cairo_line_to(cr, wx + 100, 200);
  cairo_move_to(cr, wx + 10, 125);
  cairo_line_to(cr, wx + 190, 125);
  cairo_set_line_width(cr, 6);
  SetColor(cr, Rgb(250, 250, 245));
  cairo_stroke(cr);
  const Color curtain = BrightColor(rng);
  for (double s : {0.0, 1.0}) {
    const double x = s == 0 ? wx - 16 : wx + 170;
    cairo_move_to(cr, x, 30);
    cairo_line_to(cr, x + 46, 30);
    cairo_curve_to(cr, x + (s == 0 ? 40 : 6), 110, x + (s == 0 ? 10 : 36), 170, x + 23 + (s == 0 ? -6 : 6), 220);
    cairo_line_to(cr, x + (s == 0 ? 0 : 46), 220);
    cairo_close_path(cr);
    FillVertical(cr, Lighter(curtain, 0.3), curtain, 30, 220);
    Ink(cr, curtain, 2);
  }
  // The rod is the widest part of the window, from wx - 30 to wx + 230. With wx between 400 and
  // 440 it stays between x 370 and 670, and the limits of the two wall zones in MakeTheme build on
  // that.
  cairo_rectangle(cr, wx - 30, 24, 260, 8);
  Solid(cr, Rgb(150, 100, 60), 1.5);
  // the shelf
  cairo_rectangle(cr, 0, kShelfY, w, 14);
  FillVertical(cr, Rgb(200, 140, 90), Rgb(150, 95, 55), kShelfY, kShelfY + 14);
  cairo_new_path(cr);
  for (double x : {120.0, 520.0, 920.0}) {
    cairo_move_to(cr, x, kShelfY + 14);
    cairo_line_to(cr, x, kShelfY + 40);
    cairo_line_to(cr, x + 26, kShelfY + 14);
    cairo_close_path(cr);
  }
  SetColor(cr, Rgb(150, 95, 55));
  cairo_fill(cr);
  // the utensil rail
  RoundRect(cr, 40, kRailY - 4, w - 80, 8, 4);
  FillVertical(cr, Rgb(220, 222, 230), Rgb(140, 144, 155), kRailY - 4, kRailY + 4);
  cairo_new_path(cr);
  // counter top and cupboards
  cairo_rectangle(cr, 0, kCounterY, w, 24);
  FillVertical(cr, Rgb(230, 180, 120), Rgb(190, 135, 80), kCounterY, kCounterY + 24);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, kCounterY + 24, w, h - kCounterY - 24);
  FillVertical(cr, Rgb(240, 232, 215), Rgb(210, 200, 180), kCounterY + 24, h);
  cairo_new_path(cr);
  const Color door = Hsv(rng.Range(0, 360), 0.25, 0.8);
  // Doors are 156 wide and repeat every 172, which leaves 16 between them. The test uses 150, so
  // the last door may run just under 6 units past the right edge, where the picture cuts it off.
  for (double x = 12; x + 150 < w; x += 172) {
    // The door runs from y 650 to 10 units below the picture, which puts its rounded lower corners
    // out of sight.
    RoundRect(cr, x, kCounterY + 40, 156, h - kCounterY - 30, 6);
    FillVertical(cr, Lighter(door, 0.15), Darker(door, 0.1), kCounterY + 40, h);
    Ink(cr, door, 2);
    RoundRect(cr, x + 12, kCounterY + 52, 132, h - kCounterY - 54, 4);
    // The gradient runs the other way round from the door's, from the darker shade at the top to
    // the lighter, so the panel looks sunk in.
    FillVertical(cr, door, Lighter(door, 0.12), kCounterY + 52, h);
    Ink(cr, door, 1.2);
    RoundRect(cr, x + 66, kCounterY + 64, 24, 7, 3);
    Solid(cr, Rgb(200, 200, 210), 1.5);
  }
}

Theme MakeTheme() {
  Theme t;
  t.name = "kitchen";
  t.backdrop = Backdrop;
  Zone wallLeft;
  wallLeft.kinds = {{&Clock(), 1}, {&Frame(), 1}};
  wallLeft.xMin = 30;
  // 370 is the leftmost point the curtain rod can reach, and the 690 below lies 20 units beyond
  // its rightmost point of 670. Moving the window's range in Backdrop means moving these limits.
  wallLeft.xMax = 370;
  wallLeft.yTop = 100;
  wallLeft.yBottom = 190;
  wallLeft.sizeTop = 96;
  wallLeft.sizeBottom = 100;
  wallLeft.countMin = 1;
  wallLeft.countMax = 1;
  wallLeft.grounded = false;
  wallLeft.maxOverlap = 0;
  // The copy has to come after wallLeft is complete, since only the x range is changed afterwards.
  Zone wallRight = wallLeft;
  wallRight.xMin = 690;
  wallRight.xMax = 1010;
  Zone shelf;
  shelf.kinds = {{&Jar(), 3}, {&Cup(), 2}, {&Bottle(), 2}, {&PlantPotProp(), 1.2}, {&Teapot(), 0.6}};
  // Top and bottom are equal, so the whole row stands at one height, 264, inside the board's front
  // edge of 262 to 276. With the sizes equal as well, nothing varies with depth.
  shelf.yTop = kShelfY + 2;
  shelf.yBottom = kShelfY + 2;
  shelf.sizeTop = 104;
  shelf.sizeBottom = 104;
  shelf.countMin = 8;
  shelf.countMax = 10;
  shelf.maxOverlap = 0.05;
  Zone rail;
  rail.kinds = {{&Ladle(), 1}, {&Spatula(), 1}, {&Whisk(), 1}};
  // 388 is about half a tool's height below the rail: a shape 144 tall centred there starts at
  // 316, within the rail's 314 to 322, so its ring lies on the rail. The size and the offset of 70
  // have to change together.
  rail.yTop = kRailY + 70;
  rail.yBottom = kRailY + 70;
  rail.sizeTop = 144;
  rail.sizeBottom = 144;
  rail.xMin = 60;
  rail.xMax = kPictureWidth - 60;
  rail.countMin = 5;
  rail.countMax = 7;
  rail.grounded = false;
  rail.maxOverlap = 0;
  Zone back;
  back.kinds = {{&Pot(), 1.5}, {&Teapot(), 1.5}, {&Bottle(), 1}, {&Jar(), 1}, {&Bread(), 1}, {&Cake(), 1}};
  // The back row stands at 616 to 620 and the front row at 628 to 632. Both fit on the counter
  // top, painted from 610 to 634, with the front row a little lower and larger so that it reads as
  // nearer.
  back.yTop = kCounterY + 6;
  back.yBottom = kCounterY + 10;
  back.sizeTop = 124;
  back.sizeBottom = 128;
  back.countMin = 5;
  back.countMax = 6;
  back.maxOverlap = 0.08;
  Zone front;
  front.kinds = {{&Apple(), 2},   {&Pear(), 1.5}, {&Lemon(), 1.5}, {&Cheese(), 1}, {&Carrots(), 1},
                 {&Pan(), 1},     {&Cup(), 1.2},  {&Bread(), 0.6}};
  front.yTop = kCounterY + 18;
  front.yBottom = kCounterY + 22;
  front.sizeTop = 128;
  front.sizeBottom = 132;
  front.countMin = 6;
  front.countMax = 8;
  front.maxOverlap = 0.15;
  t.zones = {wallLeft, wallRight, shelf, rail, back, front};
  return t;
}

}  // namespace

// The static is filled on the first call, so the zones are set up once and the reference remains
// valid until the program ends.
const Theme& KitchenTheme() {
  static const Theme theme = MakeTheme();
  return theme;
}

}  // namespace levelgen
