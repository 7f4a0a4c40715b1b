// The city street: a row of town houses with windows, a pavement with lamps, benches and
// post boxes, and cars and buses on the road.

#include <cmath>
#include <numbers>

#include "levelgen/Looks.h"
#include "levelgen/PropsCommon.h"
#include "levelgen/Themes.h"

namespace levelgen {

namespace {

constexpr double kPi = std::numbers::pi;
// Backdrop makes houses a whole number of these wide, starting at x = 0, and MakeTheme snaps
// windows to the same step. With 104, house edges fall on multiples of 104; a different step in
// either place would put windows across the walls.
constexpr double kColumn = 104;  // window grid of the facades

// Draws around the origin from back to front, each part covering the one before. The variant picks
// the extras: 0 none, 1 shutters, 2 a flower box, 3 both.
void DrawWindow(cairo_t* cr, const Look& l, double) {
  const Color frame = Rgb(250, 248, 240);
  // shutters
  if (l.variant == 1 || l.variant == 3) {
    for (double s : {-1.0, 1.0}) {
      // The shutters span -36 to -26 and 26 to 36, so they meet the edges of the frame drawn next.
      cairo_rectangle(cr, s > 0 ? 26 : -36, -40, 10, 72);
      FillVertical(cr, l.accent, Darker(l.accent, 0.2), -40, 32);
      Ink(cr, l.accent, 2);
    }
  }
  cairo_rectangle(cr, -26, -42, 52, 76);
  Solid(cr, frame, 2.5);
  // The glass is 5 units smaller than the frame on every side, which leaves the white border
  // visible.
  cairo_rectangle(cr, -21, -37, 42, 66);
  cairo_pattern_t* glass = cairo_pattern_create_linear(-21, -37, 21, 29);
  AddStop(glass, 0, Rgb(190, 225, 250));
  AddStop(glass, 1, Rgb(110, 160, 210));
  // The context takes its own reference to the pattern, so destroying ours after the fill releases
  // it fully once the source changes.
  cairo_set_source(cr, glass);
  cairo_fill(cr);
  cairo_pattern_destroy(glass);
  // curtains
  for (double s : {-1.0, 1.0}) {
    // `s` mirrors one curtain shape: it starts 4 units from the middle at the top and sweeps out
    // to the edge of the glass, leaving the centre open.
    cairo_move_to(cr, s * 21, -37);
    cairo_line_to(cr, s * 4, -37);
    cairo_curve_to(cr, s * 8, -10, s * 18, 10, s * 21, 18);
    cairo_close_path(cr);
    FillVertical(cr, Lighter(l.main, 0.15), Darker(l.main, 0.1), -37, 18);
    Ink(cr, l.main, 1.5);
  }
  // Both glazing bars go into one path and one stroke, after the curtains so that they lie in
  // front.
  cairo_move_to(cr, 0, -37);
  cairo_line_to(cr, 0, 29);
  cairo_move_to(cr, -21, -4);
  cairo_line_to(cr, 21, -4);
  cairo_set_line_width(cr, 3);
  SetColor(cr, frame);
  cairo_stroke(cr);
  RoundRect(cr, -30, 32, 60, 6, 2);
  Solid(cr, frame, 2);
  if (l.variant >= 2) {  // a flower box
    // The flowers come before the box, whose top edge at y = 38 then hides their lower parts;
    // their centres at -20 to 20 with radius 6 fit its width exactly.
    for (int i = 0; i < 5; ++i) {
      Ellipse(cr, -20 + i * 10, 36, 6, 6);
      Solid(cr, i % 2 ? Rgb(240, 80, 90) : Rgb(250, 200, 60), 1.5);
    }
    RoundRect(cr, -26, 38, 52, 11, 2);
    FillVertical(cr, Rgb(170, 110, 70), Rgb(130, 80, 50), 38, 49);
    Ink(cr, Rgb(170, 110, 70), 2);
  }
}

Look WindowLook(Rng& rng) {
  Look l = BrightLook(rng);
  // Replaces whatever variant BrightLook chose; DrawWindow knows 0 to 3.
  l.variant = rng.Int(0, 3);
  return l;
}

// A dark tyre with a shaded hub of half its radius; shared by the car and the bus.
void Wheel(cairo_t* cr, double x, double y, double r) {
  Ellipse(cr, x, y, r, r);
  Solid(cr, Rgb(45, 45, 50), 2);
  Ellipse(cr, x, y, r * 0.5, r * 0.5);
  FillBall(cr, Rgb(200, 200, 210), x, y, r * 0.5);
  Ink(cr, Rgb(120, 120, 130), 1.5);
}

// The car faces right, with the yellow headlight at the right end and the red tail light at the
// left.
void DrawCar(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 44, 96, 6);
  const Color c = l.main;
  cairo_move_to(cr, -92, 30);
  cairo_line_to(cr, -92, 4);
  cairo_curve_to(cr, -90, -6, -80, -8, -62, -10);
  cairo_line_to(cr, -40, -40);
  cairo_curve_to(cr, -34, -46, 20, -46, 28, -40);
  cairo_line_to(cr, 52, -12);
  cairo_curve_to(cr, 80, -10, 94, -4, 94, 12);
  cairo_line_to(cr, 94, 30);
  cairo_close_path(cr);
  FillVertical(cr, Lighter(c, 0.3), Darker(c, 0.2), -46, 30);
  Ink(cr, c, 3);
  // Each pair holds the left and right bottom corners of a window. The right edge leans in by 18
  // only where that corner is positive: the rear window ends upright at -8, the front one slopes
  // from 42 to 24 along the windscreen.
  for (const auto& win : {std::pair{-52.0, -8.0}, std::pair{-4.0, 42.0}}) {
    cairo_move_to(cr, win.first, -12);
    cairo_line_to(cr, win.first + (win.first < 0 ? 16 : 0), -36);
    cairo_line_to(cr, win.second - (win.second > 0 ? 18 : 0), -36);
    cairo_line_to(cr, win.second, -12);
    cairo_close_path(cr);
    FillVertical(cr, Rgb(200, 235, 255), Rgb(120, 170, 210), -36, -12);
    Ink(cr, Rgb(120, 170, 210), 2);
  }
  RoundRect(cr, 80, -2, 12, 8, 3);
  SetColor(cr, Rgb(255, 240, 150));
  cairo_fill(cr);
  RoundRect(cr, -92, 0, 8, 8, 2);
  SetColor(cr, Rgb(240, 70, 60));
  cairo_fill(cr);
  cairo_move_to(cr, -14, 0);
  cairo_line_to(cr, -4, 0);
  cairo_set_line_width(cr, 3);
  SetColor(cr, Darker(c, 0.4));
  cairo_stroke(cr);
  // Drawn last, so the wheels cover the lower edge of the body at y = 30.
  Wheel(cr, -52, 30, 17);
  Wheel(cr, 56, 30, 17);
}

void DrawBus(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 45, 124, 6);
  const Color c = l.main;
  RoundRect(cr, -128, -46, 256, 80, 14);
  FillVertical(cr, Lighter(c, 0.25), Darker(c, 0.15), -46, 34);
  Ink(cr, c, 3);
  // The five windows only add to the path here; the door joins them below, and a single fill and
  // outline paint all six with one gradient.
  for (int i = 0; i < 5; ++i) {
    RoundRect(cr, -116 + i * 42, -36, 34, 30, 4);
  }
  RoundRect(cr, 96, -36, 24, 44, 4);
  FillVertical(cr, Rgb(205, 235, 255), Rgb(130, 175, 215), -36, 8);
  Ink(cr, Rgb(120, 160, 200), 2);
  // The stripe comes after the door, which reaches down to y = 8, and crosses its lowest 4 units.
  cairo_rectangle(cr, -128, 4, 256, 8);
  SetColor(cr, l.accent);
  cairo_fill(cr);
  RoundRect(cr, 118, 16, 10, 8, 2);
  SetColor(cr, Rgb(255, 240, 150));
  cairo_fill(cr);
  Wheel(cr, -80, 34, 16);
  Wheel(cr, 74, 34, 16);
}

