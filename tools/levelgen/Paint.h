#pragma once
// Drawing helpers shared by every theme: colours in HSV, shaded fills (linear and radial
// gradients), ink outlines, soft shadows and the common path shapes of a cartoon picture.

#include <cairo.h>

#include "platform/core/Math.h"

namespace levelgen {

using engine::Color;

Color Rgb(int r, int g, int b);
// Hue in degrees (any value, wrapped), saturation and value in [0, 1].
Color Hsv(double hue, double sat, double val);
struct HsvColor {
  double h = 0, s = 0, v = 0;
};
HsvColor ToHsv(Color c);

Color Mix(Color a, Color b, double t);
Color Lighter(Color c, double amount);  // towards white
Color Darker(Color c, double amount);   // towards black
Color WithHue(Color c, double hue);

void SetColor(cairo_t* cr, Color c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, Color c, double alpha = 1.0);

// Fills the current path (kept) with a vertical gradient from `top` at y0 to `bottom` at y1.
void FillVertical(cairo_t* cr, Color top, Color bottom, double y0, double y1);
// Fills the current path (kept) as a lit round body: a highlight above left of the centre,
// the base colour, a darker rim.
void FillBall(cairo_t* cr, Color base, double cx, double cy, double r);
// Fills the current path (kept) with a horizontal gradient, lit on the left.
void FillCylinder(cairo_t* cr, Color base, double x0, double x1);
// Strokes the current path (and clears it) with a dark line of the base colour.
void Ink(cairo_t* cr, Color base, double width = 3.0);
// Fill + ink in one go, for the common case.
void Solid(cairo_t* cr, Color fill, double ink = 3.0);
// A soft elliptical shadow on the ground.
void Shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.28);
// A soft white shine spot.
void Shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55);

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
// A pointed leaf or petal from (x, y) of the given length and width, pointing at `angle`
// (radians, 0 = right, growing clockwise on screen).
void LeafPath(cairo_t* cr, double x, double y, double length, double width, double angle);
void HeartPath(cairo_t* cr, double cx, double cy, double size);
// A round eye with a highlight, looking slightly to the right.
void Eye(cairo_t* cr, double cx, double cy, double r);

}  // namespace levelgen
