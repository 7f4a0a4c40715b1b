#pragma once
// The model of one picture: a themed backdrop and a list of props (recognisable objects)
// drawn in order on top of it. A level's two pictures are two scenes that differ only in
// a few props; drawing a scene is a pure function of it.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "levelgen/Paint.h"
#include "levelgen/Rng.h"

namespace levelgen {

inline constexpr int kPictureWidth = 1040;
inline constexpr int kPictureHeight = 780;

// The colours of one prop. `main` is the colour a recolouring changes.
struct Look {
  Color main;
  Color accent;
  Color extra;
  int variant = 0;
};

// A kind of object. It draws itself in its box: x from -width/2 to width/2, y from -50 to
// 50 (local units, y down), and never outside it.
struct PropKind {
  std::string name;
  double width = 100;
  bool mirrorable = false;  // the drawing is visibly not symmetric left to right
  bool recolourable = true;
  void (*draw)(cairo_t* cr, const Look& look, double width) = nullptr;
  Look (*randomLook)(Rng& rng) = nullptr;
  double scale = 1.0;  // size relative to the other props of a zone
};

// A region of a theme's picture where props of some kinds stand (or float).
struct Zone {
  struct Choice {
    const PropKind* kind;
    double weight;
  };
  std::vector<Choice> kinds;
  double xMin = 0, xMax = kPictureWidth;
  double yTop = 0, yBottom = kPictureHeight;  // where a prop's base line (grounded) or centre lies
  double sizeTop = 80, sizeBottom = 80;       // prop height at yTop and at yBottom (depth)
  int countMin = 0, countMax = 0;
  bool grounded = true;
  double maxOverlap = 0.25;  // fraction of the smaller box another prop may cover
  // Above 0: props stand on a grid (columns snapX apart from xMin, rows snapY apart from
  // yTop), as windows on a facade.
  double snapX = 0, snapY = 0;
};

struct Theme {
  std::string name;
  void (*backdrop)(cairo_t* cr, std::uint64_t seed) = nullptr;
  std::vector<Zone> zones;
};

struct Prop {
  const PropKind* kind = nullptr;
  double x = 0, y = 0;  // centre of the box in picture units
  double size = 80;     // height of the box in picture units
  bool mirrored = false;
  Look look;
  int zone = 0;
};

struct Scene {
  const Theme* theme = nullptr;
  std::uint64_t backdropSeed = 0;
  std::vector<Prop> props;  // in drawing order
};

// A rectangle of whole pixels, x0/y0 included, x1/y1 excluded.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool Intersects(const PixelBox& o, int gap = 0) const {
    return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
  }
  PixelBox Union(const PixelBox& o) const;
  PixelBox Clamped() const;  // inside the picture
};

// The pixels a prop can touch (its box, rounded outwards, with a pixel of anti-aliasing).
PixelBox PropPixels(const Prop& prop);

// Fills the theme's zones with props.
Scene Compose(const Theme& theme, Rng& rng);
// Puts a prop into the scene in depth order within its zone; returns its index.
std::size_t InsertInDepthOrder(Scene& scene, const Prop& prop);

// Draws the scene onto `cr`, whose origin is the picture's top left corner shifted by
// (-originX, -originY) so that a region of the picture can be drawn on its own.
void Render(const Scene& scene, cairo_t* cr, int originX = 0, int originY = 0);

// The base line (bottom of the box) of a grounded prop, or its centre for a floating one.
double ZoneY(const Prop& prop, const Zone& zone);
double SizeAt(const Zone& zone, double y, Rng* rng);

}  // namespace levelgen
