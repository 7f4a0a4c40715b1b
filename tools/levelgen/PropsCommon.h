#pragma once
// Props that several themes share: clouds, trees, birds, cats, balloons, potted plants and
// butterflies.

#include "levelgen/Scene.h"

namespace levelgen {

const PropKind& CloudProp();
const PropKind& NightCloudProp();
const PropKind& TreeProp();
const PropKind& BirdProp();
const PropKind& CatProp();
const PropKind& BalloonProp();
const PropKind& PlantPotProp();
const PropKind& ButterflyProp();

}  // namespace levelgen
