/*
 * Ties the stage's title to the DailyCompleteView screen type.
 */
#include "daily/DailyCompleteContext.h"

#include <utility>

DailyCompleteContext::DailyCompleteContext(std::string stageTitle)
    : BaseContext(UIType::DailyCompleteView), title(std::move(stageTitle)) {}
