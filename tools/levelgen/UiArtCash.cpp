#include "levelgen/UiArtPaint.h"

namespace levelgen::art {

void AddCashArt(UiArtList&) {}

}  // namespace levelgen::art