void DrawStreetlamp(cairo_t* cr, const Look& l, double) {
  const Color m = l.main;
  cairo_rectangle(cr, -4, -30, 8, 78);
  FillCylinder(cr, m, -4, 4);
  Ink(cr, m, 1.5);
  RoundRect(cr, -9, 40, 18, 9, 2);
  FillCylinder(cr, m, -9, 9);
  Ink(cr, m, 1.5);
  // The glow fades from alpha 0.8 to fully clear at radius 20, so it has no visible rim; it is
  // painted before the lantern to lie behind it.
  cairo_pattern_t* glow = cairo_pattern_create_radial(0, -38, 2, 0, -38, 20);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.8);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.6, 0);
  cairo_set_source(cr, glow);
  cairo_arc(cr, 0, -38, 20, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_move_to(cr, -10, -30);
  cairo_line_to(cr, -13, -44);
  cairo_line_to(cr, 13, -44);
  cairo_line_to(cr, 10, -30);
  cairo_close_path(cr);
  FillVertical(cr, Rgb(255, 245, 190), Rgb(250, 210, 110), -44, -30);
  Ink(cr, m, 1.5);
  cairo_move_to(cr, -16, -44);
  cairo_line_to(cr, 0, -50);
  cairo_line_to(cr, 16, -44);
  cairo_close_path(cr);
  Solid(cr, m, 1.5);
}

