/*
 * Adds a section to the state dump through a callback that reads the service objects when it is
 * called, not at registration.
 */
#include "service/ServiceRegistration.h"

#include "service/TavikHttp.h"
#include "service/TavikSDK.h"
#include "util/Automation.h"

void RegisterService() {
  // The service account as the game holds it; never the token or the withdrawal details.
  automation::AddStateSection("service", [] {
    // Without an SDK instance the section has just these three flags, so readers must expect the
    // other fields to be absent.
    nlohmann::json section = {{"isInited", false}, {"isEnable", false}, {"isLogin", false}};
    if (!TavikSDK::HasInstance()) return section;
    TavikSDK& sdk = TavikSDK::inst();
    section["isInited"] = sdk.isInited;
    section["isEnable"] = sdk.isEnable;
    section["isLogin"] = sdk.isLogin;
    const TavikUserData& data = sdk.UserData();
    // Tells whether a token exists without revealing it.
    section["hasToken"] = !data.token.empty();
    section["totalCash"] = data.totalCash;
    section["curRewardCash"] = data.curRewardCash;
    section["status"] = data.status;
    section["redrawCash"] = data.redrawCash;
    section["hasUnopenReward"] = data.hasUnopenReward;
    section["inFlight"] = TavikHttp::HasInstance() ? TavikHttp::inst().InFlight() : 0;
    return section;
  });
}
