// The daily challenge's pictures: the calendar's backdrop, its day cells (the cell with
// its ring track, the ring that fills with the day's stages, the selection disc, the mark of a
// completed day), the month arrows, the result screen's trophy, and the guide's two
// illustrations with their page dots.

#include <numbers>

#include "levelgen/UiArtPaint.h"

namespace levelgen::art {

namespace {

constexpr double kPi = std::numbers::pi;

const Color kRingGreen = Rgb(108, 200, 72);
const Color kTrack = Rgb(236, 218, 190);
const Color kSelect = Rgb(255, 142, 40);
const Color kFuture = Rgb(190, 180, 168);

// The ring's track, where the progress ring fills.
void CellTrack(cairo_t* cr, int w) {
  const double c = w / 2.0;
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c - 14, 0, 2 * kPi);
  Stroke(cr, kTrack, 12);
}

void DayCell(cairo_t* cr, int w, int h) {
  RoundRect(cr, 5, 5, w - 10, h - 10, 26);
  FillVertical(cr, Rgb(255, 252, 244), Rgb(252, 238, 214), 5, h - 5);
  RoundRect(cr, 5, 5, w - 10, h - 10, 26);
  Stroke(cr, Rgb(226, 196, 156), 4);
  CellTrack(cr, w);
}

void ProgressRing(cairo_t* cr, int w) {
  const double c = w / 2.0;
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c - 14, 0, 2 * kPi);
  Stroke(cr, Darker(kRingGreen, 0.35), 14);
  cairo_arc(cr, c, c, c - 14, 0, 2 * kPi);
  Stroke(cr, kRingGreen, 9);
  cairo_arc(cr, c, c, c - 16, kPi * 1.1, kPi * 1.6);
  Stroke(cr, Lighter(kRingGreen, 0.6), 3, 0.9);
}

// Inside the ring, so the day's progress stays visible round the selection.
void SelectDisc(cairo_t* cr, int w) {
  const double c = w / 2.0, r = c - 22;
  Ellipse(cr, c, c + 3, r, r);
  Fill(cr, Darker(kSelect, 0.45), 0.6);
  Ellipse(cr, c, c, r, r);
  FillVertical(cr, Lighter(kSelect, 0.25), kSelect, c - r, c + r);
  Ellipse(cr, c, c, r, r);
  Stroke(cr, kWhite, 4);
  cairo_new_path(cr);
  Shine(cr, c - r * 0.35, c - r * 0.42, r * 0.28, r * 0.15, 0.6);
}

void CheckPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - s * 0.55, cy + s * 0.02);
  cairo_line_to(cr, cx - s * 0.15, cy + s * 0.42);
  cairo_line_to(cr, cx + s * 0.6, cy - s * 0.38);
}

// A gold medal with a white check: the day's three stages are done.
void DoneMark(cairo_t* cr, int w) {
  const double c = w / 2.0;
  // Two ribbon tails under the medal.
  for (int side = 0; side < 2; ++side) {
    const double dir = side ? 1 : -1;
    cairo_move_to(cr, c + dir * c * 0.18, c + c * 0.35);
    cairo_line_to(cr, c + dir * c * 0.62, c + c * 0.92);
    cairo_line_to(cr, c + dir * c * 0.32, c + c * 0.86);
    cairo_line_to(cr, c + dir * c * 0.2, c + c * 0.98);
    cairo_line_to(cr, c - dir * c * 0.1, c + c * 0.42);
    cairo_close_path(cr);
    SetColor(cr, side ? Rgb(64, 156, 240) : Rgb(240, 82, 70));
    cairo_fill_preserve(cr);
    Stroke(cr, kOutline, 3);
  }
  RoundRaised(cr, c, c * 0.86, c * 0.66, kGold);
  Ellipse(cr, c, c * 0.86, c * 0.48, c * 0.48);
  Stroke(cr, Darker(kGold, 0.35), 3, 0.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  CheckPath(cr, c, c * 0.86, c * 0.42);
  Stroke(cr, Darker(kGold, 0.6), c * 0.24);
  CheckPath(cr, c, c * 0.86, c * 0.42);
  Stroke(cr, kWhite, c * 0.14);
}

// A round orange button with a white chevron pointing right (mirrored for the left arrow).
void Arrow(cairo_t* cr, int w) {
  const double c = w / 2.0;
  RoundRaised(cr, c, c, c - 4, Rgb(255, 170, 48));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto chevron = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, c - c * 0.18, c - c * 0.42);
    cairo_line_to(cr, c + c * 0.26, c - c * 0.02);
    cairo_line_to(cr, c - c * 0.18, c + c * 0.38);
  };
  chevron();
  Stroke(cr, Darker(Rgb(255, 170, 48), 0.55), c * 0.34);
  chevron();
  Stroke(cr, kWhite, c * 0.2);
}

