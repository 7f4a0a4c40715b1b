#pragma once
// How a change of colour looks to a player with red-green colour blindness. The drawn pixels
// of both pictures are passed through a standard simulation of protanopia and of
// deuteranopia (the full-severity matrices of Machado, Oliveira and Fernandes, 2009, applied
// in linear RGB), and the change is measured as the CIELAB distance of the simulated
// colours. A difference is fair to such a player when, under each simulation, enough of its
// pixels change by a distance anyone sees at a glance.

#include <cstdint>

#include "levelgen/Picture.h"
#include "levelgen/Scene.h"

namespace levelgen {

enum class ColourVision { Normal, Protanopia, Deuteranopia };

// The colour a player of that vision sees for an sRGB pixel (0x00RRGGBB).
std::uint32_t SimulateVision(std::uint32_t rgb, ColourVision vision);

// CIE76 distance between two sRGB pixels in CIELAB (D65).
double LabDistance(std::uint32_t a, std::uint32_t b);

// A CIELAB distance that stands out at a glance (about ten times a just noticeable one).
inline constexpr double kGlanceLabDistance = 20.0;

// How many pixels of two drawings of the same region change by at least kGlanceLabDistance
// as a player of `vision` sees them; counting stops at `stopAt`.
int ClearlyChangedPixels(const Picture& a, const Picture& b, ColourVision vision, int stopAt = 1 << 30);

// Whether a change shows under both red-green simulations with at least `minPixels` clearly
// changed pixels each.
bool VisibleToColourBlind(const Picture& a, const Picture& b, int minPixels);

}  // namespace levelgen
