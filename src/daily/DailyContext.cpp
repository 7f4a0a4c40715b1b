/*
 * Binds a context without data to the DailyView screen type.
 */
#include "daily/DailyContext.h"

DailyContext::DailyContext() : BaseContext(UIType::DailyView) {}