void Trophy(cairo_t* cr, int w, int h) {
  const double cx = w / 2.0;
  // Handles.
  for (int side = 0; side < 2; ++side) {
    const double dir = side ? 1 : -1;
    cairo_new_path(cr);
    cairo_arc(cr, cx + dir * w * 0.3, h * 0.32, w * 0.12, 0, 2 * kPi);
    Stroke(cr, kOutline, w * 0.07);
    cairo_arc(cr, cx + dir * w * 0.3, h * 0.32, w * 0.12, 0, 2 * kPi);
    Stroke(cr, kGold, w * 0.04);
  }
  // Cup.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w * 0.32, h * 0.12);
  cairo_line_to(cr, cx + w * 0.32, h * 0.12);
  cairo_curve_to(cr, cx + w * 0.32, h * 0.48, cx + w * 0.16, h * 0.6, cx, h * 0.62);
  cairo_curve_to(cr, cx - w * 0.16, h * 0.6, cx - w * 0.32, h * 0.48, cx - w * 0.32, h * 0.12);
  cairo_close_path(cr);
  FillVertical(cr, Lighter(kGold, 0.3), Darker(kGold, 0.12), h * 0.12, h * 0.62);
  cairo_move_to(cr, cx - w * 0.32, h * 0.12);
  cairo_line_to(cr, cx + w * 0.32, h * 0.12);
  cairo_curve_to(cr, cx + w * 0.32, h * 0.48, cx + w * 0.16, h * 0.6, cx, h * 0.62);
  cairo_curve_to(cr, cx - w * 0.16, h * 0.6, cx - w * 0.32, h * 0.48, cx - w * 0.32, h * 0.12);
  cairo_close_path(cr);
  Stroke(cr, kOutline, 6);
  // Stem and base.
  RoundRect(cr, cx - w * 0.06, h * 0.6, w * 0.12, h * 0.16, 4);
  SetColor(cr, Darker(kGold, 0.1));
  cairo_fill_preserve(cr);
  Stroke(cr, kOutline, 5);
  Raised(cr, cx - w * 0.26, h * 0.74, w * 0.52, h * 0.18, 14, Rgb(196, 120, 64), 5);
  StarPath(cr, cx, h * 0.32, w * 0.12, w * 0.055, 5, 0);
  Fill(cr, kWhite, 0.9);
  cairo_new_path(cr);
  Shine(cr, cx - w * 0.17, h * 0.24, w * 0.05, h * 0.1, 0.7);
}

// One guide cell: a cell with its number and a ring filled to `fraction`, or the done mark.
void GuideCell(cairo_t* cr, double x, double y, double s, double fraction, bool done, bool future, bool selected) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s / 128.0, s / 128.0);
  DayCell(cr, 128, 128);
  if (done) {
    cairo_translate(cr, 8, 8);
    cairo_scale(cr, 112.0 / 128.0, 112.0 / 128.0);
    DoneMark(cr, 128);
  } else {
    if (selected) SelectDisc(cr, 128);
    if (fraction > 0) {
      cairo_new_path(cr);
      cairo_arc(cr, 64, 64, 50, -kPi / 2, -kPi / 2 + 2 * kPi * fraction);
      Stroke(cr, kRingGreen, 12);
    }
    // A dot for the day number: white on the selection, grey for a later day.
    Ellipse(cr, 64, 64, 14, 14);
    Fill(cr, selected ? kWhite : (future ? kFuture : kOutline));
  }
  cairo_restore(cr);
}

