#pragma once
// Registers the daily screens' component types for templates: "DailyView",
// "DailyChallengeItem", "DailyCompleteView" and "DailyGuideView".

void RegisterDailyScreens();
