#include "levelgen/UiArtPaint.h"

namespace levelgen::art {

void AddBattleArt(UiArtList&) {}

}  // namespace levelgen::art