// BrightLook fills in the whole look first, then the main colour is swapped for one of four dark
// paints. The upper bound of the draw must stay the last index of the table.
Look LampLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const Color kPaint[] = {Rgb(50, 60, 70), Rgb(40, 90, 70), Rgb(120, 40, 40), Rgb(40, 60, 120)};
  l.main = kPaint[rng.Int(0, 3)];
  return l;
}

void DrawTrafficLight(cairo_t* cr, const Look& l, double) {
  const Color m = l.main;
  cairo_rectangle(cr, -3, -16, 6, 62);
  FillCylinder(cr, Rgb(80, 80, 90), -3, 3);
  RoundRect(cr, -8, 44, 16, 5, 2);
  FillCylinder(cr, Rgb(80, 80, 90), -8, 8);
  // The base has been filled but not outlined, so its path may still be current; without this the
  // housing's fill and outline would take it in as well.
  cairo_new_path(cr);
  RoundRect(cr, -11, -49, 22, 36, 5);
  FillCylinder(cr, m, -11, 11);
  Ink(cr, m, 1.5);
  const Color lamps[] = {Rgb(240, 60, 50), Rgb(250, 200, 50), Rgb(70, 210, 90)};
  for (int i = 0; i < 3; ++i) {
    // Exactly one lamp is lit: variant 0 red, 1 yellow, 2 green.
    const bool on = i == l.variant % 3;
    Ellipse(cr, 0, -42 + i * 11, 4, 4);
    if (on) FillBall(cr, Lighter(lamps[i], 0.2), 0, -42 + i * 11, 4);
    else SetColor(cr, Darker(lamps[i], 0.6));
    // Paints an unlit lamp with the colour just set and, for lit and unlit alike, clears the path
    // so that the next circle starts alone.
    cairo_fill(cr);
  }
}

Look TrafficLook(Rng& rng) {
  Look l = BrightLook(rng);
  l.main = Rgb(60, 62, 70);
  // One value per lamp, so each of the three signals can come up.
  l.variant = rng.Int(0, 2);
  return l;
}

void DrawHydrant(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 46, 28, 4);
  const Color c = l.main;
  RoundRect(cr, -22, 38, 44, 9, 2);
  FillCylinder(cr, c, -22, 22);
  Ink(cr, c, 2);
  cairo_rectangle(cr, -16, -14, 32, 54);
  FillCylinder(cr, c, -16, 16);
  Ink(cr, c, 2.5);
  cairo_move_to(cr, -18, -14);
  // The curve peaks at about y = -36.5, a quarter of -14 plus three quarters of -44, which is
  // where the small cap below sits.
  cairo_curve_to(cr, -18, -44, 18, -44, 18, -14);
  cairo_close_path(cr);
  FillBall(cr, c, -4, -22, 20);
  Ink(cr, c, 2.5);
  RoundRect(cr, -6, -44, 12, 8, 2);
  Solid(cr, c, 2);
  for (double s : {-1.0, 1.0}) {
    // Each side outlet reaches 2 units into the barrel, which ends at 16, so no gap shows between
    // them.
    RoundRect(cr, s > 0 ? 14 : -28, 0, 14, 14, 3);
    FillCylinder(cr, Darker(c, 0.1), s > 0 ? 14 : -28, s > 0 ? 28 : -14);
    Ink(cr, c, 2);
  }
  Ellipse(cr, 0, 10, 6, 6);
  Solid(cr, Lighter(c, 0.3), 2);
}

