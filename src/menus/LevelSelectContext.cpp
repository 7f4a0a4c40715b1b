/*
 * Names LevelSelectView as the screen type for the base context.
 */
#include "menus/LevelSelectContext.h"

LevelSelectContext::LevelSelectContext() : BaseContext(UIType::LevelSelectView) {}
