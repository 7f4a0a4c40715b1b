/*
 * Draws the game's interface pictures with cairo and writes them as PNG files beside a JSON sheet
 * of their sizes and stretch borders. Small painters, built on shared strokes, fills and raised
 * bodies, each draw one kind of picture on a blank canvas. A table built on first use ties each
 * name and size to a painter, and both the listing and the drawing read that table. WriteUiArt
 * goes through the listing, draws each picture by name, and saves the sheet last. Painters pass
 * state through the cairo context, so the current path and line settings carry over from step to
 * step.
 */
#include "levelgen/UiArt.h"

#include <cairo.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

#include "levelgen/Paint.h"
#include "levelgen/UiArtPaint.h"
#include "platform/io/Files.h"

namespace levelgen {

namespace {

// Owns a transparent ARGB canvas and its drawing context for the length of one picture. The
// surface member must stay declared first, because members are initialised in declaration order
// and cr is created from it.
struct Surface {
  cairo_surface_t* surface;
  cairo_t* cr;
  Surface(int w, int h)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {}
  ~Surface() {
    // The context goes before the surface it draws on.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // A copy would make two destructors release the same cairo objects.
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
};

// Cairo hands over the PNG in pieces, so each call appends to the string passed as the closure.
// Returning success tells cairo to carry on.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

namespace art {

constexpr double kPi = std::numbers::pi;

// The shared palette: warm cream panels, a brown outline, candy colours for buttons.
const Color kCream = Rgb(255, 246, 226);
const Color kOutline = Rgb(122, 72, 40);
const Color kGold = Rgb(255, 200, 46);
const Color kRed = Rgb(240, 82, 70);
const Color kWhite = Rgb(255, 255, 255);

// Strokes the current path and clears it, so a caller that needs the outline again must rebuild it
// or use cairo_stroke_preserve. The round joins and caps stay set on the context afterwards.
void Stroke(cairo_t* cr, Color c, double width, double alpha) {
  SetColor(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// Clears the path as well; painters that outline the same shape after filling use
// cairo_fill_preserve instead.
void Fill(cairo_t* cr, Color c, double alpha) {
  SetColor(cr, c, alpha);
  cairo_fill(cr);
}

// A raised rounded body: outline, a darker lip at the bottom, a lit gradient face and a
// gloss band across the top. The gloss is inset by the corner radius so that the middle of
// the shape is the same all along it.
void Raised(cairo_t* cr, double x, double y, double w, double h, double r, Color base, double outline) {
  // The lip is at least 4 pixels, so low shapes still look raised. A button 128 high gets 128 *
  // 0.09 = 11.52.
  const double lip = std::max(4.0, h * 0.09);
  // Half the outline falls outside the path, so insetting by half keeps the stroke within the
  // given box. With an outline of 7 the path starts 3.5 in and the stroke reaches exactly to the
  // edge.
  const double o = outline / 2;
  RoundRect(cr, x + o, y + o, w - outline, h - outline, r);
  Stroke(cr, Darker(base, 0.55), outline);
  RoundRect(cr, x + o, y + o, w - outline, h - outline, r);
  Fill(cr, Darker(base, 0.28));
  // The face has the same top as the body but stops one lip short, which leaves the darker fill
  // showing below it.
  RoundRect(cr, x + o, y + o, w - outline, h - outline - lip, r);
  FillVertical(cr, Lighter(base, 0.3), base, y, y + h - lip);
  cairo_new_path(cr);
  // The gloss has to end its rounded corners inside a sliced border. For a button with radius 42
  // it starts at 23.1 and its corner ends at 44.1, within the side border of 60.
  RoundRect(cr, x + r * 0.55, y + o + h * 0.07, w - r * 1.1, (h - lip) * 0.34, r * 0.5);
  Fill(cr, kWhite, 0.38);
}

// The round counterpart of Raised, with outline and lip scaled from the radius: a radius of 50
// gives an outline of 5 and a lip of 6.
void RoundRaised(cairo_t* cr, double cx, double cy, double radius, Color base) {
  const double outline = radius * 0.1;
  const double lip = radius * 0.12;
  Ellipse(cr, cx, cy, radius - outline / 2, radius - outline / 2);
  Stroke(cr, Darker(base, 0.55), outline);
  Ellipse(cr, cx, cy, radius - outline / 2, radius - outline / 2);
  Fill(cr, Darker(base, 0.28));
  // Moving the centre up by half a lip and shortening the vertical radius by the same amount keeps
  // the top edge in place and lifts the bottom edge by a whole lip.
  Ellipse(cr, cx, cy - lip / 2, radius - outline / 2, radius - outline / 2 - lip / 2);
  FillBall(cr, base, cx, cy - lip / 2, radius);
  cairo_new_path(cr);
  Ellipse(cr, cx, cy - radius * 0.45, radius * 0.55, radius * 0.25);
  Fill(cr, kWhite, 0.4);
}

void Panel(cairo_t* cr, int w, int h) {
  // A soft shadow, the cream card with a brown outline and a white inner rim.
  RoundRect(cr, 6, 12, w - 12, h - 14, 44);
  // The shadow ends 2 pixels above the bottom of the picture and the card's outline 7 above it, so
  // a 5 pixel strip shows below the card.
  Fill(cr, Rgb(0, 0, 0), 0.18);
  RoundRect(cr, 5, 5, w - 10, h - 16, 42);
  SetColor(cr, kCream);
  // The path is kept so that the outline follows the very edge that was filled.
  cairo_fill_preserve(cr);
  Stroke(cr, kOutline, 8);
  // All the corners must fit in the borders given in the table. This rim's lower corners start 54
  // pixels above the bottom edge, inside the bottom border of 80.
  RoundRect(cr, 16, 16, w - 32, h - 38, 32);
  Stroke(cr, kWhite, 5, 0.9);
}

// The corners end 27 pixels in, inside the border of 36, so stretching the middle does not distort
// them.
void InnerPanel(cairo_t* cr, int w, int h) {
  RoundRect(cr, 3, 3, w - 6, h - 6, 24);
  SetColor(cr, Rgb(250, 228, 190));
  cairo_fill_preserve(cr);
  Stroke(cr, Rgb(222, 180, 128), 5);
  // A darker strip under the top edge makes the panel look sunken, the opposite of the gloss on a
  // raised body.
  RoundRect(cr, 8, 6, w - 16, 14, 8);
  Fill(cr, Darker(Rgb(250, 228, 190), 0.08), 0.8);
}

void Ribbon(cairo_t* cr, int w, int h) {
  const Color red = kRed;
  // The folded ends sit inside the left and right borders.
  for (int side = 0; side < 2; ++side) {
    // The right end mirrors the left one: x starts at the other edge and dir turns every
    // horizontal step round.
    const double x = side ? w - 4 : 4, dir = side ? -1 : 1;
    cairo_move_to(cr, x, h * 0.3);
    cairo_line_to(cr, x + dir * 70, h * 0.3);
    cairo_line_to(cr, x + dir * 70, h - 8);
    cairo_line_to(cr, x, h - 8);
    // This point lies 24 pixels in from the outer edge and cuts the swallowtail notch.
    cairo_line_to(cr, x + dir * 24, h * 0.64);
    cairo_close_path(cr);
    SetColor(cr, Darker(red, 0.25));
    cairo_fill_preserve(cr);
    Stroke(cr, Darker(red, 0.6), 5);
  }
  // Drawn last so that it covers the inner part of the folded ends: they reach 74 pixels in, while
  // the body starts at 44. The tails also hang 10 pixels lower, at h - 8 against h - 18.
  Raised(cr, 44, 4, w - 88, h - 22, 22, red, 6);
}

void Button(cairo_t* cr, int w, int h, Color base) { Raised(cr, 0, 0, w, h, 42, base, 7); }

// Only the width is used, so the picture is expected to be square.
void Close(cairo_t* cr, int w, int) {
  const double c = w / 2.0;
  RoundRaised(cr, c, c, c - 2, kRed);
  // Both dark diagonals are drawn before any white. Finishing one arm at a time would lay the
  // second arm's dark edge across the first arm's white.
  for (int k = 0; k < 2; ++k) {
    const double d = c * 0.32;
    cairo_move_to(cr, c - d, c - d - c * 0.06);
    cairo_line_to(cr, c + d, c + d - c * 0.06);
    if (k) {
      // Drops the diagonal just added, which the first pass has already stroked, and replaces it
      // with the other one.
      cairo_new_path(cr);
      cairo_move_to(cr, c + d, c - d - c * 0.06);
      cairo_line_to(cr, c - d, c + d - c * 0.06);
    }
    Stroke(cr, Darker(kRed, 0.5), c * 0.3);
  }
  for (int k = 0; k < 2; ++k) {
    const double d = c * 0.32, s = k ? -1 : 1;
    cairo_move_to(cr, c - d * s, c - d - c * 0.06);
    cairo_line_to(cr, c + d * s, c + d - c * 0.06);
    // White at 0.18 of c over dark at 0.3 leaves a rim of 0.06 on each side, about 3 pixels for a
    // picture 104 wide.
    Stroke(cr, kWhite, c * 0.18);
  }
}

// A fat white arrow pointing left with a dark blue outline: the mark of a back button, drawn
// to sit on any of the coloured buttons.
void Back(cairo_t* cr, int w, int h) {
  const Color blue = Rgb(70, 160, 240);
  // Starts a fresh path on each call, shifted down by dy, so one outline serves for both the
  // shadow and the arrow.
  auto arrow = [&](double dy) {
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.1, h * 0.5 + dy);
    cairo_line_to(cr, w * 0.5, h * 0.12 + dy);
    cairo_line_to(cr, w * 0.5, h * 0.33 + dy);
    cairo_line_to(cr, w * 0.9, h * 0.33 + dy);
    cairo_line_to(cr, w * 0.9, h * 0.67 + dy);
    cairo_line_to(cr, w * 0.5, h * 0.67 + dy);
    cairo_line_to(cr, w * 0.5, h * 0.88 + dy);
    cairo_close_path(cr);
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  arrow(h * 0.03);
  Fill(cr, Darker(blue, 0.5), 0.6);
  arrow(0);
  SetColor(cr, Darker(blue, 0.5));
  cairo_set_line_width(cr, w * 0.07);
  // The white fill that follows covers the inner half of this stroke, so about 3.6 of its 7.28
  // pixels show at a width of 104.
  cairo_stroke_preserve(cr);
  Fill(cr, kWhite);
  // A light band along the top of the shaft and head.
  cairo_new_path(cr);
  cairo_move_to(cr, w * 0.22, h * 0.44);
  cairo_line_to(cr, w * 0.5, h * 0.2);
  Stroke(cr, Lighter(blue, 0.7), w * 0.04, 0.8);
}

// Two rounded white bars with a dark outline: the mark of a pause button.
void Pause(cairo_t* cr, int w, int h) {
  const Color ink = Rgb(150, 100, 20);
  // Each bar is 0.26 of the width, so the pair spans 0.16 to 0.42 and 0.58 to 0.84 and sits
  // centred.
  for (double x : {w * 0.16, w * 0.58}) {
    RoundRect(cr, x, h * 0.16 + h * 0.03, w * 0.26, h * 0.68, w * 0.08);
    Fill(cr, ink, 0.5);
    RoundRect(cr, x, h * 0.16, w * 0.26, h * 0.68, w * 0.08);
    SetColor(cr, ink);
    cairo_set_line_width(cr, w * 0.06);
    cairo_stroke_preserve(cr);
    Fill(cr, kWhite);
    cairo_move_to(cr, x + w * 0.08, h * 0.26);
    cairo_line_to(cr, x + w * 0.08, h * 0.45);
    Stroke(cr, Rgb(255, 240, 200), w * 0.04, 0.9);
  }
}

// Three strokes on one circle, widest first, so each leaves the edges of the one below showing. At
// a width of 200 the white covers radii 81 to 99, just inside the picture, and the colour covers
// 85 to 95, which leaves 4 pixels of white on both sides.
void Ring(cairo_t* cr, int w, Color color) {
  const double c = w / 2.0;
  Ellipse(cr, c, c, c - 10, c - 10);
  Stroke(cr, kWhite, 18);
  Ellipse(cr, c, c, c - 10, c - 10);
  Stroke(cr, color, 10);
  Ellipse(cr, c, c, c - 10, c - 10);
  Stroke(cr, Lighter(color, 0.5), 3, 0.8);
}

void Hand(cairo_t* cr, int w, int h) {
  // A white cartoon glove pointing up and a little to the left, with a blue cuff.
  cairo_save(cr);
  // From here on the coordinates are pixels around this origin, turned by a quarter radian. A new
  // picture size would move the glove but not scale it.
  cairo_translate(cr, w * 0.52, h * 0.56);
  cairo_rotate(cr, -0.25);
  auto finger = [&](double x, double y, double fw, double fh) { RoundRect(cr, x, y, fw, fh, fw / 2); };
  // The parts overlap and are gathered into one path, which relies on RoundRect adding to the path
  // rather than starting it afresh.
  finger(-18, -88, 34, 110);  // the pointing finger
  for (int i = 0; i < 3; ++i) finger(14 + i * 0.0, -28 + i * 20, 44, 30);
  RoundRect(cr, -40, -30, 66, 80, 26);     // palm
  finger(-58, -10, 32, 56);                // thumb
  SetColor(cr, kWhite);
  cairo_fill_preserve(cr);
  cairo_new_path(cr);
  finger(-18, -88, 34, 110);
  for (int i = 0; i < 3; ++i) finger(14, -28 + i * 20, 44, 30);
  RoundRect(cr, -40, -30, 66, 80, 26);
  finger(-58, -10, 32, 56);
  // This outlines every part in full, including the edges that run across its neighbours. The
  // white fill of the same parts below hides those inner lines and leaves only the outer 3 pixels
  // round the whole glove.
  Stroke(cr, Rgb(60, 60, 80), 6);
  finger(-18, -88, 34, 110);
  RoundRect(cr, -40, -30, 66, 80, 26);
  for (int i = 0; i < 3; ++i) finger(14, -28 + i * 20, 44, 30);
  finger(-58, -10, 32, 56);
  Fill(cr, kWhite);
  Ellipse(cr, -6, -70, 6, 12);
  Fill(cr, Rgb(210, 225, 255));
  // The cuff comes after the glove so that it covers the lower edge of the palm and thumb.
  RoundRect(cr, -46, 36, 80, 30, 10);
  SetColor(cr, Rgb(70, 160, 240));
  cairo_fill_preserve(cr);
  Stroke(cr, Rgb(30, 70, 130), 6);
  // Undoes the shift and turn made at the start.
  cairo_restore(cr);
}

void Star(cairo_t* cr, int w, bool filled) {
  const double c = w / 2.0;
  const Color base = filled ? kGold : Rgb(190, 176, 160);
  StarPath(cr, c, c + w * 0.04, c * 0.92, c * 0.46, 5, 0);
  // Set directly because this outline does not go through Stroke; cairo's default mitred joins
  // would make the points stick out.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, Darker(base, 0.55));
  cairo_set_line_width(cr, w * 0.09);
  cairo_stroke_preserve(cr);
  FillBall(cr, base, c, c, c);
  cairo_new_path(cr);
  // The grey star gets no shine, so an unearned one looks flat beside the gold.
  if (filled) Shine(cr, c - c * 0.25, c - c * 0.2, c * 0.22, c * 0.14, 0.8);
}

void Lock(cairo_t* cr, int w, int h) {
  const Color shackle = Rgb(170, 180, 196);
  // Angles from pi to 2 pi give the upper half of the circle, as y grows downwards. The arc ends
  // at 0.76 of the width, where the right leg goes on down; the left leg is a separate piece.
  cairo_arc(cr, w / 2.0, h * 0.42, w * 0.26, kPi, 2 * kPi);
  cairo_line_to(cr, w * 0.76, h * 0.52);
  cairo_move_to(cr, w * 0.24, h * 0.52);
  cairo_line_to(cr, w * 0.24, h * 0.42);
  Stroke(cr, Darker(shackle, 0.5), w * 0.17);
  // Stroke cleared the path, so the shackle is built again and drawn narrower, which leaves a dark
  // rim of 0.04 of the width on each side.
  cairo_arc(cr, w / 2.0, h * 0.42, w * 0.26, kPi, 2 * kPi);
  cairo_line_to(cr, w * 0.76, h * 0.52);
  cairo_move_to(cr, w * 0.24, h * 0.52);
  cairo_line_to(cr, w * 0.24, h * 0.42);
  Stroke(cr, shackle, w * 0.09);
  // The body starts at 0.44 of the height and the legs end at 0.52, so it has to come after them
  // to hide their ends.
  Raised(cr, w * 0.08, h * 0.44, w * 0.84, h * 0.54, w * 0.14, kGold, 5);
  Ellipse(cr, w / 2.0, h * 0.66, w * 0.08, w * 0.08);
  Fill(cr, Darker(kGold, 0.6));
  RoundRect(cr, w / 2.0 - w * 0.035, h * 0.68, w * 0.07, h * 0.14, w * 0.03);
  Fill(cr, Darker(kGold, 0.6));
}

void Coin(cairo_t* cr, int w) {
  const double c = w / 2.0;
  Ellipse(cr, c, c, c - 3, c - 3);
  SetColor(cr, Darker(kGold, 0.3));
  cairo_fill_preserve(cr);
  Stroke(cr, Darker(kGold, 0.6), 5);
  // The face sits 3 pixels above the centre of the rim, so the dark edge is thicker below than
  // above: 9.6 against 3.6 pixels at a width of 96.
  Ellipse(cr, c, c - 3, c * 0.8, c * 0.8);
  FillBall(cr, kGold, c, c - 3, c * 0.8);
  cairo_new_path(cr);
  Ellipse(cr, c, c - 3, c * 0.55, c * 0.55);
  Stroke(cr, Darker(kGold, 0.2), 4);
  StarPath(cr, c, c - 2, c * 0.34, c * 0.16, 5, 0);
  Fill(cr, Lighter(kGold, 0.5));
  Shine(cr, c - c * 0.35, c - c * 0.4, c * 0.18, c * 0.1, 0.9);
}

void Heart(cairo_t* cr, int w, int h) {
  const double s = w * 0.42;
  HeartPath(cr, w / 2.0, h * 0.5, s);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, Darker(Rgb(250, 80, 110), 0.55));
  cairo_set_line_width(cr, w * 0.08);
  // Stroked before the fill, so the ball shading covers the inner half of the line.
  cairo_stroke_preserve(cr);
  FillBall(cr, Rgb(250, 80, 110), w / 2.0, h * 0.45, s);
  cairo_new_path(cr);
  Shine(cr, w * 0.33, h * 0.32, w * 0.1, h * 0.07, 0.9);
}

// A lit bulb: a round yellow glass over a grey screw base, with rays round the glass.
void Bulb(cairo_t* cr, int w, int h) {
  const Color glass = Rgb(255, 214, 64);
  const double cx = w / 2.0, cy = h * 0.4, r = w * 0.3;
  for (int k = 0; k < 7; ++k) {
    // Seven rays 36 degrees apart, from 162 to 378 degrees. The middle one, k = 3, is at 270,
    // which is straight up here, and the gap below is left for the base.
    const double a = std::numbers::pi * (0.9 + 0.2 * k);
    cairo_move_to(cr, cx + std::cos(a) * r * 1.3, cy + std::sin(a) * r * 1.3);
    cairo_line_to(cr, cx + std::cos(a) * r * 1.6, cy + std::sin(a) * r * 1.6);
    Stroke(cr, Lighter(glass, 0.3), w * 0.05);
  }
  cairo_new_path(cr);
  // The arc sweeps 252 degrees over the top and stays open at the bottom, where straight lines
  // narrow it to a neck as wide as the radius.
  cairo_arc(cr, cx, cy, r, std::numbers::pi * 0.8, std::numbers::pi * 2.2);
  cairo_line_to(cr, cx + r * 0.5, h * 0.7);
  cairo_line_to(cr, cx - r * 0.5, h * 0.7);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, Darker(glass, 0.5));
  cairo_set_line_width(cr, w * 0.06);
  cairo_stroke_preserve(cr);
  FillBall(cr, glass, cx, cy, r);
  cairo_new_path(cr);
  const Color metal = Rgb(150, 156, 170);
  for (int k = 0; k < 3; ++k) {
    // Three bands, each 0.07 of the height, stacked from the end of the neck. At 1.1 radii wide
    // they overhang the neck slightly and cover its lower edge.
    RoundRect(cr, cx - r * 0.55, h * 0.7 + k * h * 0.07, r * 1.1, h * 0.07, h * 0.03);
    FillVertical(cr, Lighter(metal, 0.3), metal, h * 0.7 + k * h * 0.07, h * 0.77 + k * h * 0.07);
    RoundRect(cr, cx - r * 0.55, h * 0.7 + k * h * 0.07, r * 1.1, h * 0.07, h * 0.03);
    Stroke(cr, Darker(metal, 0.5), w * 0.025);
  }
  cairo_new_path(cr);
  Shine(cr, cx - r * 0.38, cy - r * 0.4, r * 0.22, r * 0.15, 0.9);
}

void RedPacket(cairo_t* cr, int w, int h) {
  const Color red = Rgb(226, 50, 48);
  RoundRect(cr, 6, 6, w - 12, h - 12, 18);
  FillVertical(cr, Lighter(red, 0.15), Darker(red, 0.1), 6, h - 6);
  // Strokes the outline that was just filled, so it depends on FillVertical leaving the path in
  // place.
  Stroke(cr, Darker(red, 0.55), 6);
  // The flap.
  cairo_move_to(cr, 9, 24);
  cairo_curve_to(cr, w * 0.3, h * 0.42, w * 0.7, h * 0.42, w - 9, 24);
  cairo_line_to(cr, w - 9, 12);
  cairo_line_to(cr, 9, 12);
  cairo_close_path(cr);
  SetColor(cr, Lighter(red, 0.2));
  cairo_fill(cr);
  // The curve is traced again by itself so that only the lower edge of the flap gets a line, not
  // its sides and top.
  cairo_move_to(cr, 9, 24);
  cairo_curve_to(cr, w * 0.3, h * 0.42, w * 0.7, h * 0.42, w - 9, 24);
  Stroke(cr, Darker(red, 0.45), 5);
  // The seal covers the lowest point of the flap. At 140 by 180 the curve dips to about y = 63,
  // and the seal spans 43 to 94.
  RoundRaised(cr, w / 2.0, h * 0.38, w * 0.18, kGold);
  Ellipse(cr, w / 2.0, h * 0.37, w * 0.07, w * 0.07);
  Stroke(cr, Darker(kGold, 0.5), 4);
}

void Video(cairo_t* cr, int w, int h) {
  const Color green = Rgb(88, 196, 96);
  Raised(cr, 0, 0, w, h, 22, green, 6);
  // The triangle reaches 0.7 s to the left and a full s to the right, and its centre of mass then
  // falls close to the middle of the picture. It sits a little high because the lip takes up the
  // bottom of the body.
  const double cx = w * 0.52, cy = h * 0.45, s = h * 0.24;
  cairo_move_to(cr, cx - s * 0.7, cy - s);
  cairo_line_to(cr, cx + s, cy);
  cairo_line_to(cr, cx - s * 0.7, cy + s);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, Darker(green, 0.5));
  cairo_set_line_width(cr, 8);
  cairo_stroke_preserve(cr);
  Fill(cr, kWhite);
}

// Draws the empty trough, or with fill set the green bar that goes in it. Both are made at the
// same size, and the green is inset by 5 so that the trough shows round it.
void Bar(cairo_t* cr, int w, int h, bool fill) {
  const double r = h / 2.0;
  if (!fill) {
    // The radius is half the height less the inset, which makes the ends half circles. At a height
    // of 48 they end 24 pixels in, inside the side border of 26.
    RoundRect(cr, 2, 2, w - 4, h - 4, r - 2);
    SetColor(cr, Rgb(120, 82, 60));
    cairo_fill_preserve(cr);
    Stroke(cr, Rgb(80, 50, 34), 4);
    RoundRect(cr, 7, 6, w - 14, h * 0.3, h * 0.15);
    Fill(cr, Rgb(0, 0, 0), 0.2);
    return;
  }
  const Color green = Rgb(120, 212, 64);
  RoundRect(cr, 5, 5, w - 10, h - 10, r - 5);
  FillVertical(cr, Lighter(green, 0.35), Darker(green, 0.12), 5, h - 5);
  Stroke(cr, Darker(green, 0.45), 3);
  // The gloss must also finish its curve within the border: it starts at 16.8 and turns straight
  // at about 22.
  RoundRect(cr, r * 0.7, 9, w - r * 1.4, h * 0.22, h * 0.11);
  Fill(cr, kWhite, 0.5);
}

// Full-screen backgrounds: a soft two-colour sky with rounded shapes, no hard edges to
// distract from the game's pictures in front.
void Background(cairo_t* cr, int w, int h, Color top, Color bottom, Color shapes, int kind) {
  cairo_rectangle(cr, 0, 0, w, h);
  FillVertical(cr, top, bottom, 0, h);
  cairo_new_path(cr);
  // Kind 0 is the landscape; any other value gives the bubbles.
  if (kind == 0) {
    // Rolling hills and clouds.
    for (int i = 0; i < 3; ++i) {
      // Each hill starts lower than the last and is painted over it, more opaque, so it seems
      // nearer. At a height of 1920 they start at 1382.4, 1536 and 1689.6.
      const double y = h * (0.72 + 0.08 * i);
      cairo_move_to(cr, 0, y);
      cairo_curve_to(cr, w * 0.3, y - 120 + i * 30, w * 0.6, y + 90, w, y - 60);
      // Closing the shape along the bottom corners fills everything below the curve.
      cairo_line_to(cr, w, h);
      cairo_line_to(cr, 0, h);
      cairo_close_path(cr);
      Fill(cr, Mix(shapes, bottom, 0.2 * i), 0.55 + 0.15 * i);
    }
    // Centre x, centre y and scale in pixels. Unlike the hills, these do not follow w and h; they
    // are placed for a 1080 by 1920 picture, as are the bubbles and sparkles below.
    const double clouds[][3] = {{220, 300, 1.0}, {820, 520, 0.8}, {420, 820, 0.65}};
    for (const auto& c : clouds) {
      const double s = c[2];
      Ellipse(cr, c[0], c[1], 110 * s, 60 * s);
      Ellipse(cr, c[0] - 90 * s, c[1] + 20 * s, 80 * s, 45 * s);
      Ellipse(cr, c[0] + 95 * s, c[1] + 18 * s, 85 * s, 48 * s);
      // The three ellipses are filled together, since filling them one by one at this opacity
      // would show brighter patches where they overlap.
      Fill(cr, kWhite, 0.75);
    }
  } else {
    // Soft bubbles and sparkles of light.
    const double bubbles[][3] = {{160, 260, 120}, {900, 420, 160}, {300, 1100, 90}, {820, 1350, 130},
                                 {180, 1650, 150}, {640, 760, 70},  {980, 1780, 100}};
    for (const auto& b : bubbles) {
      Ellipse(cr, b[0], b[1], b[2], b[2]);
      Fill(cr, shapes, 0.22);
      // A small highlight up and to the left of the bubble's centre.
      Ellipse(cr, b[0] - b[2] * 0.35, b[1] - b[2] * 0.35, b[2] * 0.25, b[2] * 0.15);
      Fill(cr, kWhite, 0.25);
    }
    const double sparkles[][2] = {{520, 200}, {90, 700}, {1000, 980}, {560, 1500}, {400, 1840}, {760, 1100}};
    for (const auto& s : sparkles) {
      StarPath(cr, s[0], s[1], 26, 7, 4, 0);
      Fill(cr, kWhite, 0.6);
    }
  }
}

// The four borders, left, top, right and bottom, are the parts that keep their shape when the
// picture is stretched. Names should be unique: DrawUiSprite takes the first match, while the JSON
// sheet keeps the last entry.
void UiArtList::sliced(std::string name, int w, int h, int l, int t, int r, int b, Painter p) {
  entries.push_back({{std::move(name), w, h, l, t, r, b}, std::move(p)});
}

// Zero borders mark a picture that is not meant to be sliced.
void UiArtList::plain(std::string name, int w, int h, Painter p) {
  entries.push_back({{std::move(name), w, h, 0, 0, 0, 0}, std::move(p)});
}

}  // namespace art

namespace {

using art::Entry;
using art::Painter;
using namespace art;

// The common pictures, then each screen family's own.
const std::vector<Entry>& Entries() {
  // Built once, on the first call, and kept until the program ends, so references into it stay
  // valid. The order here is also the order of UiSprites and of the JSON sheet.
  static const std::vector<Entry> entries = [] {
    UiArtList list;
    auto sliced = [&](std::string name, int w, int h, int l, int t, int r, int b, Painter p) {
      list.sliced(std::move(name), w, h, l, t, r, b, std::move(p));
    };
    auto plain = [&](std::string name, int w, int h, Painter p) { list.plain(std::move(name), w, h, std::move(p)); };
    sliced("panel", 256, 256, 72, 72, 72, 80, Panel);
    sliced("panel_inner", 128, 128, 36, 36, 36, 36, InnerPanel);
    // With no top or bottom border, the ribbon is made to stretch sideways only; the bars below do
    // the same.
    sliced("title_ribbon", 480, 120, 120, 0, 120, 0, Ribbon);
    const std::vector<std::pair<std::string, Color>> buttons = {
        {"green", Rgb(110, 200, 72)}, {"blue", Rgb(64, 156, 240)}, {"orange", Rgb(255, 156, 48)},
        {"red", Rgb(240, 82, 70)},    {"yellow", Rgb(255, 206, 56)}, {"gray", Rgb(168, 168, 176)}};
    for (const auto& [colour, base] : buttons) {
      const Color c = base;
      // The painter outlives the local list of buttons, so it must hold its own copy of the
      // colour.
      sliced("button_" + colour, 320, 128, 60, 48, 60, 52, [c](cairo_t* cr, int w, int h) { Button(cr, w, h, c); });
    }
    sliced("bar_back", 320, 48, 26, 0, 26, 0, [](cairo_t* cr, int w, int h) { Bar(cr, w, h, false); });
    sliced("bar_fill", 320, 48, 26, 0, 26, 0, [](cairo_t* cr, int w, int h) { Bar(cr, w, h, true); });
    plain("icon_close", 104, 104, Close);
    plain("icon_back", 104, 104, Back);
    plain("icon_pause", 104, 104, Pause);
    plain("ring", 200, 200, [](cairo_t* cr, int w, int) { Ring(cr, w, Rgb(240, 60, 60)); });
    plain("ring_hint", 200, 200, [](cairo_t* cr, int w, int) { Ring(cr, w, Rgb(255, 190, 30)); });
    // The answers after a time-out: a cold blue, unlike the red of a find and the gold of a hint.
    plain("ring_missed", 200, 200, [](cairo_t* cr, int w, int) { Ring(cr, w, Rgb(40, 150, 255)); });
    plain("hand", 180, 200, Hand);
    plain("star", 128, 128, [](cairo_t* cr, int w, int) { Star(cr, w, true); });
    plain("star_empty", 128, 128, [](cairo_t* cr, int w, int) { Star(cr, w, false); });
    plain("lock", 120, 144, Lock);
    plain("coin", 96, 96, [](cairo_t* cr, int w, int) { Coin(cr, w); });
    plain("heart", 112, 104, Heart);
    plain("red_packet", 140, 180, RedPacket);
    plain("video", 120, 92, Video);
    plain("bulb", 120, 140, Bulb);
    plain("bg_home", 1080, 1920, [](cairo_t* cr, int w, int h) {
      Background(cr, w, h, Rgb(130, 206, 250), Rgb(214, 242, 255), Rgb(132, 206, 110), 0);
    });
    plain("bg_loading", 1080, 1920, [](cairo_t* cr, int w, int h) {
      Background(cr, w, h, Rgb(255, 184, 140), Rgb(255, 232, 200), Rgb(255, 255, 255), 1);
    });
    plain("bg_game", 1080, 1920, [](cairo_t* cr, int w, int h) {
      Background(cr, w, h, Rgb(196, 226, 255), Rgb(236, 222, 255), Rgb(255, 255, 255), 1);
    });
    AddMenusArt(list);
    AddWidgetsArt(list);
    AddDailyArt(list);
    AddCashArt(list);
    AddBattleArt(list);
    AddAdsArt(list);
    // A member of a local is not moved automatically on return, so without std::move the whole
    // table would be copied.
    return std::move(list.entries);
  }();
  return entries;
}

}  // namespace

// Copies only the descriptions, without the painters, into a second list that is likewise built
// once.
const std::vector<UiSprite>& UiSprites() {
  static const std::vector<UiSprite> sprites = [] {
    std::vector<UiSprite> s;
    for (const Entry& e : Entries()) s.push_back(e.sprite);
    return s;
  }();
  return sprites;
}

// Returns the PNG bytes, drawn anew on every call. An unknown name throws std::invalid_argument,
// and a drawing failure throws std::runtime_error.
std::string DrawUiSprite(const std::string& name) {
  for (const Entry& e : Entries()) {
    if (e.sprite.name != name) continue;
    Surface s(e.sprite.width, e.sprite.height);
    e.paint(s.cr, e.sprite.width, e.sprite.height);
    cairo_surface_flush(s.surface);
    // A cairo context keeps its first error and ignores later drawing, so one check after the
    // painter covers creating the canvas and every step on it.
    if (cairo_status(s.cr) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot draw " + name);
    std::string png;
    cairo_surface_write_to_png_stream(s.surface, AppendBytes, &png);
    return png;
  }
  throw std::invalid_argument("no interface picture named \"" + name + "\"");
}

// Files already in the folder under the same names are replaced. The first failure throws and
// leaves the pictures written so far in place.
void WriteUiArt(const std::filesystem::path& folder) {
  std::error_code ec;
  // The error code is not examined, because a folder that could not be made shows up as a failed
  // write below.
  std::filesystem::create_directories(folder, ec);
  // The ordered kind of object keeps entries in the order they are added, so the sheet comes out
  // the same on each run.
  nlohmann::ordered_json sheet = nlohmann::ordered_json::object();
  auto write = [](const std::filesystem::path& path, const std::string& bytes) {
    if (!engine::WriteFileAtomically(path, bytes)) throw std::runtime_error(path.string() + ": cannot be written");
  };
  for (const UiSprite& s : UiSprites()) {
    write(folder / (s.name + ".png"), DrawUiSprite(s.name));
    nlohmann::ordered_json entry = {{"width", s.width}, {"height", s.height}};
    // The border is written only for sliced pictures; for "panel" it holds left 72, top 72, right
    // 72 and bottom 80.
    if (s.Sliced()) entry["border"] = {{"left", s.left}, {"top", s.top}, {"right", s.right}, {"bottom", s.bottom}};
    sheet[s.name] = entry;
  }
  // Written last, so a new sheet never lists a picture whose write failed.
  write(folder / "sprites.json", sheet.dump(2) + "\n");
}

}  // namespace levelgen