Look HydrantLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const Color kPaint[] = {Rgb(225, 50, 45), Rgb(250, 200, 40), Rgb(60, 150, 220)};
  l.main = kPaint[rng.Int(0, 2)];
  return l;
}

void DrawMailbox(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 46, 28, 4);
  const Color c = l.main;
  cairo_move_to(cr, -24, 44);
  cairo_line_to(cr, -24, -20);
  cairo_curve_to(cr, -24, -50, 24, -50, 24, -20);
  cairo_line_to(cr, 24, 44);
  cairo_close_path(cr);
  FillCylinder(cr, c, -24, 24);
  Ink(cr, c, 2.5);
  RoundRect(cr, -15, -14, 30, 6, 2);
  SetColor(cr, Rgb(40, 30, 30));
  cairo_fill(cr);
  RoundRect(cr, -12, 4, 24, 14, 2);
  SetColor(cr, Rgb(250, 245, 230));
  cairo_fill(cr);
  // The foot is drawn last and starts at y = 40, covering the bottom edge of the body at 44.
  RoundRect(cr, -28, 40, 56, 8, 2);
  FillCylinder(cr, Darker(c, 0.2), -28, 28);
  Ink(cr, c, 2);
}

Look MailboxLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const Color kPaint[] = {Rgb(220, 40, 40), Rgb(40, 110, 200), Rgb(40, 150, 80), Rgb(245, 190, 40)};
  l.main = kPaint[rng.Int(0, 3)];
  return l;
}

void DrawBench(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 46, 80, 4);
  const Color wood = l.main;
  const Color iron = Rgb(60, 60, 70);
  // Left edges of two legs 6 units wide, hence 58 and not 64: they cover -64 to -58 and 58 to 64.
  // The slats and the seat are painted over them.
  for (double x : {-64.0, 58.0}) {
    cairo_rectangle(cr, x, -8, 6, 56);
    SetColor(cr, iron);
    cairo_fill(cr);
  }
  for (int i = 0; i < 3; ++i) {
    RoundRect(cr, -80, -40 + i * 13, 160, 9, 3);
    // The gradient moves along with each slat, so all three are shaded alike; 9 units of wood and
    // 4 of gap make the step of 13.
    FillVertical(cr, Lighter(wood, 0.2), Darker(wood, 0.15), -40 + i * 13, -31 + i * 13);
    Ink(cr, wood, 2);
  }
  RoundRect(cr, -84, 8, 168, 10, 3);
  FillVertical(cr, Lighter(wood, 0.25), Darker(wood, 0.2), 8, 18);
  Ink(cr, wood, 2);
}

Look BenchLook(Rng& rng) {
  Look l = WoodLook(rng);
  // Four benches in ten are painted instead of bare wood.
  if (rng.Chance(0.4)) l.main = BrightColor(rng);
  return l;
}

