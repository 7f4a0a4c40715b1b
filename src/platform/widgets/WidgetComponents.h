#pragma once
// The component types of the widgets module, for templates. RegisterWidgetComponents adds
// "Image", "Text", "Button", "Toggle", "ToggleGroup", "Slider", "ScrollRect",
// "GridLayoutGroup", "VerticalLayoutGroup", "HorizontalLayoutGroup", "LayoutElement",
// "ContentSizeFitter", "CanvasGroup", "InputField", "Canvas", "CanvasScaler",
// "GraphicRaycaster", "Camera", "RectMask2D", "ParticleEmitter", "SpriteAnimation" and
// "EventSystem", each reading the settings its header lists (docs/widgets.md has them all).
// Sprites, fonts and colours go through the template's reader; references to other nodes
// (a button's target graphic, a scroll view's content) are node paths bound once the tree
// exists. A setting of the wrong kind, out of range, or unknown throws TemplateError naming
// it, e.g. "Image.fillAmount: 2 is out of range [0, 1]".
//
// It also registers the animated properties "alpha" (the node's CanvasGroup, else its
// Graphic) and "fill" (the node's Image fill amount), and names templates' node layers
// through LayerMask ("UI", "ForwardUI", "OutUI", ...).

namespace engine {

void RegisterWidgetComponents();

}  // namespace engine
