// The sea: sunlit water over a sandy floor with coral, seaweed, shells and a treasure
// chest, and fish, turtles and jellyfish swimming above.

#include <cmath>
#include <numbers>

#include "levelgen/Looks.h"
#include "levelgen/Themes.h"

namespace levelgen {

namespace {

// Assembles an underwater Theme from a seeded backdrop and three zones: one at the back of the
// sand, one in open water and one in the foreground. Look functions spend the random numbers and
// return a Look, and draw functions turn it into layered cairo shapes without changing it. Many
// shapes rely on an outline painted over hidden seams, so their steps cannot be swapped freely.
// SeaTheme creates the theme on first use, and that in turn creates the static prop kinds to which
// its zones point. The unnamed namespace lets helpers such as Backdrop and MakeTheme share their
// names with those of other themes.
constexpr double kPi = std::numbers::pi;

// The fish faces right. Tail and top fin come first so that the body hides where they join it: the
// tail's root is at x = -40, while the body reaches back to -46.
void DrawFish(cairo_t* cr, const Look& l, double) {
  const Color body = l.main;
  // tail
  cairo_move_to(cr, -40, 0);
  cairo_curve_to(cr, -56, -14, -66, -30, -72, -34);
  cairo_curve_to(cr, -64, -10, -64, 10, -72, 34);
  cairo_curve_to(cr, -66, 30, -56, 14, -40, 0);
  cairo_close_path(cr);
  FillVertical(cr, Lighter(l.accent, 0.2), Darker(l.accent, 0.2), -34, 34);
  Ink(cr, l.accent, 2.5);
  // top fin
  cairo_move_to(cr, -14, -28);
  cairo_curve_to(cr, -8, -46, 16, -48, 24, -26);
  cairo_close_path(cr);
  Solid(cr, l.accent, 2.5);
  cairo_move_to(cr, -46, 0);
  cairo_curve_to(cr, -30, -40, 40, -42, 70, 0);
  cairo_curve_to(cr, 40, 40, -30, 40, -46, 0);
  cairo_close_path(cr);
  cairo_save(cr);
  // The clip keeps the pattern inside the body, and preserving the path lets the same outline be
  // filled. The path is then dropped so that the stripes or dots start from an empty one.
  cairo_clip_preserve(cr);
  FillBall(cr, body, 8, -6, 60);
  cairo_new_path(cr);
  // Variants 1 and 3 are striped and 2 is dotted; other values leave the body plain. The stripes
  // run from y = -40 to 40, past the body, and rely on the clip to trim them.
  if (l.variant == 1 || l.variant == 3) {
    for (double x : {-20.0, 6.0, 32.0}) {
      cairo_move_to(cr, x, -40);
      cairo_curve_to(cr, x + 8, -10, x + 8, 10, x, 40);
      cairo_line_to(cr, x + 9, 40);
      cairo_curve_to(cr, x + 17, 10, x + 17, -10, x + 9, -40);
      cairo_close_path(cr);
    }
    SetColor(cr, l.extra, 0.9);
    cairo_fill(cr);
  } else if (l.variant == 2) {
    for (int i = 0; i < 9; ++i) {
      // Lays out three rows of three, with each row shifted 6 to the right. For i = 5 the column
      // is 2 and the row is 1, which gives x = -24 + 44 + 6 = 26 and y = -1.
      Ellipse(cr, -24 + (i % 3) * 22 + (i / 3) * 6, -14 + (i / 3) * 13, 4, 4);
    }
    SetColor(cr, l.extra, 0.9);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // The outline is built a second time because cairo_restore brings back the clip but not the
  // path. Inking it under the clip would have cut away the outer half of the line.
  cairo_move_to(cr, -46, 0);
  cairo_curve_to(cr, -30, -40, 40, -42, 70, 0);
  cairo_curve_to(cr, 40, 40, -30, 40, -46, 0);
  cairo_close_path(cr);
  Ink(cr, body, 3);
  LeafPath(cr, 6, 8, 24, 7, 2.6);
  Solid(cr, Lighter(l.accent, 0.1), 2);
  Eye(cr, 44, -6, 8);
  cairo_move_to(cr, 62, 8);
  cairo_curve_to(cr, 58, 12, 54, 12, 52, 10);
  cairo_set_line_width(cr, 2);
  SetColor(cr, Darker(body, 0.6));
  cairo_stroke(cr);
}

Look FishLook(Rng& rng) {
  Look l = BrightLook(rng);
  // The pattern color is either white or nearly black, while the body and fin colors stay as
  // BrightLook chose them.
  l.extra = rng.Chance(0.5) ? Rgb(255, 255, 255) : Rgb(40, 40, 60);
  return l;
}

void DrawPuffer(cairo_t* cr, const Look& l, double) {
  cairo_move_to(cr, -36, 0);
  cairo_line_to(cr, -54, -16);
  cairo_line_to(cr, -54, 16);
  cairo_close_path(cr);
  Solid(cr, l.accent, 2.5);
  // Fourteen triangles stand around the body, with feet at radius 36 and tips at 46. The body of
  // radius 38 painted next covers the feet, so 8 units of each spike show. The triangles are left
  // open because cairo closes subpaths when it fills.
  for (int i = 0; i < 14; ++i) {
    const double a = i * 2 * kPi / 14;
    cairo_move_to(cr, 36 * std::cos(a + 0.12), 36 * std::sin(a + 0.12));
    cairo_line_to(cr, 46 * std::cos(a), 46 * std::sin(a));
    cairo_line_to(cr, 36 * std::cos(a - 0.12), 36 * std::sin(a - 0.12));
  }
  SetColor(cr, Darker(l.main, 0.3));
  cairo_fill(cr);
  Ellipse(cr, 0, 0, 38, 38);
  FillBall(cr, l.main, 0, 0, 38);
  Ink(cr, l.main, 3);
  Ellipse(cr, 2, 14, 26, 18);
  SetColor(cr, Lighter(l.main, 0.5), 0.8);
  cairo_fill(cr);
  Eye(cr, 18, -10, 9);
  Ellipse(cr, 36, 6, 5, 4);
  Solid(cr, Rgb(240, 120, 120), 1.5);
}

void DrawJellyfish(cairo_t* cr, const Look& l, double) {
  // The arms start at y = 0, behind the bell whose rim is at 2, so their upper ends do not show.
  // Their tips swing left and right in turn.
  for (int i = 0; i < 5; ++i) {
    const double x = -22 + i * 11;
    cairo_move_to(cr, x, 0);
    cairo_curve_to(cr, x + 8, 14, x - 8, 30, x + (i % 2 ? 4 : -4), 48);
  }
  cairo_set_line_width(cr, 3.5);
  SetColor(cr, Lighter(l.main, 0.3), 0.85);
  cairo_stroke(cr);
  cairo_move_to(cr, -36, 2);
  cairo_curve_to(cr, -38, -52, 38, -52, 36, 2);
  // Six scallops of 12 lead back along the rim from x = 36 to -36, exactly where the path began.
  // Changing the count or the width alone would leave a straight edge or overshoot.
  for (int i = 0; i < 6; ++i) {
    const double x0 = 36 - i * 12;
    cairo_curve_to(cr, x0 - 3, 8, x0 - 9, 8, x0 - 12, 2);
  }
  cairo_close_path(cr);
  // Fill and outline are joined in a group and faded as one. Fading them separately would let the
  // fill show through the inner half of the line. The shine and the eyes come afterwards and are
  // not dimmed by it.
  cairo_push_group(cr);
  FillBall(cr, l.main, -6, -22, 40);
  Ink(cr, l.main, 2.5);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.92);
  Shine(cr, -14, -26, 10, 7, 0.7);
  Eye(cr, -8, -14, 4);
  Eye(cr, 10, -14, 4);
}

Look JellyLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const double kHues[] = {300, 320, 270, 190, 20};
  l.main = Hsv(kHues[rng.Int(0, 4)], 0.45, 0.97);
  return l;
}

void DrawTurtle(cairo_t* cr, const Look& l, double) {
  const Color skin = Rgb(150, 200, 110);
  for (double x : {-30.0, 30.0}) {
    // The angles 2.2 and 0.9 are close to mirror images, as pi - 0.9 is about 2.24.
    LeafPath(cr, x, 10, 30, 10, x < 0 ? 2.2 : 0.9);
    Solid(cr, skin, 2.5);
  }
  cairo_move_to(cr, -48, 6);
  cairo_line_to(cr, -66, 12);
  cairo_line_to(cr, -48, 16);
  cairo_close_path(cr);
  Solid(cr, skin, 2);
  Ellipse(cr, 56, -4, 16, 13);
  FillBall(cr, skin, 56, -4, 16);
  Ink(cr, skin, 2.5);
  Eye(cr, 62, -8, 4);
  // The shell is painted over the roots of the flippers, tail and head; the head begins at x = 40
  // and the shell ends at 46.
  cairo_move_to(cr, -52, 10);
  cairo_curve_to(cr, -50, -44, 46, -44, 46, 10);
  cairo_close_path(cr);
  FillBall(cr, l.main, -4, -14, 52);
  Ink(cr, l.main, 3);
  const struct { double x, y; } plates[] = {{-22, -8}, {0, -20}, {22, -8}, {-10, 2}, {12, 2}};
  for (const auto& p : plates) {
    // A star of three points with nearly equal radii, 12 and 10, comes out as a six-sided plate.
    StarPath(cr, p.x, p.y, 12, 10, 3, 0.5);
    SetColor(cr, Lighter(l.main, 0.3), 0.8);
    cairo_fill_preserve(cr);
    Ink(cr, l.main, 1.8);
  }
  // The rim covers the flat lower edge of the shell at y = 10 and the root of the tail.
  RoundRect(cr, -54, 6, 102, 9, 4);
  Solid(cr, Darker(l.main, 0.15), 2);
}

Look TurtleLook(Rng& rng) {
  Look l = BrightLook(rng);
  l.main = Hsv(rng.Range(25, 45), 0.65, rng.Range(0.6, 0.8));
  return l;
}

void DrawSeaweed(cairo_t* cr, const Look& l, double) {
  for (int i = 0; i < 3; ++i) {
    const double x = -12 + i * 12, sway = (i % 2 ? 10 : -10);
    cairo_move_to(cr, x - 4, 50);
    // The sway is added at one control point and subtracted at the other, which bends the blade
    // into an S. The return edge uses the same signs in reverse order, so both edges bend together
    // and the blade keeps its width. The tips end at y = -46, -36 and -26.
    cairo_curve_to(cr, x - 4 + sway, 20, x - 4 - sway, -10, x + sway * 0.5, -46 + i * 10);
    cairo_curve_to(cr, x + 4 - sway, -10, x + 4 + sway, 20, x + 5, 50);
    cairo_close_path(cr);
    FillVertical(cr, Lighter(l.main, 0.25), Darker(l.main, 0.2), -46, 50);
    Ink(cr, l.main, 2);
  }
}

Look SeaweedLook(Rng& rng) {
  Look l = GreenLook(rng);
  l.main = Hsv(rng.Range(95, 150), 0.6, rng.Range(0.55, 0.75));
  return l;
}

// Only lays the path and sets the width. The caller picks the color and strokes, which also clears
// the path before the next branch.
void CoralBranch(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_set_line_width(cr, width);
}

void DrawCoral(cairo_t* cr, const Look& l, double) {
  const struct { double x0, y0, x1, y1, w; } branches[] = {
      {0, 48, 0, -10, 14}, {0, 10, -28, -20, 11}, {0, 0, 26, -28, 11}, {-28, -20, -34, -42, 9},
      {-26, -18, -12, -40, 8}, {26, -28, 38, -40, 8}, {24, -24, 16, -44, 8}, {0, -8, 4, -38, 9}};
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The dark outlines of all branches go down before any color. With both steps in one loop, the
  // outline of a later branch would cut a dark line across the earlier one at the joint. The extra
  // 3 in width shows as 1.5 on either side.
  for (const auto& b : branches) {
    CoralBranch(cr, b.x0, b.y0, b.x1, b.y1, b.w + 3);
    SetColor(cr, Darker(l.main, 0.45));
    cairo_stroke(cr);
  }
  for (const auto& b : branches) {
    CoralBranch(cr, b.x0, b.y0, b.x1, b.y1, b.w);
    SetColor(cr, l.main);
    cairo_stroke(cr);
    // A thin light line moved toward the left edge gives roundness. For the trunk of width 14 it
    // is 4.2 wide and shifted by 2.8, so it stays inside the branch.
    CoralBranch(cr, b.x0 - b.w * 0.2, b.y0, b.x1 - b.w * 0.2, b.y1, b.w * 0.3);
    SetColor(cr, Lighter(l.main, 0.4), 0.7);
    cairo_stroke(cr);
  }
}

Look CoralLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const double kHues[] = {0, 12, 330, 300, 30};
  l.main = Hsv(kHues[rng.Int(0, 4)], 0.6, 0.95);
  return l;
}

