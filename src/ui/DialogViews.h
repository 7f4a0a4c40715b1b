#pragma once
// The component types of the dialogs and tips, for templates. Each takes the view settings
// of RegisterViewComponent ("nativeAdType", "adParent", "maskBtn", "closeBtn") plus its own
// widgets as node paths:
//   "DialogView"        btnOk, btnCenter (Button), txtTitle, txtContent, txtOk, txtCenter (Text)
//   "TipView"           contextTxt (Text), canvasGroup (CanvasGroup), panel (node),
//                       fitter (ContentSizeFitter)
//   "LoadingTipView"    btnOk, btnCenter (Button)
//   "NetworkErrorView"  btnPlay (Button)

void RegisterDialogViews();
