#pragma once
// Ready-made colour choices for props: bright toys and flowers, greens, wood, metal.

#include "levelgen/Rng.h"
#include "levelgen/Scene.h"

namespace levelgen {

Color BrightColor(Rng& rng);
Look BrightLook(Rng& rng);   // a bright main colour with a contrasting accent
Look GreenLook(Rng& rng);    // foliage
Look WoodLook(Rng& rng);     // browns
Look PastelLook(Rng& rng);   // soft walls and fabrics
Look WhiteLook(Rng& rng);    // clouds, porcelain
Look MetalLook(Rng& rng);    // greys with a bright accent

}  // namespace levelgen