void DrawStarfish(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 40, 40, 6);
  StarPath(cr, 0, 4, 46, 20, 5, 0.15);
  FillBall(cr, l.main, -6, -4, 46);
  Ink(cr, l.main, 3);
  for (int i = 0; i < 5; ++i) {
    // Points along the arms: -pi / 2 is straight up, 0.15 repeats the tilt passed to StarPath, and
    // the arms are a fifth of a turn apart. If the tilt changes in one place only, the dots slide
    // off the arms.
    const double a = 0.15 - kPi / 2 + i * 2 * kPi / 5;
    for (double r : {12.0, 22.0, 32.0}) {
      Ellipse(cr, r * std::cos(a), 4 + r * std::sin(a), 2.2, 2.2);
    }
  }
  SetColor(cr, Lighter(l.main, 0.55));
  cairo_fill(cr);
}

void DrawShell(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 42, 40, 6);
  cairo_move_to(cr, 0, 38);
  cairo_curve_to(cr, -60, 10, -40, -44, 0, -44);
  cairo_curve_to(cr, 40, -44, 60, 10, 0, 38);
  cairo_close_path(cr);
  FillBall(cr, l.main, -8, -14, 50);
  Ink(cr, l.main, 3);
  for (int i = -3; i <= 3; ++i) {
    cairo_move_to(cr, 0, 36);
    // The ribs fan out from the hinge and get shorter to the sides to follow the rounded edge: the
    // middle one ends at y = -40, the outer ones at x = -33 and 33 end at -28.
    cairo_line_to(cr, i * 11, -40 + std::abs(i) * 4);
  }
  cairo_set_line_width(cr, 2);
  SetColor(cr, Darker(l.main, 0.3));
  cairo_stroke(cr);
  RoundRect(cr, -12, 30, 24, 14, 4);
  Solid(cr, Darker(l.main, 0.1), 2);
}

