/*
 * Random palettes for props, each with a main, accent and extra colour and a variant from 0 to 3.
 * The range of the main colour also decides whether LevelMaker's Recoloured can find a clearly
 * different one by drawing the look again.
 */
#include "levelgen/Looks.h"

#include <iterator>

namespace levelgen {

Color BrightColor(Rng& rng) {
  static const double kHues[] = {0, 12, 28, 45, 58, 95, 140, 175, 200, 220, 265, 290, 320, 340};
  // May fall below 0, which Hsv wraps: -6 becomes 354.
  const double hue = kHues[rng.Int(0, int(std::size(kHues)) - 1)] + rng.Range(-6, 6);
  return Hsv(hue, rng.Range(0.6, 0.82), rng.Range(0.88, 0.98));
}

Look BrightLook(Rng& rng) {
  Look l;
  l.main = BrightColor(rng);
  const HsvColor h = ToHsv(l.main);
  // Roughly opposite on the colour circle: main hue 200 plus 180 is 380, wrapped to 20.
  l.accent = Hsv(h.h + rng.Range(150, 210), rng.Range(0.55, 0.8), rng.Range(0.85, 0.97));
  l.extra = Hsv(rng.Range(35, 55), 0.7, 0.98);
  l.variant = rng.Int(0, 3);
  return l;
}

Look GreenLook(Rng& rng) {
  Look l;
  // Hues at most 47 degrees apart, under the 70 Recoloured asks for, so redrawing this look alone
  // never yields a recolouring.
  l.main = Hsv(rng.Range(88, 135), rng.Range(0.55, 0.75), rng.Range(0.55, 0.78));
  l.accent = BrightColor(rng);
  l.extra = Hsv(rng.Range(20, 32), 0.6, rng.Range(0.4, 0.55));
  l.variant = rng.Int(0, 3);
  return l;
}

Look WoodLook(Rng& rng) {
  Look l;
  l.main = Hsv(rng.Range(20, 34), rng.Range(0.5, 0.7), rng.Range(0.5, 0.75));
  l.accent = BrightColor(rng);
  l.extra = Hsv(rng.Range(90, 130), 0.6, 0.65);
  l.variant = rng.Int(0, 3);
  return l;
}

Look PastelLook(Rng& rng) {
  Look l;
  l.main = Hsv(rng.Range(0, 360), rng.Range(0.3, 0.45), rng.Range(0.88, 0.97));
  l.accent = BrightColor(rng);
  l.extra = Hsv(rng.Range(0, 360), 0.35, 0.95);
  l.variant = rng.Int(0, 3);
  return l;
}

Look WhiteLook(Rng& rng) {
  Look l;
  l.main = Hsv(rng.Range(190, 220), rng.Range(0.02, 0.08), rng.Range(0.96, 1.0));
  l.accent = BrightColor(rng);
  l.extra = Hsv(rng.Range(200, 220), 0.25, 0.85);
  l.variant = rng.Int(0, 3);
  return l;
}

Look MetalLook(Rng& rng) {
  Look l;
  l.main = Hsv(rng.Range(200, 230), rng.Range(0.05, 0.15), rng.Range(0.55, 0.75));
  l.accent = BrightColor(rng);
  l.extra = Hsv(rng.Range(40, 55), 0.8, 0.98);
  l.variant = rng.Int(0, 3);
  return l;
}

}  // namespace levelgen
