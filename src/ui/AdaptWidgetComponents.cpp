/*
 * Gathers the separate component registrations into one call, so a caller need not know the widget
 * modules; a new module of this kind adds its call here.
 */
#include "ui/AdaptWidgetComponents.h"

#include "ui/AutoLayers.h"
#include "ui/CutoutAdapters.h"
#include "ui/GridScroller.h"
#include "ui/PageView.h"
#include "ui/Rotate.h"
#include "ui/StatuImage.h"
#include "ui/SwitchWidgets.h"
#include "ui/UGUISpriteAnimation.h"
#include "ui/UIAdaptive.h"

void RegisterAdaptWidgetComponents() {
  RegisterCutoutAdapters();
  RegisterUIAdaptive();
  RegisterAutoLayers();
  RegisterSwitchWidgets();
  RegisterStatuImage();
  RegisterUGUISpriteAnimation();
  RegisterRotate();
  RegisterPageView();
  RegisterGridScroller();
}
