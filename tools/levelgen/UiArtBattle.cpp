// The battle screens' pictures: the dusky red backdrop, the page tabs, the rows of the
// lists with a round portrait, the fight's two zones (a cool losing bar and a hot winning
// bar), the sweeping cursor, crossed swords for the fight buttons and the entry button, and
// the glows of the win and failure dialogs.

#include <cmath>
#include <numbers>

#include "levelgen/UiArtPaint.h"

namespace levelgen::art {

namespace {

const Color kBattleRed = Rgb(214, 58, 52);
const Color kDusk = Rgb(92, 30, 58);
const Color kSteel = Rgb(198, 214, 232);
const Color kCool = Rgb(88, 136, 206);
const Color kHot = Rgb(255, 122, 40);

// One sword along the diagonal from (x0, y0) to (x1, y1): a steel blade, a gold guard and a
// brown grip.
void Sword(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double len = std::hypot(dx, dy);
  const double ux = dx / len, uy = dy / len;
  const double nx = -uy, ny = ux;
  const double bladeEnd = 0.72;
  // Blade: a long tapered shape ending in a point.
  const double bx = x0 + ux * len * bladeEnd, by = y0 + uy * len * bladeEnd;
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, bx + nx * width / 2, by + ny * width / 2);
  cairo_line_to(cr, bx - nx * width / 2, by - ny * width / 2);
  cairo_close_path(cr);
  Fill(cr, kSteel);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, bx + nx * width / 2, by + ny * width / 2);
  cairo_line_to(cr, bx - nx * width / 2, by - ny * width / 2);
  cairo_close_path(cr);
  Stroke(cr, kOutline, 4);
  // Guard across the blade's end.
  cairo_move_to(cr, bx + nx * width * 1.3, by + ny * width * 1.3);
  cairo_line_to(cr, bx - nx * width * 1.3, by - ny * width * 1.3);
  Stroke(cr, kOutline, width * 0.75);
  cairo_move_to(cr, bx + nx * width * 1.2, by + ny * width * 1.2);
  cairo_line_to(cr, bx - nx * width * 1.2, by - ny * width * 1.2);
  Stroke(cr, kGold, width * 0.45);
  // Grip and pommel.
  cairo_move_to(cr, bx, by);
  cairo_line_to(cr, x1, y1);
  Stroke(cr, kOutline, width * 0.7);
  cairo_move_to(cr, bx, by);
  cairo_line_to(cr, x1, y1);
  Stroke(cr, Rgb(140, 82, 40), width * 0.4);
  Ellipse(cr, x1, y1, width * 0.45, width * 0.45);
  Fill(cr, kGold);
  Ellipse(cr, x1, y1, width * 0.45, width * 0.45);
  Stroke(cr, kOutline, 3);
}

void Swords(cairo_t* cr, int w, int h) {
  const double m = w * 0.12;
  Sword(cr, m, m, w - m, h - m, w * 0.14);
  Sword(cr, w - m, m, m, h - m, w * 0.14);
}

// The round entry button: a red coin with crossed swords.
void EntryButton(cairo_t* cr, int w, int h) {
  RoundRaised(cr, w / 2.0, h / 2.0, w / 2.0 - 6, kBattleRed);
  cairo_save(cr);
  cairo_translate(cr, w * 0.2, h * 0.18);
  cairo_scale(cr, 0.6, 0.6);
  Swords(cr, w, h);
  cairo_restore(cr);
}

// A portrait: a round face on a coloured disc.
void Avatar(cairo_t* cr, int w, int) {
  const double r = w / 2.0 - 4;
  Ellipse(cr, w / 2.0, w / 2.0, r, r);
  Fill(cr, Rgb(255, 214, 170));
  cairo_save(cr);
  Ellipse(cr, w / 2.0, w / 2.0, r, r);
  cairo_clip(cr);
  Ellipse(cr, w / 2.0, w * 0.42, r * 0.38, r * 0.4);
  Fill(cr, Rgb(170, 112, 78));
  Ellipse(cr, w / 2.0, w * 1.02, r * 0.72, r * 0.6);
  Fill(cr, Rgb(170, 112, 78));
  cairo_restore(cr);
  Ellipse(cr, w / 2.0, w / 2.0, r, r);
  Stroke(cr, kOutline, 6);
}

// A row of a list: a cream card with a warm edge.
void Row(cairo_t* cr, int w, int h) {
  Raised(cr, 4, 4, w - 8, h - 8, 28, Rgb(255, 243, 222), 5);
}

// A page tab, bright when chosen: the shared button shape.
void Tab(cairo_t* cr, int w, int h, bool on) { Button(cr, w, h, on ? Rgb(255, 196, 60) : Rgb(150, 92, 110)); }

// A zone of the fight: a bar with a gloss along its top, cool for losing, hot for winning.
// The gloss's rounded ends sit inside the side borders, so the bar stretches cleanly.
void Zone(cairo_t* cr, int w, int h, Color base) {
  RoundRect(cr, 4, 4, w - 8, h - 8, 20);
  FillVertical(cr, Lighter(base, 0.25), Darker(base, 0.2), 4, h - 4);
  RoundRect(cr, 18, 12, w - 36, h * 0.3, 10);
  Fill(cr, kWhite, 0.35);
  cairo_move_to(cr, 24, h * 0.72);
  cairo_line_to(cr, w - 24, h * 0.72);
  Stroke(cr, Darker(base, 0.35), 4, 0.5);
  RoundRect(cr, 4, 4, w - 8, h - 8, 20);
  Stroke(cr, kOutline, 6);
}

