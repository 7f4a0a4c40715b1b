#pragma once
// AdTool: the one facade through which the game asks for ads. So far it holds the
// interstitial call at a placement, which ends in onClose whenever no ad can be shown.

#include <functional>
#include <string>

#include "util/Singleton.h"

class AdTool : public Singleton<AdTool> {
public:
  static AdTool& inst() { return Instance(); }

  // Shows an interstitial at the placement tipPos when one is ready; the caller's flow
  // always continues in onCloseCallBack (at once when nothing is shown). onShowCallBack runs
  // when an ad appears.
  void ShowIntAd(const std::string& tipPos, std::function<void()> onCloseCallBack,
                 std::function<void()> onShowCallBack = {});
};