// Paints the street from back to front: sky, skyline, houses, pavement, road. All variation comes
// from the seed, drawn in a fixed order, so an added or removed draw changes everything after it.
// The heights used here must agree with the zones in MakeTheme.
void Backdrop(cairo_t* cr, std::uint64_t seed) {
  Rng rng(seed);
  const double w = kPictureWidth, h = kPictureHeight;
  cairo_rectangle(cr, 0, 0, w, 460);
  FillVertical(cr, Rgb(120, 200, 250), Rgb(255, 226, 196), 0, 300);
  // Drops the sky rectangle from the path; otherwise the skyline's fill would paint the sky over
  // with its own colour.
  cairo_new_path(cr);
  // far skyline
  for (double x = -20; x < w;) {
    const double bw = rng.Range(50, 110), bh = rng.Range(90, 190);
    // The base stays at 260 - bh + bh + 200 = 460 for any height; the houses painted later hide
    // it.
    cairo_rectangle(cr, x, 200 - bh + 60, bw, bh + 200);
    x += bw + rng.Range(-10, 6);
  }
  SetColor(cr, Rgb(170, 190, 215));
  cairo_fill(cr);
  // town houses, each a whole number of window columns wide
  for (double x = 0; x < w;) {
    const int columns = rng.Int(2, 3);
    // A house is 208 or 312 wide and its top lies between 120 and 180, above the window rows; the
    // last house may run past the picture's edge.
    const double bw = columns * kColumn, top = rng.Range(120, 180);
    const Color wall = Hsv(rng.Range(0, 360), rng.Range(0.2, 0.38), rng.Range(0.82, 0.95));
    // The wall goes down to 560, 10 units below the start of the pavement, which is painted over
    // it and leaves no seam.
    cairo_rectangle(cr, x, top, bw, 560 - top);
    FillVertical(cr, Lighter(wall, 0.1), Darker(wall, 0.08), top, 560);
    Ink(cr, wall, 2);
    // cornice and roof line
    cairo_rectangle(cr, x - 4, top - 10, bw + 8, 12);
    FillVertical(cr, Lighter(wall, 0.3), Darker(wall, 0.15), top - 10, top + 2);
    Ink(cr, wall, 1.5);
    // shop front with a door and an awning
    const Color awning = BrightColor(rng);
    cairo_rectangle(cr, x + 10, 450, bw - 20, 100);
    SetColor(cr, Darker(wall, 0.25));
    cairo_fill(cr);
    cairo_rectangle(cr, x + 18, 462, bw - 36, 88);
    FillVertical(cr, Rgb(170, 205, 230), Rgb(100, 140, 180), 462, 550);
    // The shop window is not outlined, so its path is cleared before the door starts; the door's
    // outline would trace it too.
    cairo_new_path(cr);
    cairo_rectangle(cr, x + bw / 2 - 16, 478, 32, 72);
    FillVertical(cr, Rgb(140, 90, 60), Rgb(100, 60, 40), 478, 550);
    Ink(cr, Rgb(140, 90, 60), 2);
    // Four stripes per column keep their width near 25 whatever the house: 200 / 8 = 25 or 304 /
    // 12, about 25.3. The count is even, so an awning starts coloured and ends white.
    const int stripes = columns * 4;
    for (int i = 0; i < stripes; ++i) {
      const double sx = x + 4 + i * (bw - 8) / stripes;
      cairo_move_to(cr, sx, 430);
      cairo_line_to(cr, sx + (bw - 8) / stripes, 430);
      cairo_line_to(cr, sx + (bw - 8) / stripes, 462);
      // The curve bulges from 462 down to about 468, giving each stripe a rounded lower edge over
      // the shop front.
      cairo_curve_to(cr, sx + (bw - 8) / stripes * 0.7, 470, sx + (bw - 8) / stripes * 0.3, 470, sx, 462);
      cairo_close_path(cr);
      SetColor(cr, i % 2 ? Rgb(255, 252, 245) : awning);
      cairo_fill(cr);
    }
    x += bw;
  }
  // pavement
  cairo_rectangle(cr, 0, 550, w, 70);
  FillVertical(cr, Rgb(214, 208, 200), Rgb(186, 180, 172), 550, 620);
  cairo_new_path(cr);
  // Paving joints lean 14 units to the left on the way down; they share one path and stroke with
  // the lengthwise joint at 585.
  for (double x = 0; x < w; x += 80) {
    cairo_move_to(cr, x, 550);
    cairo_line_to(cr, x - 14, 620);
  }
  cairo_move_to(cr, 0, 585);
  cairo_line_to(cr, w, 585);
  cairo_set_line_width(cr, 1.5);
  SetColor(cr, Rgb(160, 154, 146));
  cairo_stroke(cr);
  // The kerb begins at 618 and covers the ends of the joints, which run to 620.
  cairo_rectangle(cr, 0, 618, w, 10);
  SetColor(cr, Rgb(150, 146, 140));
  cairo_fill(cr);
  // road
  cairo_rectangle(cr, 0, 628, w, h - 628);
  FillVertical(cr, Rgb(90, 92, 100), Rgb(60, 62, 70), 628, h);
  // Clears the road's rectangle, which the fill of the lane marks would otherwise paint entirely
  // in their colour.
  cairo_new_path(cr);
  // A random shift of the lane marks. The first starts at or left of the picture's edge: with 30
  // they begin at -30, 90, 210 and so on, 64 long with gaps of 56.
  const double dash = rng.Range(0, 80);
  for (double x = -dash; x < w; x += 120) {
    RoundRect(cr, x, 700, 64, 8, 3);
  }
  SetColor(cr, Rgb(245, 240, 220));
  cairo_fill(cr);
}