void GuidePanel(cairo_t* cr, int w, int h) {
  RoundRect(cr, 6, 6, w - 12, h - 12, 36);
  FillVertical(cr, Rgb(255, 250, 236), Rgb(250, 232, 200), 6, h - 6);
  RoundRect(cr, 6, 6, w - 12, h - 12, 36);
  Stroke(cr, Rgb(222, 180, 128), 6);
}

// Page one: a day is three stages; the ring fills with each, the medal marks the day done.
void GuideStages(cairo_t* cr, int w, int h) {
  GuidePanel(cr, w, h);
  const double s = 150, gap = (w - 3 * s) / 4.0, y = h * 0.22;
  for (int i = 0; i < 3; ++i) {
    const double x = gap + i * (s + gap);
    GuideCell(cr, x, y, s, (i + 1) / 3.0, i == 2, false, false);
    // Three small stage dots under each cell, filled up to its stage.
    for (int k = 0; k < 3; ++k) {
      Ellipse(cr, x + s / 2 + (k - 1) * 34, y + s + 44, 12, 12);
      SetColor(cr, k <= i ? kRingGreen : kTrack);
      cairo_fill_preserve(cr);
      Stroke(cr, kOutline, 3);
    }
    if (i < 2) {
      // An arrow to the next cell.
      const double ax = x + s + gap * 0.2, ay = y + s / 2;
      cairo_move_to(cr, ax, ay - 16);
      cairo_line_to(cr, ax + gap * 0.6, ay);
      cairo_line_to(cr, ax, ay + 16);
      cairo_close_path(cr);
      Fill(cr, kSelect);
    }
  }
}

// Page two: earlier days stay playable, today is selected, later days wait.
void GuideDays(cairo_t* cr, int w, int h) {
  GuidePanel(cr, w, h);
  const double s = 130, gap = (w - 4 * s) / 5.0, y = h * 0.26;
  for (int i = 0; i < 4; ++i) {
    const double x = gap + i * (s + gap);
    GuideCell(cr, x, y, s, i == 0 ? 2 / 3.0 : 0, false, i == 3, i == 2);
  }
  // A lock on the later day, a hand on today's.
  const double lx = gap + 3 * (s + gap) + s * 0.62, ly = y + s * 0.62;
  cairo_save(cr);
  cairo_translate(cr, lx, ly);
  cairo_scale(cr, 0.42, 0.42);
  Lock(cr, 120, 144);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, gap + 2 * (s + gap) + s * 0.45, y + s * 0.55);
  cairo_scale(cr, 0.7, 0.7);
  Hand(cr, 180, 200);
  cairo_restore(cr);
}

void Dot(cairo_t* cr, int w, Color color) {
  const double c = w / 2.0;
  Ellipse(cr, c, c, c - 4, c - 4);
  SetColor(cr, color);
  cairo_fill_preserve(cr);
  Stroke(cr, kOutline, 4);
}

}  // namespace

void AddDailyArt(UiArtList& list) {
  list.plain("bg_daily", 1080, 1920, [](cairo_t* cr, int w, int h) {
    Background(cr, w, h, Rgb(255, 200, 120), Rgb(255, 238, 206), Rgb(255, 255, 255), 1);
  });
  list.plain("daily_cell", 128, 128, DayCell);
  list.plain("daily_ring", 128, 128, [](cairo_t* cr, int w, int) { ProgressRing(cr, w); });
  list.plain("daily_select", 128, 128, [](cairo_t* cr, int w, int) { SelectDisc(cr, w); });
  list.plain("daily_done", 128, 128, [](cairo_t* cr, int w, int) { DoneMark(cr, w); });
  list.plain("daily_arrow", 104, 104, [](cairo_t* cr, int w, int) { Arrow(cr, w); });
  list.plain("daily_trophy", 260, 260, Trophy);
  list.plain("daily_bar", 640, 56, [](cairo_t* cr, int w, int h) { Bar(cr, w, h, true); });
  list.plain("daily_guide_1", 760, 420, GuideStages);
  list.plain("daily_guide_2", 760, 420, GuideDays);
  list.plain("daily_dot", 48, 48, [](cairo_t* cr, int w, int) { Dot(cr, w, kGold); });
  list.plain("daily_dot_off", 48, 48, [](cairo_t* cr, int w, int) { Dot(cr, w, Rgb(214, 204, 190)); });
}

}  // namespace levelgen::art