Look ShellLook(Rng& rng) {
  Look l = BrightLook(rng);
  // Mostly hues from red to yellowish orange; three times in ten the shift by 300 moves them to
  // 300 to 340, into the pinks.
  l.main = Hsv(rng.Range(0, 40) + (rng.Chance(0.3) ? 300 : 0), rng.Range(0.3, 0.55), 0.97);
  return l;
}

void DrawCrab(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 44, 52, 5);
  const Color c = l.main;
  // Legs and arms start inside the area of the body, which is painted later and hides their ends.
  // The sign s mirrors the x values, and the feet all reach the ground at y = 40.
  for (int i = 0; i < 3; ++i) {
    for (double s : {-1.0, 1.0}) {
      cairo_move_to(cr, s * 24, 12 + i * 6);
      cairo_line_to(cr, s * (44 + i * 4), 18 + i * 6);
      cairo_line_to(cr, s * (50 + i * 3), 40);
    }
  }
  cairo_set_line_width(cr, 4);
  SetColor(cr, Darker(c, 0.3));
  cairo_stroke(cr);
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, s * 22, -2);
    cairo_line_to(cr, s * 40, -20);
    cairo_set_line_width(cr, 5);
    SetColor(cr, Darker(c, 0.3));
    cairo_stroke(cr);
    // The claw starts where the arm ends. The point at (44, -34) lies between the tips at (52,
    // -40) and (56, -30) and forms the open pincer.
    cairo_move_to(cr, s * 40, -20);
    cairo_curve_to(cr, s * 26, -34, s * 40, -54, s * 52, -40);
    cairo_line_to(cr, s * 44, -34);
    cairo_line_to(cr, s * 56, -30);
    cairo_curve_to(cr, s * 56, -18, s * 46, -14, s * 40, -20);
    cairo_close_path(cr);
    FillBall(cr, c, s * 44, -32, 16);
    Ink(cr, c, 2.5);
  }
  Ellipse(cr, 0, 12, 34, 22);
  FillBall(cr, c, 0, 12, 34);
  Ink(cr, c, 3);
  // The stalks come after the body because they begin on its surface, and the eyes then cover
  // their upper ends.
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, s * 8, -6);
    cairo_line_to(cr, s * 10, -20);
    Ink(cr, c, 2.5);
    Eye(cr, s * 10, -22, 6);
  }
  cairo_arc(cr, 0, 14, 8, 0.2, kPi - 0.2);
  cairo_set_line_width(cr, 2);
  SetColor(cr, Darker(c, 0.6));
  cairo_stroke(cr);
}

