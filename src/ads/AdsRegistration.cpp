#include "ads/AdsRegistration.h"

void RegisterAds() {}
