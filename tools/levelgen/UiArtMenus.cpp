#include "levelgen/UiArtPaint.h"

namespace levelgen::art {

void AddMenusArt(UiArtList&) {}

}  // namespace levelgen::art
