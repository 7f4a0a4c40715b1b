#include "levelgen/UiArtPaint.h"

namespace levelgen::art {

void AddWidgetsArt(UiArtList&) {}

}  // namespace levelgen::art