// The kind is a function-local static because MakeTheme stores its address in a zone, so it has to
// live as long as the theme. WindowLook belongs with DrawWindow, which reads the variant it sets.
const PropKind& Window() {
  static const PropKind k{"window", 80, false, true, DrawWindow, WindowLook, 1.0};
  return k;
}
const PropKind& Car() {
  static const PropKind k{"car", 196, true, true, DrawCar, BrightLook, 1.0};
  return k;
}
const PropKind& Bus() {
  static const PropKind k{"bus", 264, true, true, DrawBus, BrightLook, 1.05};
  return k;
}
const PropKind& Streetlamp() {
  static const PropKind k{"street lamp", 40, false, true, DrawStreetlamp, LampLook, 2.3};
  return k;
}
const PropKind& TrafficLight() {
  static const PropKind k{"traffic light", 26, false, false, DrawTrafficLight, TrafficLook, 2.0};
  return k;
}
const PropKind& Hydrant() {
  static const PropKind k{"fire hydrant", 66, false, true, DrawHydrant, HydrantLook, 0.62};
  return k;
}
const PropKind& Mailbox() {
  static const PropKind k{"post box", 60, false, true, DrawMailbox, MailboxLook, 0.9};
  return k;
}
const PropKind& Bench() {
  static const PropKind k{"bench", 172, false, true, DrawBench, BenchLook, 0.62};
  return k;
}

// Places the zones over what Backdrop paints, in its coordinates; moving a band there means moving
// its zone here. Taken together, the zone counts ask for 22 to 31 props.
Theme MakeTheme() {
  Theme t;
  t.name = "city";
  t.backdrop = Backdrop;
  Zone sky;
  sky.kinds = {{&CloudProp(), 3}, {&BirdProp(), 1.5}, {&BalloonProp(), 0.8}};
  // Ends above the highest roofs: a house top is at least 120 and its cornice starts 10 higher, at
  // 110.
  sky.yTop = 40;
  sky.yBottom = 100;
  sky.sizeTop = 56;
  sky.sizeBottom = 64;
  sky.countMin = 2;
  sky.countMax = 4;
  sky.grounded = false;
  sky.maxOverlap = 0.05;
  Zone windows;
  windows.kinds = {{&Window(), 1}};
  windows.yTop = 250;
  // The range spans exactly one snapY of 120, which gives two rows, at 250 and 370, between the
  // roofs and the awnings at 430.
  windows.yBottom = 370;
  windows.snapX = kColumn;
  windows.snapY = 120;
  windows.sizeTop = 86;
  windows.sizeBottom = 86;
  windows.countMin = 12;
  windows.countMax = 16;
  windows.grounded = false;
  windows.maxOverlap = 0;
  Zone pavement;
  pavement.kinds = {{&Streetlamp(), 2}, {&TrafficLight(), 0.8}, {&Hydrant(), 1.2}, {&Mailbox(), 1},
                    {&Bench(), 1.2},      {&PlantPotProp(), 1.2}, {&CatProp(), 0.8}};
  // Within the painted pavement, which runs from 550 to the kerb at 618.
  pavement.yTop = 570;
  pavement.yBottom = 612;
  pavement.sizeTop = 110;
  pavement.sizeBottom = 120;
  pavement.countMin = 6;
  pavement.countMax = 8;
  pavement.maxOverlap = 0.1;
  Zone road;
  road.kinds = {{&Car(), 3}, {&Bus(), 1}};
  // Well below the road's upper edge at 628, and level with the lane marks at 700 or lower, so
  // vehicles can cover them.
  road.yTop = 700;
  road.yBottom = 775;
  road.sizeTop = 92;
  road.sizeBottom = 104;
  road.countMin = 2;
  road.countMax = 3;
  road.maxOverlap = 0.08;
  t.zones = {sky, windows, pavement, road};
  return t;
}

}  // namespace

const Theme& CityTheme() {
  // Built on the first call and shared afterwards; C++ runs this initialization once even when
  // several threads arrive together, and the reference stays valid until the program ends.
  static const Theme theme = MakeTheme();
  return theme;
}

}  // namespace levelgen
