// The menus' pictures: the home screen's title, round icon buttons and backdrop, the world
// map's cards (one backdrop per colour slot), their lock mask and marks, the fireworks'
// spark, and the level grid's button faces.

#include <cmath>
#include <numbers>
#include <string>

#include "levelgen/UiArtPaint.h"

namespace levelgen::art {

namespace {

constexpr double kPi = std::numbers::pi;

// A magnifying glass over two small picture frames: the game's mark on the home title.
void Magnifier(cairo_t* cr, int w, int h) {
  const Color frame = Rgb(255, 250, 240);
  for (int k = 0; k < 2; ++k) {
    const double x = w * (0.06 + 0.46 * k), y = h * 0.22;
    RoundRect(cr, x, y, w * 0.42, h * 0.52, 18);
    SetColor(cr, frame);
    cairo_fill_preserve(cr);
    Stroke(cr, kOutline, 7);
    RoundRect(cr, x + 14, y + 14, w * 0.42 - 28, h * 0.52 - 28, 10);
    FillVertical(cr, Rgb(140, 210, 255), Rgb(150, 220, 120), y + 14, y + h * 0.52 - 14);
    cairo_new_path(cr);
    Ellipse(cr, x + w * 0.28, y + h * 0.16, w * 0.045, w * 0.045);
    Fill(cr, k ? Rgb(255, 120, 90) : kGold);
  }
  const double cx = w * 0.62, cy = h * 0.5, r = w * 0.2;
  cairo_move_to(cr, cx + r * 0.75, cy + r * 0.75);
  cairo_line_to(cr, cx + r * 1.55, cy + r * 1.5);
  Stroke(cr, Darker(kOutline, 0.2), w * 0.075);
  cairo_move_to(cr, cx + r * 0.8, cy + r * 0.8);
  cairo_line_to(cr, cx + r * 1.5, cy + r * 1.45);
  Stroke(cr, Rgb(214, 120, 60), w * 0.045);
  Ellipse(cr, cx, cy, r, r);
  Fill(cr, kWhite, 0.35);
  Ellipse(cr, cx, cy, r, r);
  Stroke(cr, kOutline, w * 0.05);
  Ellipse(cr, cx, cy, r, r);
  Stroke(cr, kGold, w * 0.028);
  Shine(cr, cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.18, 0.8);
}

// A round raised button with a picture drawn on top by `mark`.
void RoundIcon(cairo_t* cr, int w, Color base) { RoundRaised(cr, w / 2.0, w / 2.0, w / 2.0 - 3, base); }

void CalendarMark(cairo_t* cr, int w) {
  const double x = w * 0.27, y = w * 0.26, s = w * 0.46;
  RoundRect(cr, x, y, s, s * 0.92, s * 0.12);
  SetColor(cr, kWhite);
  cairo_fill_preserve(cr);
  Stroke(cr, Darker(kRed, 0.5), w * 0.035);
  RoundRect(cr, x, y, s, s * 0.28, s * 0.1);
  Fill(cr, kRed);
  for (int k = 0; k < 2; ++k) {
    cairo_move_to(cr, x + s * (0.28 + 0.44 * k), y - s * 0.08);
    cairo_line_to(cr, x + s * (0.28 + 0.44 * k), y + s * 0.12);
    Stroke(cr, Darker(kOutline, 0.1), w * 0.04);
  }
  StarPath(cr, x + s / 2, y + s * 0.6, s * 0.22, s * 0.1, 5, 0);
  Fill(cr, kGold);
}

void MapMark(cairo_t* cr, int w) {
  const double x = w * 0.24, y = w * 0.3, s = w * 0.52;
  // A folded map in three panels with a dotted path and a pin.
  for (int k = 0; k < 3; ++k) {
    const double px = x + s * k / 3.0, up = (k % 2) ? s * 0.06 : 0;
    cairo_move_to(cr, px, y + up);
    cairo_line_to(cr, px + s / 3.0, y + s * 0.06 - up);
    cairo_line_to(cr, px + s / 3.0, y + s * 0.7 - up);
    cairo_line_to(cr, px, y + s * 0.64 + up);
    cairo_close_path(cr);
    SetColor(cr, k == 1 ? Rgb(220, 240, 200) : Rgb(250, 244, 220));
    cairo_fill_preserve(cr);
    Stroke(cr, Rgb(60, 110, 60), w * 0.025);
  }
  for (int k = 0; k < 5; ++k) {
    Ellipse(cr, x + s * (0.12 + 0.17 * k), y + s * (0.52 - 0.08 * std::sin(k * 1.3)), w * 0.014, w * 0.014);
    Fill(cr, kRed);
  }
  const double px = x + s * 0.78, py = y + s * 0.18;
  cairo_move_to(cr, px, py + s * 0.3);
  cairo_arc(cr, px, py, s * 0.13, kPi * 0.8, kPi * 2.2);
  cairo_close_path(cr);
  SetColor(cr, kRed);
  cairo_fill_preserve(cr);
  Stroke(cr, Darker(kRed, 0.5), w * 0.02);
  Ellipse(cr, px, py, s * 0.05, s * 0.05);
  Fill(cr, kWhite);
}

// A world card's backdrop of one colour slot: a raised rounded card with a soft pattern of
// the slot (hills, waves, roofs or stars) along its right side.
void Card(cairo_t* cr, int w, int h, Color base, int pattern) {
  Raised(cr, 0, 0, w, h, 40, base, 8);
  cairo_save(cr);
  RoundRect(cr, 8, 8, w - 16, h - 30, 34);
  cairo_clip(cr);
  const Color light = Lighter(base, 0.45);
  switch (pattern) {
    case 0:
      for (int i = 0; i < 3; ++i) {
        Ellipse(cr, w * (0.62 + 0.15 * i), h * (1.0 + 0.05 * i), w * 0.16, h * 0.45);
        Fill(cr, light, 0.35 + 0.1 * i);
      }
      break;
    case 1:
      for (int i = 0; i < 3; ++i) {
        const double y = h * (0.55 + 0.16 * i);
        cairo_move_to(cr, w * 0.5, y);
        for (int k = 0; k < 6; ++k) cairo_rel_curve_to(cr, 25, -22, 55, -22, 80, 0);
        Stroke(cr, light, 10, 0.5);
      }
      break;
    case 2:
      for (int i = 0; i < 4; ++i) {
        const double x = w * (0.56 + 0.11 * i), top = h * (0.38 + 0.1 * (i % 2));
        cairo_rectangle(cr, x, top, w * 0.085, h);
        Fill(cr, light, 0.4);
        cairo_move_to(cr, x - 6, top);
        cairo_line_to(cr, x + w * 0.0425, top - h * 0.14);
        cairo_line_to(cr, x + w * 0.085 + 6, top);
        cairo_close_path(cr);
        Fill(cr, light, 0.55);
      }
      break;
    default:
      for (int i = 0; i < 7; ++i) {
        StarPath(cr, w * (0.55 + 0.065 * i), h * (0.3 + 0.45 * ((i * 37) % 10) / 10.0), 16 + (i % 3) * 7, 6, 5, 0);
        Fill(cr, light, 0.6);
      }
      Ellipse(cr, w * 0.9, h * 0.3, h * 0.16, h * 0.16);
      Fill(cr, light, 0.6);
  }
  cairo_restore(cr);
}

// The lock's veil over a card, opaque here: the card template shows it translucent.
void CardMask(cairo_t* cr, int w, int h) {
  RoundRect(cr, 4, 4, w - 8, h - 8, 40);
  Fill(cr, Rgb(40, 36, 60));
}

// A green round badge with a white check: the completed world's mark.
void CompleteMark(cairo_t* cr, int w) {
  const Color green = Rgb(96, 200, 80);
  RoundRaised(cr, w / 2.0, w / 2.0, w / 2.0 - 4, green);
  cairo_move_to(cr, w * 0.28, w * 0.5);
  cairo_line_to(cr, w * 0.44, w * 0.66);
  cairo_line_to(cr, w * 0.74, w * 0.34);
  Stroke(cr, Darker(green, 0.5), w * 0.14);
  cairo_move_to(cr, w * 0.28, w * 0.5);
  cairo_line_to(cr, w * 0.44, w * 0.66);
  cairo_line_to(cr, w * 0.74, w * 0.34);
  Stroke(cr, kWhite, w * 0.08);
}

// An orange round badge with a white play arrow: the current world's mark.
void CurrentMark(cairo_t* cr, int w) {
  const Color orange = Rgb(255, 150, 40);
  RoundRaised(cr, w / 2.0, w / 2.0, w / 2.0 - 4, orange);
  cairo_move_to(cr, w * 0.4, w * 0.3);
  cairo_line_to(cr, w * 0.72, w * 0.48);
  cairo_line_to(cr, w * 0.4, w * 0.66);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, Darker(orange, 0.5));
  cairo_set_line_width(cr, w * 0.06);
  cairo_stroke_preserve(cr);
  Fill(cr, kWhite);
}

// A soft four-pointed spark with a glow: one particle of the fireworks.
void Spark(cairo_t* cr, int w) {
  const double c = w / 2.0;
  cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
  AddStop(glow, 0, kWhite, 1);
  AddStop(glow, 0.35, kWhite, 0.5);
  AddStop(glow, 1, kWhite, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  Ellipse(cr, c, c, c * 0.45, c * 0.45);
  Fill(cr, kWhite);
  StarPath(cr, c, c, c * 0.98, c * 0.4, 4, 0);
  Fill(cr, kWhite);
}

// A level button's face: a raised rounded square (open, current or closed).
void LevelFace(cairo_t* cr, int w, int h, Color base) { Raised(cr, 0, 0, w, h, 36, base, 7); }

}  // namespace

void AddMenusArt(UiArtList& list) {
  list.plain("bg_map", 1080, 1920, [](cairo_t* cr, int w, int h) {
    Background(cr, w, h, Rgb(120, 196, 236), Rgb(200, 236, 200), Rgb(110, 190, 100), 0);
  });
  list.plain("menu_magnifier", 520, 300, Magnifier);
  list.plain("menu_icon_daily", 200, 200, [](cairo_t* cr, int w, int) {
    RoundIcon(cr, w, Rgb(255, 186, 60));
    CalendarMark(cr, w);
  });
  list.plain("menu_icon_map", 200, 200, [](cairo_t* cr, int w, int) {
    RoundIcon(cr, w, Rgb(80, 180, 240));
    MapMark(cr, w);
  });
  const Color slots[] = {Rgb(120, 200, 90), Rgb(70, 160, 230), Rgb(250, 160, 80), Rgb(150, 110, 220)};
  for (int s = 0; s < 4; ++s) {
    const Color base = slots[s];
    list.plain("menu_card_" + std::to_string(s + 1), 960, 240,
               [base, s](cairo_t* cr, int w, int h) { Card(cr, w, h, base, s); });
  }
  list.plain("menu_card_mask", 960, 240, CardMask);
  list.plain("menu_mark_complete", 140, 140, [](cairo_t* cr, int w, int) { CompleteMark(cr, w); });
  list.plain("menu_mark_current", 140, 140, [](cairo_t* cr, int w, int) { CurrentMark(cr, w); });
  list.plain("menu_spark", 64, 64, [](cairo_t* cr, int w, int) { Spark(cr, w); });
  list.plain("menu_level_open", 200, 200, [](cairo_t* cr, int w, int h) { LevelFace(cr, w, h, Rgb(255, 200, 70)); });
  list.plain("menu_level_locked", 200, 200, [](cairo_t* cr, int w, int h) { LevelFace(cr, w, h, Rgb(176, 170, 184)); });
}

}  // namespace levelgen::art