Look CrabLook(Rng& rng) {
  Look l = BrightLook(rng);
  static const Color kShell[] = {Rgb(230, 70, 50), Rgb(245, 130, 40), Rgb(200, 60, 110)};
  l.main = kShell[rng.Int(0, 2)];
  return l;
}

void DrawChest(cairo_t* cr, const Look& l, double) {
  Shadow(cr, 0, 46, 60, 5);
  const Color wood = l.main;
  cairo_move_to(cr, -52, -8);
  cairo_curve_to(cr, -52, -46, 52, -46, 52, -8);
  cairo_close_path(cr);
  FillVertical(cr, Lighter(wood, 0.2), wood, -40, -8);
  Ink(cr, wood, 3);
  cairo_rectangle(cr, -52, -8, 104, 52);
  FillVertical(cr, wood, Darker(wood, 0.25), -8, 44);
  Ink(cr, wood, 3);
  const Color gold = l.extra;
  // The two upright bands mirror each other: with a width of 6 they span -40 to -34 and 34 to 40.
  // They share one path and one gradient with the crossbar, so the metal is shaded as a single
  // piece.
  for (double x : {-40.0, 34.0}) {
    cairo_rectangle(cr, x, -36, 6, 80);
  }
  cairo_rectangle(cr, -52, -10, 104, 6);
  FillVertical(cr, Lighter(gold, 0.3), Darker(gold, 0.2), -36, 44);
  Ink(cr, gold, 1.5);
  RoundRect(cr, -9, -8, 18, 20, 3);
  FillBall(cr, gold, -2, 0, 12);
  Ink(cr, gold, 2);
  Ellipse(cr, 0, 2, 2.5, 3.5);
  SetColor(cr, Rgb(40, 30, 20));
  cairo_fill(cr);
  // The coins lie at x = -30, -12, 6 and 24, alternating between two heights, and are shaded by
  // one gradient across the whole heap.
  for (int i = 0; i < 4; ++i) {
    Ellipse(cr, -30 + i * 18, -30 + (i % 2) * 4, 6, 4);
  }
  FillBall(cr, gold, 0, -30, 40);
  Ink(cr, gold, 1.2);
}

