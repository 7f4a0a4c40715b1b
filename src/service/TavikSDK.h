#pragma once
// TavikSDK: the game's entry to the maker's service (login and the cash account).
//
// This build has no service transport. Init records that it ran but the
// service stays switched off (isEnable false, isWorking() false); Login sends nothing, logs
// that the service is unavailable and leaves isLogin false. Nothing is ever reported as
// logged in.

#include "util/Singleton.h"

class TavikSDK : public Singleton<TavikSDK> {
public:
  static TavikSDK& inst() { return Instance(); }

  // The remote settings ask for the service to be on or off; without a transport it stays off.
  void Init(bool isEnable);
  // Without a transport no login request can be sent; isLogin stays false.
  void Login();
  bool isWorking() const { return isEnable; }

  bool isLogin = false;
  bool isEnable = false;
  bool isInited = false;
};
