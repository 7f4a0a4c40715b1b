/*
 * Keeps no state of its own: callers pass in the balance, the configuration and the random engine
 * or draw. ChanceOf supplies the odds that CheckChance compares with the draw.
 */
#include "cash/RedPacketRules.h"

namespace redpacket {

int DrawTriggerIndex(int spotCount, std::mt19937& random) {
  // A range of 1 .. spotCount - 1 with the upper end left out.
  const int upper = spotCount - 2;
  // Five differences give 1 to 3. With two or fewer the range would be inverted, which the
  // distribution does not allow.
  if (upper <= 1) return 1;
  return std::uniform_int_distribution<int>(1, upper)(random);
}

bool IsTriggerSpot(int triggerIndex, int foundMinusOne, int spotCount) {
  return triggerIndex >= 0 && foundMinusOne >= triggerIndex && foundMinusOne < spotCount;
}

bool OffersOnComplete(int levelId, bool isTimeout, int levelLimitFinishLevelRed) {
  return !isTimeout && levelId >= levelLimitFinishLevelRed;
}

double ChanceOf(int totalCash, const TavikConfig& config) {
  // A total of 250 becomes 2.5; dividing by 100.0 keeps the fraction for the step comparisons.
  const double cash = totalCash / 100.0;
  if (cash < config.ControlStep1Lv) return 1.0;
  if (cash < config.ControlStep2Lv) return config.ControlStep1Value;
  if (cash < config.ControlStep3Lv) return config.ControlStep2Value;
  return config.ControlStep3Value;
}

bool CheckChance(bool isNew, int totalCash, const TavikConfig& config, float r) {
  if (!isNew) return true;
  if (totalCash / 100.0 < config.ControlStep1Lv) return true;
  return ChanceOf(totalCash, config) >= static_cast<double>(r);
}

}  // namespace redpacket