Look ChestLook(Rng& rng) {
  Look l = WoodLook(rng);
  l.extra = Hsv(rng.Range(44, 50), 0.8, 0.98);
  return l;
}

void DrawAnchor(cairo_t* cr, const Look& l, double) {
  const Color m = l.main;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    const double width = pass == 0 ? 13 : 8;
    SetColor(cr, pass == 0 ? Darker(m, 0.5) : m);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, 0, -30);
    cairo_line_to(cr, 0, 38);
    cairo_stroke(cr);
    cairo_move_to(cr, -20, -20);
    cairo_line_to(cr, 20, -20);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 4, 32, 0.35, kPi - 0.35);
    cairo_stroke(cr);
    cairo_arc(cr, 0, -38, 8, 0, 2 * kPi);
    cairo_stroke(cr);
  }
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, s * 38, 6);
    cairo_line_to(cr, s * 26, 18);
    cairo_line_to(cr, s * 36, 22);
    cairo_close_path(cr);
    Solid(cr, m, 2);
  }
}

void DrawOctopus(cairo_t* cr, const Look& l, double) {
  const Color c = l.main;
  for (int i = 0; i < 6; ++i) {
    const double x = -30 + i * 12;
    // The left three arms curl left and the right three curl right. Their tips reach from x = -44
    // to 44 and leave a gap in the middle. The head painted next covers their tops, since it
    // reaches down to y = 12 and they start at 6.
    const double dir = (i < 3) ? -1 : 1;
    cairo_move_to(cr, x - 5, 6);
    cairo_curve_to(cr, x - 5, 30, x + dir * 16, 40, x + dir * 14, 48);
    cairo_curve_to(cr, x + dir * 4, 44, x + 6, 30, x + 6, 6);
    cairo_close_path(cr);
    FillVertical(cr, c, Darker(c, 0.2), 6, 48);
    Ink(cr, c, 2);
  }
  cairo_move_to(cr, -38, 12);
  cairo_curve_to(cr, -46, -56, 46, -56, 38, 12);
  cairo_close_path(cr);
  FillBall(cr, c, -6, -18, 44);
  Ink(cr, c, 3);
  Eye(cr, -12, -4, 7);
  Eye(cr, 12, -4, 7);
  cairo_arc(cr, 0, 6, 6, 0.3, kPi - 0.3);
  cairo_set_line_width(cr, 2);
  SetColor(cr, Darker(c, 0.6));
  cairo_stroke(cr);
  for (double x : {-24.0, 24.0}) {
    Ellipse(cr, x, 6, 5, 3);
    SetColor(cr, Rgb(255, 140, 160), 0.7);
    cairo_fill(cr);
  }
}

