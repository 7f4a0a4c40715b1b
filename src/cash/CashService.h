#pragma once
// What the red packet screens use of the service client: the SDK facade and its account,
// the operations (also the message keys of the replies), the reply records and the money
// texts.

#include "service/BaseConfig.h"
#include "service/TavikDefine.h"
#include "service/TavikRecords.h"
#include "service/TavikSDK.h"
#include "service/TavikTools.h"
#include "service/TavikUserData.h"

namespace cashview {

inline TavikUserData& Account() { return TavikSDK::inst().UserData(); }

}  // namespace cashview
