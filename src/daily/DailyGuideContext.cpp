/*
 * Binds a context without data to the DailyGuideView screen type.
 */
#include "daily/DailyGuideContext.h"

DailyGuideContext::DailyGuideContext() : BaseContext(UIType::DailyGuideView) {}
