// The red packet screens' pictures: the big packet to open with its gold seal, the opened
// packet's card, the wallet's red panel, gold buttons, the glow behind a waiting packet, the
// withdrawal form's input boxes, the history rows and the notice ticker's bar.

#include <cmath>
#include <numbers>

#include "levelgen/UiArtPaint.h"

namespace levelgen::art {

namespace {

const Color kPacketRed = Rgb(226, 50, 48);
const Color kDeepRed = Rgb(176, 28, 34);
const Color kPaleGold = Rgb(255, 226, 150);

// Soft rays from the centre, for the glow behind a packet.
void Rays(cairo_t* cr, double cx, double cy, double inner, double outer, int count, Color c, double alpha) {
  for (int k = 0; k < count; ++k) {
    const double a = 2 * std::numbers::pi * k / count;
    const double spread = std::numbers::pi / count * 0.55;
    cairo_move_to(cr, cx + std::cos(a - spread) * inner, cy + std::sin(a - spread) * inner);
    cairo_line_to(cr, cx + std::cos(a) * outer, cy + std::sin(a) * outer);
    cairo_line_to(cr, cx + std::cos(a + spread) * inner, cy + std::sin(a + spread) * inner);
    cairo_close_path(cr);
  }
  SetColor(cr, c, alpha);
  cairo_fill(cr);
}

// The big packet: a tall red envelope with a curved flap and a thin gold rim.
void BigPacket(cairo_t* cr, int w, int h) {
  RoundRect(cr, 8, 8, w - 16, h - 16, 48);
  FillVertical(cr, Lighter(kPacketRed, 0.12), Darker(kPacketRed, 0.12), 8, h - 8);
  RoundRect(cr, 8, 8, w - 16, h - 16, 48);
  Stroke(cr, Darker(kPacketRed, 0.5), 8);
  RoundRect(cr, 30, 30, w - 60, h - 60, 34);
  Stroke(cr, kPaleGold, 4, 0.7);
  // The flap: a lighter cap with a bowed lower edge and a shadow under it.
  const double flapY = h * 0.36;
  cairo_move_to(cr, 12, 56);
  cairo_line_to(cr, 12, flapY);
  cairo_curve_to(cr, w * 0.3, flapY + h * 0.12, w * 0.7, flapY + h * 0.12, w - 12, flapY);
  cairo_line_to(cr, w - 12, 56);
  cairo_close_path(cr);
  Fill(cr, Lighter(kPacketRed, 0.2));
  cairo_move_to(cr, 12, flapY + 10);
  cairo_curve_to(cr, w * 0.3, flapY + h * 0.12 + 10, w * 0.7, flapY + h * 0.12 + 10, w - 12, flapY + 10);
  Stroke(cr, kDeepRed, 10, 0.45);
  cairo_move_to(cr, 12, flapY);
  cairo_curve_to(cr, w * 0.3, flapY + h * 0.12, w * 0.7, flapY + h * 0.12, w - 12, flapY);
  Stroke(cr, Darker(kPacketRed, 0.4), 5);
  // Gold coins scattered on the lower half.
  const double coins[][3] = {{0.2, 0.72, 0.05}, {0.82, 0.66, 0.04}, {0.74, 0.86, 0.05}, {0.28, 0.9, 0.035}};
  for (const auto& c : coins) {
    Ellipse(cr, w * c[0], h * c[1], w * c[2], w * c[2]);
    Fill(cr, kGold, 0.55);
  }
}

// The round seal that opens the packet.
void Seal(cairo_t* cr, int w, int) {
  const double r = w / 2.0 - 10;
  Rays(cr, w / 2.0, w / 2.0, r * 0.7, r + 8, 16, kPaleGold, 0.35);
  RoundRaised(cr, w / 2.0, w / 2.0, r * 0.86, kGold);
  Ellipse(cr, w / 2.0, w / 2.0, r * 0.62, r * 0.62);
  Stroke(cr, Darker(kGold, 0.35), 5);
}

// The opened packet: a cream card rising out of a red pocket.
void OpenedPacket(cairo_t* cr, int w, int h) {
  RoundRect(cr, 60, 20, w - 120, h * 0.62, 30);
  FillVertical(cr, kWhite, kCream, 20, 20 + h * 0.62);
  RoundRect(cr, 60, 20, w - 120, h * 0.62, 30);
  Stroke(cr, kOutline, 5, 0.5);
  const double pocketY = h * 0.42;
  cairo_move_to(cr, 10, pocketY);
  cairo_curve_to(cr, w * 0.3, pocketY + h * 0.14, w * 0.7, pocketY + h * 0.14, w - 10, pocketY);
  cairo_line_to(cr, w - 10, h - 40);
  cairo_curve_to(cr, w - 10, h - 10, w - 40, h - 10, w - 40, h - 10);
  cairo_line_to(cr, 40, h - 10);
  cairo_curve_to(cr, 10, h - 10, 10, h - 40, 10, h - 40);
  cairo_close_path(cr);
  FillVertical(cr, Lighter(kPacketRed, 0.1), Darker(kPacketRed, 0.15), pocketY, h - 10);
  cairo_move_to(cr, 10, pocketY);
  cairo_curve_to(cr, w * 0.3, pocketY + h * 0.14, w * 0.7, pocketY + h * 0.14, w - 10, pocketY);
  Stroke(cr, Darker(kPacketRed, 0.45), 6);
}

// A red panel with a gold rim, for the wallet, the review notice and the form.
void RedPanel(cairo_t* cr, int w, int h) {
  RoundRect(cr, 4, 4, w - 8, h - 8, 44);
  FillVertical(cr, Lighter(kPacketRed, 0.08), Darker(kPacketRed, 0.1), 4, h - 4);
  RoundRect(cr, 4, 4, w - 8, h - 8, 44);
  Stroke(cr, Darker(kPacketRed, 0.5), 8);
  RoundRect(cr, 22, 22, w - 44, h - 44, 30);
  Stroke(cr, kPaleGold, 4, 0.75);
}

// The light area inside a red panel.
void RedInner(cairo_t* cr, int w, int h) {
  RoundRect(cr, 3, 3, w - 6, h - 6, 26);
  FillVertical(cr, Rgb(255, 244, 222), Rgb(255, 232, 198), 3, h - 3);
  RoundRect(cr, 3, 3, w - 6, h - 6, 26);
  Stroke(cr, Rgb(226, 150, 90), 4);
}

// An input box: white, a thin inner shadow along the top.
void InputBox(cairo_t* cr, int w, int h) {
  RoundRect(cr, 3, 3, w - 6, h - 6, 20);
  Fill(cr, kWhite);
  RoundRect(cr, 8, 6, w - 16, 10, 5);
  Fill(cr, Rgb(0, 0, 0), 0.06);
  RoundRect(cr, 3, 3, w - 6, h - 6, 20);
  Stroke(cr, Rgb(214, 160, 120), 4);
}

// A history row: cream with a gold line under it.
void HistoryRow(cairo_t* cr, int w, int h) {
  RoundRect(cr, 3, 3, w - 6, h - 10, 18);
  Fill(cr, Rgb(255, 248, 234));
  RoundRect(cr, 3, 3, w - 6, h - 10, 18);
  Stroke(cr, Rgb(236, 190, 130), 3);
  RoundRect(cr, 20, h - 6, w - 40, 4, 2);
  Fill(cr, kGold, 0.8);
}

// The ticker's bar: a dark red-brown pill with a gold rim.
void NoticeBar(cairo_t* cr, int w, int h) {
  RoundRect(cr, 2, 2, w - 4, h - 4, h / 2.0 - 2);
  FillVertical(cr, Rgb(92, 34, 24), Rgb(60, 20, 14), 2, h - 2);
  RoundRect(cr, 2, 2, w - 4, h - 4, h / 2.0 - 2);
  Stroke(cr, kPaleGold, 2.5, 0.8);
}

void Speaker(cairo_t* cr, int w, int h) {
  const double cy = h / 2.0;
  cairo_move_to(cr, w * 0.12, cy - h * 0.16);
  cairo_line_to(cr, w * 0.32, cy - h * 0.16);
  cairo_line_to(cr, w * 0.56, cy - h * 0.36);
  cairo_line_to(cr, w * 0.56, cy + h * 0.36);
  cairo_line_to(cr, w * 0.32, cy + h * 0.16);
  cairo_line_to(cr, w * 0.12, cy + h * 0.16);
  cairo_close_path(cr);
  Fill(cr, kGold);
  for (int k = 1; k <= 2; ++k) {
    cairo_arc(cr, w * 0.56, cy, w * 0.16 * k, -0.8, 0.8);
    Stroke(cr, kGold, 4);
  }
}

// The glow behind a waiting packet on the button.
void Glow(cairo_t* cr, int w, int h) {
  cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, w / 2.0);
  AddStop(p, 0, kPaleGold, 1);
  AddStop(p, 0.56, kPaleGold, 1);
  AddStop(p, 0.75, kGold, 0.5);
  AddStop(p, 1, kGold, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  Rays(cr, w / 2.0, h / 2.0, w * 0.18, w * 0.5, 12, kWhite, 0.35);
}

}  // namespace

void AddCashArt(UiArtList& list) {
  list.plain("red_big", 640, 860, BigPacket);
  list.plain("red_seal", 280, 280, Seal);
  list.plain("red_opened", 640, 620, OpenedPacket);
  list.plain("red_glow", 360, 360, Glow);
  list.sliced("red_panel", 256, 256, 72, 72, 72, 72, RedPanel);
  list.sliced("red_inner", 128, 128, 36, 36, 36, 36, RedInner);
  list.sliced("button_gold", 320, 128, 60, 48, 60, 52, [](cairo_t* cr, int w, int h) { Button(cr, w, h, kGold); });
  list.sliced("red_input", 128, 96, 30, 30, 30, 30, InputBox);
  list.sliced("red_history_row", 256, 120, 40, 30, 40, 30, HistoryRow);
  list.sliced("notice_bar", 160, 72, 36, 0, 36, 0, NoticeBar);
  list.plain("notice_speaker", 72, 72, Speaker);
}

}  // namespace levelgen::art
