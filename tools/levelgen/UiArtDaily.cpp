#include "levelgen/UiArtPaint.h"

namespace levelgen::art {

void AddDailyArt(UiArtList&) {}

}  // namespace levelgen::art
