/*
 * Forwards balance changes and tips to one shared set of hooks; SetHooks swaps the whole set, so a
 * hook left out of the new one is empty from then on.
 */
#include "progress/ProgressReport.h"

#include <utility>

#include "util/GameUtil.h"

namespace {

ProgressReport::Hooks& Installed() {
  static ProgressReport::Hooks hooks;
  return hooks;
}

}  // namespace

void ProgressReport::SetHooks(Hooks hooks) { Installed() = std::move(hooks); }

void ProgressReport::BalanceChanged(const BalanceChange& change) {
  if (Installed().balanceChanged) Installed().balanceChanged(change);
}

void ProgressReport::ShowTip(const std::string& text, float seconds) {
  if (Installed().showTip) {
    Installed().showTip(text, seconds);
  } else {
    GameUtil::LogWarningFormat("Progress tip with nothing to show it: {0}", text);
  }
}