void DrawRock(cairo_t* cr, const Look& l, double) {
  cairo_move_to(cr, -68, 48);
  cairo_curve_to(cr, -70, 10, -40, -30, -6, -26);
  cairo_curve_to(cr, 10, -46, 50, -30, 60, 0);
  cairo_curve_to(cr, 72, 14, 70, 40, 66, 48);
  cairo_close_path(cr);
  FillBall(cr, l.main, -10, -10, 70);
  Ink(cr, l.main, 3);
  Ellipse(cr, -20, 10, 10, 6);
  Ellipse(cr, 24, -2, 7, 5);
  SetColor(cr, Darker(l.main, 0.15));
  cairo_fill(cr);
}

Look RockLook(Rng& rng) {
  Look l = MetalLook(rng);
  l.main = Hsv(rng.Range(190, 230), rng.Range(0.1, 0.2), rng.Range(0.5, 0.65));
  return l;
}

const PropKind& Fish() {
  // The last value is left out here, so that member takes its default.
  static const PropKind k{"fish", 148, true, true, DrawFish, FishLook};
  return k;
}
const PropKind& Puffer() {
  static const PropKind k{"pufferfish", 112, true, true, DrawPuffer, BrightLook, 0.9};
  return k;
}
const PropKind& Jellyfish() {
  static const PropKind k{"jellyfish", 80, false, true, DrawJellyfish, JellyLook, 1.2};
  return k;
}
const PropKind& Turtle() {
  static const PropKind k{"turtle", 148, true, true, DrawTurtle, TurtleLook, 1.1};
  return k;
}
const PropKind& Seaweed() {
  static const PropKind k{"seaweed", 60, false, true, DrawSeaweed, SeaweedLook, 1.9};
  return k;
}
const PropKind& Coral() {
  static const PropKind k{"coral", 100, false, true, DrawCoral, CoralLook, 1.2};
  return k;
}
const PropKind& Starfish() {
  static const PropKind k{"starfish", 100, false, true, DrawStarfish, BrightLook, 0.75};
  return k;
}
const PropKind& Shell() {
  static const PropKind k{"shell", 100, false, true, DrawShell, ShellLook, 0.7};
  return k;
}
const PropKind& Crab() {
  static const PropKind k{"crab", 120, false, true, DrawCrab, CrabLook, 0.8};
  return k;
}
const PropKind& Chest() {
  static const PropKind k{"treasure chest", 112, false, true, DrawChest, ChestLook, 0.95};
  return k;
}
const PropKind& Anchor() {
  static const PropKind k{"anchor", 84, false, true, DrawAnchor, MetalLook, 1.1};
  return k;
}
const PropKind& Octopus() {
  static const PropKind k{"octopus", 100, false, true, DrawOctopus, BrightLook, 1.0};
  return k;
}
const PropKind& Rock() {
  // The only kind in this file that passes false as its fourth value.
  static const PropKind k{"rock", 140, false, false, DrawRock, RockLook, 1.0};
  return k;
}

