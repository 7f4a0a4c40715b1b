/*
 * Fixes the UI type to WorldSelectView and keeps the world id.
 */
#include "menus/WorldSelectContext.h"

WorldSelectContext::WorldSelectContext(std::int32_t newAchSectionId_)
    : BaseContext(UIType::WorldSelectView), newAchSectionId(newAchSectionId_) {}
