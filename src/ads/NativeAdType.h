#pragma once
// NativeAdType: the ad area a screen declares (None 0, Banner 1, LevelComplete 2). It is
// declared with the view base, which reads it from the view's template ("nativeAdType").

#include "ui/BaseView.h"