// The cursor: a gold needle with a downward point and a round head.
void Cursor(cairo_t* cr, int w, int h) {
  cairo_move_to(cr, w / 2.0, h - 4);
  cairo_line_to(cr, w * 0.2, h * 0.34);
  cairo_line_to(cr, w * 0.8, h * 0.34);
  cairo_close_path(cr);
  Fill(cr, kGold);
  cairo_move_to(cr, w / 2.0, h - 4);
  cairo_line_to(cr, w * 0.2, h * 0.34);
  cairo_line_to(cr, w * 0.8, h * 0.34);
  cairo_close_path(cr);
  Stroke(cr, kOutline, 5);
  Ellipse(cr, w / 2.0, h * 0.24, w * 0.3, w * 0.3);
  Fill(cr, kRed);
  Ellipse(cr, w / 2.0, h * 0.24, w * 0.3, w * 0.3);
  Stroke(cr, kOutline, 5);
  Ellipse(cr, w * 0.42, h * 0.2, w * 0.09, w * 0.06);
  Fill(cr, kWhite, 0.7);
}

// A burst for the win dialog: pale gold rays from the centre round a soft golden disc.
void Glow(cairo_t* cr, int w, int h, Color c, int rays) {
  const double cx = w / 2.0, cy = h / 2.0, outer = w / 2.0 - 4;
  for (int k = 0; k < rays; ++k) {
    const double a = 2 * std::numbers::pi * k / rays;
    const double spread = std::numbers::pi / rays * 0.55;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(a - spread) * outer, cy + std::sin(a - spread) * outer);
    cairo_line_to(cr, cx + std::cos(a + spread) * outer, cy + std::sin(a + spread) * outer);
    cairo_close_path(cr);
  }
  cairo_pattern_t* rayFill = cairo_pattern_create_radial(cx, cy, 0, cx, cy, outer);
  AddStop(rayFill, 0, Lighter(c, 0.2));
  AddStop(rayFill, 0.75, Lighter(c, 0.55));
  AddStop(rayFill, 1, Lighter(c, 0.8), 0.0);
  cairo_set_source(cr, rayFill);
  cairo_fill(cr);
  cairo_pattern_destroy(rayFill);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, outer * 0.45);
  AddStop(p, 0, kWhite, 0.95);
  AddStop(p, 1, c, 0);
  cairo_set_source(cr, p);
  Ellipse(cr, cx, cy, outer * 0.45, outer * 0.45);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  (void)h;
}

// A storm cloud for the failure dialog.
void Cloud(cairo_t* cr, int w, int h) {
  const double blobs[][3] = {{0.3, 0.55, 0.2}, {0.52, 0.42, 0.26}, {0.74, 0.56, 0.18}, {0.5, 0.62, 0.22}};
  for (const auto& b : blobs) Ellipse(cr, w * b[0], h * b[1], w * b[2], w * b[2]);
  Fill(cr, Rgb(150, 160, 182));
  for (const auto& b : blobs) Ellipse(cr, w * b[0], h * b[1] - w * 0.03, w * b[2] * 0.8, w * b[2] * 0.7);
  Fill(cr, Rgb(188, 196, 214));
  // A small bolt below.
  cairo_move_to(cr, w * 0.5, h * 0.72);
  cairo_line_to(cr, w * 0.42, h * 0.88);
  cairo_line_to(cr, w * 0.5, h * 0.86);
  cairo_line_to(cr, w * 0.46, h * 0.98);
  cairo_line_to(cr, w * 0.6, h * 0.8);
  cairo_line_to(cr, w * 0.52, h * 0.82);
  cairo_close_path(cr);
  Fill(cr, kGold);
}

}  // namespace

void AddBattleArt(UiArtList& list) {
  list.plain("bg_battle", 1080, 1920, [](cairo_t* cr, int w, int h) {
    Background(cr, w, h, kDusk, Rgb(214, 92, 84), Rgb(255, 180, 120), 1);
  });
  list.plain("battle_swords", 160, 160, Swords);
  list.plain("battle_entry", 180, 180, EntryButton);
  list.plain("battle_avatar", 120, 120, Avatar);
  list.plain("battle_cursor", 90, 150, Cursor);
  list.plain("battle_glow_win", 720, 720, [](cairo_t* cr, int w, int h) { Glow(cr, w, h, kGold, 16); });
  list.plain("battle_cloud", 360, 300, Cloud);
  list.sliced("battle_row", 256, 160, 48, 48, 48, 48, Row);
  list.sliced("battle_tab_on", 320, 128, 60, 48, 60, 52, [](cairo_t* cr, int w, int h) { Tab(cr, w, h, true); });
  list.sliced("battle_tab_off", 320, 128, 60, 48, 60, 52, [](cairo_t* cr, int w, int h) { Tab(cr, w, h, false); });
  list.sliced("battle_zone_lose", 240, 96, 36, 0, 36, 0, [](cairo_t* cr, int w, int h) { Zone(cr, w, h, kCool); });
  list.sliced("battle_zone_win", 240, 96, 36, 0, 36, 0, [](cairo_t* cr, int w, int h) { Zone(cr, w, h, kHot); });
}

}  // namespace levelgen::art
