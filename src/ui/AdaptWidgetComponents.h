#pragma once
// Registers, for templates, the screen-adaptation components (CutoutSafeArea,
// CutoutTitleAdapter, ScreenCutoutCamera, UIAdaptive), the sorting helpers (CanvasLayer,
// ParticleLayer) and the small widgets (ToggleTextColor, ButtonSwitchSprite, StatuImage,
// UGUISpriteAnimation, Rotate, PageView, GridScroller).

void RegisterAdaptWidgetComponents();
