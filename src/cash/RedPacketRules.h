#pragma once
// The rules of when a red packet is offered, apart from the screens: which found difference
// of a level tries the in-level offer, which level completions offer one, and the chance an
// automatic offer opens by the account's balance. Amounts are hundredths of a yuan.

#include <random>

#include "analytics/TavikConfig.h"

namespace redpacket {

// The 0-based number of the found difference from which the in-level offer is tried: uniform
// in 1 .. spotCount - 2, so neither the first nor the last difference triggers it; 1 when
// spotCount is 3 or less.
int DrawTriggerIndex(int spotCount, std::mt19937& random);

// Whether the found difference (foundMinusOne = number found so far - 1) tries the in-level
// offer of a level whose trigger is triggerIndex.
bool IsTriggerSpot(int triggerIndex, int foundMinusOne, int spotCount);

// Whether completing the level offers a red packet.
bool OffersOnComplete(int levelId, bool isTimeout, int levelLimitFinishLevelRed);

// The chance an automatic offer opens with that balance (1 below the first step).
double ChanceOf(int totalCash, const TavikConfig& config);

// An offer the player asked for always opens; an automatic one below the first step too;
// otherwise it opens when the chance of the balance is at least r (a draw in [0, 1]).
bool CheckChance(bool isNew, int totalCash, const TavikConfig& config, float r);

}  // namespace redpacket
