/*
 * Adds no pictures: the list passed in comes back unchanged.
 */
#include "levelgen/UiArtPaint.h"

namespace levelgen::art {

void AddAdsArt(UiArtList&) {}

}  // namespace levelgen::art
