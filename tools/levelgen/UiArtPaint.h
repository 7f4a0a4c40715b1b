#pragma once
// The drawing kit of the interface art (UiArt.h): the shared palette and painters, and the
// list each family of screens adds its own pictures to. Every family keeps its pictures in a
// file of its own (UiArtMenus.cpp, UiArtDaily.cpp, ...), drawn with these painters so that
// every screen shares one look: warm outlines, a darker lip under raised shapes, a gloss.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "levelgen/Paint.h"
#include "levelgen/UiArt.h"

namespace levelgen::art {

extern const Color kCream;    // panels
extern const Color kOutline;  // every outline
extern const Color kGold;
extern const Color kRed;
extern const Color kWhite;

// Draws one picture at (0, 0) .. (w, h).
using Painter = std::function<void(cairo_t*, int w, int h)>;

struct Entry {
  UiSprite sprite;
  Painter paint;
};

class UiArtList {
public:
  // A 9-slice picture with its borders (left, top, right, bottom) in pixels.
  void sliced(std::string name, int w, int h, int l, int t, int r, int b, Painter p);
  void plain(std::string name, int w, int h, Painter p);
  std::vector<Entry> entries;
};

// Path helpers: stroke or fill the current path (kept for the next call).
void Stroke(cairo_t* cr, Color c, double width, double alpha = 1.0);
void Fill(cairo_t* cr, Color c, double alpha = 1.0);
// A rounded rectangle with outline, lip and gloss; a round button of the same style.
void Raised(cairo_t* cr, double x, double y, double w, double h, double r, Color base, double outline);
void RoundRaised(cairo_t* cr, double cx, double cy, double radius, Color base);
void Panel(cairo_t* cr, int w, int h);
void InnerPanel(cairo_t* cr, int w, int h);
void Ribbon(cairo_t* cr, int w, int h);
void Button(cairo_t* cr, int w, int h, Color base);
void Close(cairo_t* cr, int w, int h);
void Back(cairo_t* cr, int w, int h);
void Pause(cairo_t* cr, int w, int h);
void Ring(cairo_t* cr, int w, Color color);
void Hand(cairo_t* cr, int w, int h);
void Star(cairo_t* cr, int w, bool filled);
void Lock(cairo_t* cr, int w, int h);
void Coin(cairo_t* cr, int w);
void Heart(cairo_t* cr, int w, int h);
void Bulb(cairo_t* cr, int w, int h);
void RedPacket(cairo_t* cr, int w, int h);
void Video(cairo_t* cr, int w, int h);
void Bar(cairo_t* cr, int w, int h, bool fill);
// A full-screen backdrop: a vertical gradient with soft shapes of the kind 0 (hills) or 1.
void Background(cairo_t* cr, int w, int h, Color top, Color bottom, Color shapes, int kind);

// Each family's pictures, in the order they are listed.
void AddMenusArt(UiArtList& list);   // home, world map, level grid
void AddWidgetsArt(UiArtList& list); // currency bar, fly-to-counter, shared widgets
void AddDailyArt(UiArtList& list);   // daily calendar and results
void AddCashArt(UiArtList& list);    // red packet screens
void AddBattleArt(UiArtList& list);  // battle screens
void AddAdsArt(UiArtList& list);     // simulated ad placeholders and ad areas

}  // namespace levelgen::art
