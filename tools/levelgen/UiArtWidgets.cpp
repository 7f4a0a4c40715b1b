#include <cairo.h>

#include "levelgen/UiArtPaint.h"

namespace levelgen::art {

namespace {

// The finger of the "hand" picture presses down: the glove a little smaller and lower, with
// two rings spreading from the fingertip (where the up finger points, at about 40 % across
// and 14 % down).
void HandPressed(cairo_t* cr, int w, int h) {
  const double tipX = w * 0.395, tipY = h * 0.135;
  for (int ring = 0; ring < 2; ++ring) {
    const double r = w * (0.12 + 0.09 * ring);
    Ellipse(cr, tipX, tipY, r, r * 0.8);
    Stroke(cr, kGold, w * 0.045, ring ? 0.5 : 0.9);
    Ellipse(cr, tipX, tipY, r, r * 0.8);
    Stroke(cr, kWhite, w * 0.018, ring ? 0.5 : 0.9);
  }
  cairo_save(cr);
  cairo_translate(cr, tipX, tipY);
  cairo_scale(cr, 0.9, 0.9);
  cairo_translate(cr, -tipX, -tipY + h * 0.03);
  Hand(cr, w, h);
  cairo_restore(cr);
}

// The back of a counter: a dark translucent pill with a cream rim and a faint gloss; it
// stretches sideways between its round ends.
void CurrencyPill(cairo_t* cr, int w, int h) {
  const double r = h / 2.0 - 3;
  RoundRect(cr, 3, 5, w - 6, h - 8, r);
  Fill(cr, Rgb(0, 0, 0), 0.2);
  RoundRect(cr, 3, 3, w - 6, h - 8, r);
  SetColor(cr, Rgb(92, 52, 30), 0.72);
  cairo_fill_preserve(cr);
  Stroke(cr, kCream, 5, 0.95);
  RoundRect(cr, r * 0.7, 9, w - r * 1.4, h * 0.22, h * 0.11);
  Fill(cr, kWhite, 0.16);
}

// A round green button with a white cross.
void AddButton(cairo_t* cr, int w, int h) {
  const double c = w / 2.0;
  RoundRaised(cr, c, h / 2.0, c - 2, Rgb(110, 200, 72));
  const double arm = w * 0.22, thick = w * 0.16;
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, c - arm, h / 2.0 - 2);
    cairo_line_to(cr, c + arm, h / 2.0 - 2);
    cairo_move_to(cr, c, h / 2.0 - 2 - arm);
    cairo_line_to(cr, c, h / 2.0 - 2 + arm);
    if (pass == 0) Stroke(cr, Darker(Rgb(110, 200, 72), 0.55), thick + 8);
    else Stroke(cr, kWhite, thick);
  }
}

}  // namespace

void AddWidgetsArt(UiArtList& list) {
  list.plain("hand_press", 180, 200, HandPressed);
  list.sliced("bar_currency", 176, 96, 48, 0, 48, 0, CurrencyPill);
  list.plain("icon_add", 104, 104, AddButton);
}

}  // namespace levelgen::art
