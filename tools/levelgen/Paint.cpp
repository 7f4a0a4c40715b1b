/*
 * Colour arithmetic and cairo drawing helpers for the pictures. The path functions add a closed
 * outline to the current path, the gradient fills paint it and keep it, and Ink strokes and clears
 * it, so the order is path, fill, ink. Shadow, Shine and Eye paint complete shapes by themselves.
 * Cairo's save and restore cover the transformation but not the path, which several functions here
 * rely on.
 */
#include "levelgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace levelgen {

namespace {
constexpr double kPi = std::numbers::pi;
float Clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }
}  // namespace

Color Rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// Takes any hue, negative or above 360, and clamps the rest. Hue 30, saturation 0.5, value 1 gives
// c 0.5, x 0.25 and m 0.5, so red 1, green 0.75, blue 0.5.
Color Hsv(double hue, double sat, double val) {
  hue = std::fmod(hue, 360.0);
  if (hue < 0) hue += 360.0;
  sat = std::clamp(sat, 0.0, 1.0);
  val = std::clamp(val, 0.0, 1.0);
  const double c = val * sat;
  const double x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1));
  const double m = val - c;
  double r = 0, g = 0, b = 0;
  if (hue < 60) { r = c; g = x; }
  else if (hue < 120) { r = x; g = c; }
  else if (hue < 180) { g = c; b = x; }
  else if (hue < 240) { g = x; b = c; }
  else if (hue < 300) { r = x; b = c; }
  else { r = c; b = x; }
  return Color(Clamp01(r + m), Clamp01(g + m), Clamp01(b + m), 1.0f);
}

HsvColor ToHsv(Color c) {
  const double mx = std::max({c.r, c.g, c.b});
  const double mn = std::min({c.r, c.g, c.b});
  const double d = mx - mn;
  HsvColor out;
  out.v = mx;
  out.s = mx > 0 ? d / mx : 0;
  // Greys have no hue; returning here also avoids dividing by zero.
  if (d <= 0) return out;
  if (mx == c.r) out.h = 60 * std::fmod((c.g - c.b) / d, 6.0);
  else if (mx == c.g) out.h = 60 * ((c.b - c.r) / d + 2);
  else out.h = 60 * ((c.r - c.g) / d + 4);
  // Reds that lean to blue come out negative: (1, 0, 0.5) gives -30, stored as 330.
  if (out.h < 0) out.h += 360;
  return out;
}

// A `t` outside 0 to 1 extrapolates, with the channels clamped.
Color Mix(Color a, Color b, double t) {
  return Color(Clamp01(a.r + (b.r - a.r) * t), Clamp01(a.g + (b.g - a.g) * t), Clamp01(a.b + (b.b - a.b) * t),
               Clamp01(a.a + (b.a - a.a) * t));
}
// The target takes the colour's own alpha, so its transparency does not change.
Color Lighter(Color c, double amount) { return Mix(c, Color(1, 1, 1, c.a), amount); }
Color Darker(Color c, double amount) { return Mix(c, Color(0, 0, 0, c.a), amount); }

// The result is opaque, whatever the alpha of `c`.
Color WithHue(Color c, double hue) {
  const HsvColor h = ToHsv(c);
  return Hsv(hue, h.s, h.v);
}

void SetColor(cairo_t* cr, Color c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

void AddStop(cairo_pattern_t* p, double offset, Color c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a * alpha);
}

// The gradient's end colours continue beyond y0 and y1.
void FillVertical(cairo_t* cr, Color top, Color bottom, double y0, double y1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  AddStop(p, 0, top);
  AddStop(p, 1, bottom);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // Drops this function's reference only; the context holds its own while the pattern is its
  // source.
  cairo_pattern_destroy(p);
}

void FillBall(cairo_t* cr, Color base, double cx, double cy, double r) {
  // The highlight sits up and to the left: for radius 100 it is 35 left of and 40 above the
  // centre.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.08, cx, cy, r * 1.05);
  AddStop(p, 0, Lighter(base, 0.55));
  AddStop(p, 0.45, base);
  AddStop(p, 1, Darker(base, 0.3));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void FillCylinder(cairo_t* cr, Color base, double x0, double x1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
  AddStop(p, 0, Darker(base, 0.1));
  AddStop(p, 0.3, Lighter(base, 0.35));
  AddStop(p, 0.6, base);
  AddStop(p, 1, Darker(base, 0.35));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

// Strokes in a darker shade of the fill colour instead of black. The path is gone afterwards, so
// any fill has to come first.
void Ink(cairo_t* cr, Color base, double width) {
  SetColor(cr, Darker(base, 0.55));
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void Solid(cairo_t* cr, Color fill, double ink) {
  SetColor(cr, fill);
  cairo_fill_preserve(cr);
  Ink(cr, fill, ink);
}

// Draws a unit circle under a scaled transformation, which stretches the round gradient into an
// ellipse. Call it with no path pending, as that would be filled too, and with non-zero radii,
// since cairo cannot use a zero scale.
void Shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, alpha * 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void Shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// The scale is undone before anything is stroked, so the outline keeps an even width. The new
// sub-path prevents a line from the previous point.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps the corners from overlapping: 40 by 20 with radius 15 gets 10.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    // The quarter turn back puts the first tip at the top. Five points make 10 corners, 36 degrees
    // apart, alternating outer and inner.
    const double a = rotation - kPi / 2 + i * kPi / points;
    const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// Grows from its stem at (x, y) towards `angle`. `width` places the control points, so the leaf
// reaches only about two thirds of it on either side.
void LeafPath(cairo_t* cr, double x, double y, double length, double width, double angle) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, length * 0.3, -width, length * 0.75, -width * 0.8, length, 0);
  cairo_curve_to(cr, length * 0.75, width * 0.8, length * 0.3, width, 0, 0);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void HeartPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  // Starts at the lower tip, runs up the left side to the notch and back down the mirrored right
  // side.
  cairo_move_to(cr, cx, cy + s * 0.9);
  cairo_curve_to(cr, cx - s * 1.2, cy + s * 0.1, cx - s * 0.9, cy - s * 0.9, cx, cy - s * 0.35);
  cairo_curve_to(cr, cx + s * 0.9, cy - s * 0.9, cx + s * 1.2, cy + s * 0.1, cx, cy + s * 0.9);
  cairo_close_path(cr);
}

void Eye(cairo_t* cr, double cx, double cy, double r) {
  Ellipse(cr, cx, cy, r, r);
  SetColor(cr, Rgb(255, 255, 255));
  cairo_fill_preserve(cr);
  // Must precede the pupil: it clears the white's outline, which would otherwise be filled dark
  // with it.
  Ink(cr, Rgb(60, 60, 60), r * 0.25);
  Ellipse(cr, cx + r * 0.25, cy + r * 0.05, r * 0.55, r * 0.6);
  SetColor(cr, Rgb(30, 30, 40));
  cairo_fill(cr);
  Ellipse(cr, cx + r * 0.4, cy - r * 0.2, r * 0.18, r * 0.18);
  SetColor(cr, Rgb(255, 255, 255));
  cairo_fill(cr);
}

}  // namespace levelgen
