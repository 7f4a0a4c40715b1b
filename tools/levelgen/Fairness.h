#pragma once
// The rules that keep a generated difference fair to the eye, not just measurable, and the
// count of candidates each rule turned away (the pipeline reports them):
//
// - colour-blind: a change must show under the protanopia and the deuteranopia simulations
//   (ColourVision.h), so a red-green colour blind player can find it;
// - symmetric mirror: an object is mirrored only when its two sides clearly differ (a car
//   whose mirror image differs only by its lights is not);
// - overlap: an added, moved or resized object never stands through another;
// - edge: no changed object lies across the picture's edge;
// - too small: every change covers at least the floor a player sees on a phone.

#include <cstddef>

#include <nlohmann/json.hpp>

#include "levelgen/Scene.h"

namespace levelgen {

struct RuleCounts {
  int colourBlind = 0;
  int symmetricMirror = 0;
  int overlap = 0;
  int edge = 0;
  int tooSmall = 0;

  RuleCounts& operator+=(const RuleCounts& o);
  int Total() const { return colourBlind + symmetricMirror + overlap + edge + tooSmall; }
  nlohmann::ordered_json ToJson() const;
};

// The smallest change: its changed pixels span at least kMinVisibleSide in both directions
// (about 3 mm of a 6-inch phone showing the 1040-unit picture across its width), and at
// least kMinVisiblePixels of them change at a glance.
inline constexpr int kMinVisibleSide = 48;
inline constexpr int kMinVisiblePixels = 1000;
// A mirror shows when at least this share of the object's box changes at a glance.
inline constexpr double kMinMirrorShare = 0.2;
// Two boxes touching by at most this share of the smaller one do not stand through each
// other (their drawings keep clear of their boxes' edges).
inline constexpr double kMaxTouchShare = 0.04;
// Kept free between a changed object and the picture's edge, in picture units.
inline constexpr double kEdgeMargin = 2;

// Whether the object's box reaches past the picture's edge (less than kEdgeMargin inside).
bool CrossesEdge(const Prop& prop);
// Whether the object's box overlaps another object of the scene (any but `self`) by more
// than kMaxTouchShare of the smaller box.
bool ThroughAnother(const Prop& prop, const Scene& scene, std::size_t self);

// The overlap and edge rules checked on a finished pair, independently of how it was made:
// every object that one scene has and the other lacks is a changed object; each across the
// edge counts as an edge fault, each of the second scene at a new place or size standing
// through another counts as an overlap fault.
RuleCounts AuditChangedProps(const Scene& first, const Scene& second);

}  // namespace levelgen