void Backdrop(cairo_t* cr, std::uint64_t seed) {
  Rng rng(seed);
  const double w = kPictureWidth, h = kPictureHeight;
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* water = cairo_pattern_create_linear(0, 0, 0, h);
  AddStop(water, 0, Rgb(70, 200, 235));
  AddStop(water, 0.55, Rgb(24, 120, 190));
  AddStop(water, 1, Rgb(12, 70, 140));
  cairo_set_source(cr, water);
  cairo_fill(cr);
  cairo_pattern_destroy(water);
  // light rays from the surface
  for (int i = 0; i < 6; ++i) {
    // A ray widens to 2.2 times its spread and leans right on the way down. With x = 100, spread
    // 50 and lean 100 it runs from 100..150 at the top to 200..310 at the bottom. Its gradient
    // reaches zero at that same depth, so the lower edge is invisible.
    const double x = rng.Range(-100, w), spread = rng.Range(40, 90), lean = rng.Range(80, 220);
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + spread, 0);
    cairo_line_to(cr, x + spread * 2.2 + lean, h * 0.8);
    cairo_line_to(cr, x + lean, h * 0.8);
    cairo_close_path(cr);
    cairo_pattern_t* ray = cairo_pattern_create_linear(0, 0, 0, h * 0.8);
    cairo_pattern_add_color_stop_rgba(ray, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(ray, 1, 1, 1, 1, 0);
    cairo_set_source(cr, ray);
    cairo_fill(cr);
    cairo_pattern_destroy(ray);
  }
  // distant reef silhouettes
  cairo_move_to(cr, 0, h);
  for (int x = 0; x <= kPictureWidth; x += 20) {
    // Fresh random numbers at every step make the reef jagged, with its top between y = 486 and
    // 540. A different step size would also change how many numbers are used, and with them the
    // sand and bubbles of the same seed.
    cairo_line_to(cr, x, 540 - 40 * std::fabs(std::sin(x * 0.011 + rng.Range(0, 0.2))) - rng.Range(0, 14));
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  SetColor(cr, Rgb(30, 110, 160), 0.55);
  cairo_fill(cr);
  // sand
  const double phase = rng.Range(0, 2 * kPi);
  cairo_move_to(cr, 0, h);
  for (int x = 0; x <= kPictureWidth; x += 10) {
    // Two waves of different length keep the dunes from looking regular. Together they move the
    // edge by at most 22, so it stays between y = 563 and 607 and covers the foot of the reef.
    cairo_line_to(cr, x, 585 + 16 * std::sin(x * 0.008 + phase) + 6 * std::sin(x * 0.03));
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  FillVertical(cr, Rgb(246, 222, 160), Rgb(214, 176, 110), 570, h);
  cairo_new_path(cr);
  for (int i = 0; i < 26; ++i) {
    // Starting at y = 620 keeps the ripples below the lowest point of the sand's edge, so none is
    // drawn on the water.
    const double x = rng.Range(0, w), y = rng.Range(620, h - 6), len = rng.Range(20, 50);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + len * 0.3, y - 4, x + len * 0.7, y - 4, x + len, y);
  }
  cairo_set_line_width(cr, 2);
  SetColor(cr, Rgb(190, 150, 90), 0.5);
  cairo_stroke(cr);
  // little bubbles
  for (int i = 0; i < 30; ++i) {
    // The centers stop at y = 560, just above the highest dune at 563. One fill for all of them
    // keeps overlapping bubbles equally faint.
    const double x = rng.Range(0, w), y = rng.Range(20, 560), r = rng.Range(2, 6);
    Ellipse(cr, x, y, r, r);
  }
  SetColor(cr, Rgb(255, 255, 255), 0.35);
  cairo_fill(cr);
}

Theme MakeTheme() {
  Theme t;
  t.name = "sea";
  t.backdrop = Backdrop;
  Zone back;
  back.kinds = {{&Seaweed(), 3}, {&Coral(), 2}, {&Rock(), 1.2}};
  back.yTop = 600;
  back.yBottom = 640;
  back.sizeTop = 100;
  back.sizeBottom = 110;
  back.countMin = 5;
  back.countMax = 7;
  back.maxOverlap = 0.2;
  // Only this zone turns grounded off; the two on the sand leave it at its default.
  Zone swim;
  swim.kinds = {{&Fish(), 5}, {&Puffer(), 1.5}, {&Jellyfish(), 1.5}, {&Turtle(), 1}, {&Octopus(), 0.5}};
  swim.yTop = 70;
  swim.yBottom = 470;
  swim.sizeTop = 78;
  swim.sizeBottom = 94;
  swim.countMin = 8;
  swim.countMax = 10;
  swim.grounded = false;
  swim.maxOverlap = 0.08;
  Zone floor;
  floor.kinds = {{&Starfish(), 2}, {&Shell(), 2}, {&Crab(), 1.5}, {&Chest(), 0.7}, {&Anchor(), 0.6},
                 {&Coral(), 1}, {&Seaweed(), 1}, {&Octopus(), 0.5}};
  floor.yTop = 660;
  floor.yBottom = 772;
  floor.sizeTop = 92;
  floor.sizeBottom = 112;
  floor.countMin = 8;
  floor.countMax = 11;
  floor.maxOverlap = 0.12;
  // The zones are copied here, after their last change. Their counts add up to between 21 and 28
  // props.
  t.zones = {back, swim, floor};
  return t;
}

}  // namespace

// The theme is built once and handed out by reference. The kinds live in statics as well, so the
// pointers in its zones stay valid along with it.
const Theme& SeaTheme() {
  static const Theme theme = MakeTheme();
  return theme;
}

}  // namespace levelgen
