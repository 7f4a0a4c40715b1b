/*
 * Turns the JSON settings of widget components in templates into setter calls and field writes on
 * the live components. RegisterWidgetComponents ties each type name to an apply function, which
 * wraps its settings in a SettingsReader, reads the keys it knows and ends with Finish, which
 * rejects the rest. A key that is left out leaves the component's own value alone. Settings take
 * effect as they are read, so order matters where one check depends on another value, and an error
 * leaves the earlier ones applied. References to other nodes and components are handed over as
 * callbacks that run later.
 */
#include "platform/widgets/WidgetComponents.h"

#include "platform/anim/AnimatedProperties.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/GraphicRaycaster.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/ParticleEmitter.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/SpriteAnimation.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"
#include "platform/widgets/WidgetSettings.h"
#include "platform/widgets/input/EventSystem.h"
#include "platform/widgets/layout/ContentSizeFitter.h"
#include "platform/widgets/layout/GridLayoutGroup.h"
#include "platform/widgets/layout/HorizontalOrVerticalLayoutGroup.h"
#include "platform/widgets/layout/LayoutElement.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Shared by Text's alignment and the layout groups' childAlignment. An initializer_list doesn't
// own its elements; at namespace scope the array behind it lives until the program ends, so apply
// functions can use it whenever a template is read.
const std::initializer_list<std::pair<const char*, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

// Reads the keys common to Image, Text and ParticleEmitter through the caller's reader, so errors
// carry the caller's type name. It doesn't call Finish, because the caller still has keys of its
// own to read and Finish would reject them as unknown.
void graphicSettings(SettingsReader& r, Graphic& g) {
  if (auto c = r.ColorValue("color")) g.SetColor(*c);
  if (auto v = r.Bool("raycastTarget")) g.SetRaycastTarget(*v);
}

// Applies fillMethod before fillOrigin, because the origin is checked and translated against the
// method the image holds by then, whether it came from this template or was there before.
void applyImage(Image& image, const json& settings, const TemplateReader& reader) {
  SettingsReader r("Image", settings, reader);
  graphicSettings(r, image);
  if (r.Has("sprite")) image.SetSprite(r.SpriteValue("sprite"));
  if (auto t = r.Enum<ImageType>("imageType", {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced},
                                          {"Filled", ImageType::Filled}}))
    image.SetType(*t);
  if (auto m = r.Enum<FillMethod>("fillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                 {"Vertical", FillMethod::Vertical},
                                                 {"Radial360", FillMethod::Radial360}}))
    image.SetFillMethod(*m);
  // Accepts a number or an edge name. Which values are valid depends on the fill method: 0 to 3
  // for Radial360, 0 to 1 for the two bar methods. Under Radial360 "Top" becomes 2, under Vertical
  // it becomes 1, and under Horizontal it is refused.
  if (r.Has("fillOrigin")) {
    const json& v = r.Raw("fillOrigin");
    int origin = -1;
    if (v.is_number_integer()) {
      origin = v.get<int>();
      if (origin < 0 || origin >= (image.fillMethod() == FillMethod::Radial360 ? 4 : 2))
        r.Fail("fillOrigin", v.dump() + " is not an origin of " + (image.fillMethod() == FillMethod::Radial360 ? "Radial360" : "a bar"));
    } else if (v.is_string()) {
      std::string s = v.get<std::string>();
      switch (image.fillMethod()) {
        case FillMethod::Horizontal: origin = s == "Left" ? 0 : s == "Right" ? 1 : -1; break;
        case FillMethod::Vertical: origin = s == "Bottom" ? 0 : s == "Top" ? 1 : -1; break;
        case FillMethod::Radial360:
          origin = s == "Bottom" ? 0 : s == "Right" ? 1 : s == "Top" ? 2 : s == "Left" ? 3 : -1;
          break;
      }
      if (origin < 0) r.Fail("fillOrigin", "\"" + s + "\" is not an origin of this fill method");
    } else {
      r.Fail("fillOrigin", "expected an integer or an edge name, got " + v.dump());
    }
    image.SetFillOrigin(origin);
  }
  if (auto a = r.Number("fillAmount", 0, 1)) image.SetFillAmount(*a);
  if (auto v = r.Bool("fillClockwise")) image.SetFillClockwise(*v);
  if (auto v = r.Bool("fillCenter")) image.SetFillCenter(*v);
  if (auto v = r.Bool("preserveAspect")) image.SetPreserveAspect(*v);
  bool native = r.Bool("setNativeSize").value_or(false);
  r.Finish();
  // Sizing is put off to a binding callback, so it runs once the tree exists and not halfway
  // through the settings. Registering it after Finish means a template with an unknown key throws
  // before this is queued. The callback ignores its node argument and goes through the Ref, which
  // it tests in case the image has gone by then.
  if (native) {
    Ref<Image> ref(&image);
    reader.BindNode("", [ref](Node*) {
      if (ref) ref->SetNativeSize();
    });
  }
}

// The three sizes are held to 1 to 10000, so a fontSize of 0 throws instead of reaching the
// setter. A new key has to be read before Finish, which judges by the keys read so far.
void applyText(Text& text, const json& settings, const TemplateReader& reader) {
  SettingsReader r("Text", settings, reader);
  graphicSettings(r, text);
  if (auto s = r.String("text")) text.SetText(*s);
  if (r.Has("font")) text.SetFont(r.FontValue("font"));
  if (auto s = r.Int("fontSize", 1, 10000)) text.SetFontSize(*s);
  if (auto s = r.Enum<FontStyle>("fontStyle", {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold},
                                               {"Italic", FontStyle::Italic}, {"BoldAndItalic", FontStyle::BoldAndItalic}}))
    text.SetFontStyle(*s);
  if (auto s = r.Number("lineSpacing", 0, 100)) text.SetLineSpacing(*s);
  if (auto a = r.Enum<TextAnchor>("alignment", kAnchors)) text.SetAlignment(*a);
  if (auto h = r.Enum<HorizontalWrapMode>("horizontalOverflow", {{"Wrap", HorizontalWrapMode::Wrap},
                                                                 {"Overflow", HorizontalWrapMode::Overflow}}))
    text.SetHorizontalOverflow(*h);
  if (auto v = r.Enum<VerticalWrapMode>("verticalOverflow", {{"Truncate", VerticalWrapMode::Truncate},
                                                             {"Overflow", VerticalWrapMode::Overflow}}))
    text.SetVerticalOverflow(*v);
  if (auto b = r.Bool("resizeTextForBestFit")) text.SetResizeTextForBestFit(*b);
  if (auto s = r.Int("resizeTextMinSize", 1, 10000)) text.SetResizeTextMinSize(*s);
  if (auto s = r.Int("resizeTextMaxSize", 1, 10000)) text.SetResizeTextMaxSize(*s);
  r.Finish();
}

// Reads what Button, Toggle, Slider and InputField share. Each of them calls it right after
// creating its reader, then reads its own keys and calls Finish itself.
void selectableSettings(SettingsReader& r, Selectable& s) {
  if (auto v = r.Bool("interactable")) s.SetInteractable(*v);
  if (auto t = r.Enum<SelectableTransition>("transition", {{"None", SelectableTransition::None},
                                                           {"ColorTint", SelectableTransition::ColorTint}}))
    s.SetTransition(*t);
  // The callback holds a Ref and not the reference s, because it runs after this function has
  // returned, when the node tree exists, and must check that the component is still there.
  Ref<Selectable> ref(&s);
  r.BindComponent<Graphic>("targetGraphic", "Graphic", [ref](Graphic* g) {
    if (ref) ref->SetTargetGraphic(g);
  });
  if (r.Has("colors")) {
    // A nested reader gives errors the full path, such as "Button.colors.fadeDuration", and its
    // own Finish catches unknown keys inside colors, which the outer reader sees as one key.
    SettingsReader c(r.name() + ".colors", r.Raw("colors"), r.reader());
    // Starts from the current block, so a template that gives just pressedColor keeps the other
    // values. The block goes back in one SetColors call after Finish, so an error inside colors
    // leaves the component's colours as they were.
    ColorBlock block = s.colors();
    if (auto v = c.ColorValue("normalColor")) block.normalColor = *v;
    if (auto v = c.ColorValue("highlightedColor")) block.highlightedColor = *v;
    if (auto v = c.ColorValue("pressedColor")) block.pressedColor = *v;
    if (auto v = c.ColorValue("disabledColor")) block.disabledColor = *v;
    if (auto v = c.Number("colorMultiplier", 1, 5)) block.colorMultiplier = *v;
    if (auto v = c.Number("fadeDuration", 0, 1e6f)) block.fadeDuration = *v;
    c.Finish();
    s.SetColors(block);
  }
}

void applyButton(Button& button, const json& settings, const TemplateReader& reader) {
  SettingsReader r("Button", settings, reader);
  selectableSettings(r, button);
  r.Finish();
}

void applyToggle(Toggle& toggle, const json& settings, const TemplateReader& reader) {
  SettingsReader r("Toggle", settings, reader);
  selectableSettings(r, toggle);
  // Set without notifying, so loading a template doesn't fire the toggle's listeners. The group is
  // bound later by callback, so isOn is already in place when the toggle joins it.
  if (auto v = r.Bool("isOn")) toggle.SetIsOnWithoutNotify(*v);
  if (auto t = r.Enum<ToggleTransition>("toggleTransition", {{"None", ToggleTransition::None}, {"Fade", ToggleTransition::Fade}}))
    toggle.SetToggleTransition(*t);
  Ref<Toggle> ref(&toggle);
  r.BindComponent<Graphic>("graphic", "Graphic", [ref](Graphic* g) {
    if (ref) ref->SetGraphic(g);
  });
  r.BindComponent<ToggleGroup>("group", "ToggleGroup", [ref](ToggleGroup* g) {
    if (ref) ref->SetGroup(g);
  });
  r.Finish();
}

void applyToggleGroup(ToggleGroup& group, const json& settings, const TemplateReader& reader) {
  SettingsReader r("ToggleGroup", settings, reader);
  if (auto v = r.Bool("allowSwitchOff")) group.SetAllowSwitchOff(*v);
  r.Finish();
}

void applySlider(Slider& slider, const json& settings, const TemplateReader& reader) {
  SettingsReader r("Slider", settings, reader);
  selectableSettings(r, slider);
  // The limits go in before wholeNumbers and value, so the value is set on a slider that already
  // has its new range and number mode.
  auto lo = r.Number("minValue");
  auto hi = r.Number("maxValue");
  if (lo) slider.SetMinValue(*lo);
  if (hi) slider.SetMaxValue(*hi);
  // Compares what the slider holds, not lo and hi, so a single limit is checked against the one
  // already there: minValue 5 alone on a slider whose maximum is 1 fails, and the error names
  // maxValue. Equal limits pass.
  if (slider.minValue() > slider.maxValue()) r.Fail("maxValue", "is below minValue");
  if (auto v = r.Bool("wholeNumbers")) slider.SetWholeNumbers(*v);
  if (auto v = r.Number("value")) slider.SetValueWithoutNotify(*v);
  if (auto d = r.Enum<SliderDirection>("direction", {{"LeftToRight", SliderDirection::LeftToRight},
                                                     {"RightToLeft", SliderDirection::RightToLeft},
                                                     {"BottomToTop", SliderDirection::BottomToTop},
                                                     {"TopToBottom", SliderDirection::TopToBottom}}))
    slider.SetDirection(*d);
  Ref<Slider> ref(&slider);
  r.BindNode("fillRect", [ref](Node* n) {
    if (ref) ref->SetFillRect(n);
  });
  r.BindNode("handleRect", [ref](Node* n) {
    if (ref) ref->SetHandleRect(n);
  });
  r.Finish();
}

void applyScrollRect(ScrollRect& scroll, const json& settings, const TemplateReader& reader) {
  SettingsReader r("ScrollRect", settings, reader);
  Ref<ScrollRect> ref(&scroll);
  r.BindNode("content", [ref](Node* n) {
    if (ref) ref->SetContent(n);
  });
  r.BindNode("viewport", [ref](Node* n) {
    if (ref) ref->SetViewport(n);
  });
  if (auto v = r.Bool("horizontal")) scroll.SetHorizontal(*v);
  if (auto v = r.Bool("vertical")) scroll.SetVertical(*v);
  if (auto m = r.Enum<ScrollRect::MovementType>("movementType", {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                                                 {"Elastic", ScrollRect::MovementType::Elastic},
                                                                 {"Clamped", ScrollRect::MovementType::Clamped}}))
    scroll.SetMovementType(*m);
  if (auto v = r.Number("elasticity", 0)) scroll.SetElasticity(*v);
  if (auto v = r.Bool("inertia")) scroll.SetInertia(*v);
  if (auto v = r.Number("decelerationRate", 0, 1)) scroll.SetDecelerationRate(*v);
  if (auto v = r.Number("scrollSensitivity")) scroll.SetScrollSensitivity(*v);
  // Content and viewport arrive later through the callbacks above, so the position is handed over
  // as an initial one and not as a scroll of content that isn't attached yet.
  if (auto v = r.Vec2("normalizedPosition")) scroll.SetInitialNormalizedPosition(*v);
  r.Finish();
}

// Takes an object with any of the four edges, or an array of exactly four numbers in the order
// left, right, top, bottom, so [8, 8, 4, 4] means 8 at the sides and 4 above and below. Edges left
// out of an object keep what a new RectOffset starts with, not the group's present padding. The
// caller checks that the key is there first.
RectOffset readPadding(SettingsReader& r) {
  const json& v = r.Raw("padding");
  RectOffset p;
  auto num = [&](const json& x) {
    if (!x.is_number()) r.Fail("padding", "expected numbers, got " + x.dump());
    return x.get<float>();
  };
  if (v.is_array() && v.size() == 4) {
    p = {num(v[0]), num(v[1]), num(v[2]), num(v[3])};
  } else if (v.is_object()) {
    for (const auto& [key, value] : v.items()) {
      if (key == "left") p.left = num(value);
      else if (key == "right") p.right = num(value);
      else if (key == "top") p.top = num(value);
      else if (key == "bottom") p.bottom = num(value);
      else r.Fail("padding", "unknown edge \"" + key + "\"");
    }
  } else {
    r.Fail("padding", "expected {\"left\", \"right\", \"top\", \"bottom\"} or [left, right, top, bottom]");
  }
  return p;
}

void layoutGroupSettings(SettingsReader& r, LayoutGroup& g) {
  if (r.Has("padding")) g.SetPadding(readPadding(r));
  if (auto a = r.Enum<TextAnchor>("childAlignment", kAnchors)) g.SetChildAlignment(*a);
}

// Unlike the other shared helpers this one calls Finish, so nothing may read from r after it. It
// takes a reader and not the raw settings because the vertical and horizontal registrations each
// name the reader after their own type, which is what errors show.
void applyLinearGroup(HorizontalOrVerticalLayoutGroup& g, SettingsReader& r) {
  layoutGroupSettings(r, g);
  if (auto v = r.Number("spacing")) g.SetSpacing(*v);
  if (auto v = r.Bool("childControlWidth")) g.SetChildControlWidth(*v);
  if (auto v = r.Bool("childControlHeight")) g.SetChildControlHeight(*v);
  if (auto v = r.Bool("childForceExpandWidth")) g.SetChildForceExpandWidth(*v);
  if (auto v = r.Bool("childForceExpandHeight")) g.SetChildForceExpandHeight(*v);
  r.Finish();
}

void applyGrid(GridLayoutGroup& g, const json& settings, const TemplateReader& reader) {
  SettingsReader r("GridLayoutGroup", settings, reader);
  layoutGroupSettings(r, g);
  if (auto v = r.Vec2("cellSize")) {
    // Negative cells are refused but zero passes. The spacing read next has no such check, so
    // negative gaps reach the setter.
    if (v->x < 0 || v->y < 0) r.Fail("cellSize", "sizes must not be negative");
    g.SetCellSize(*v);
  }
  if (auto v = r.Vec2("spacing")) g.SetSpacing(*v);
  using G = GridLayoutGroup;
  if (auto c = r.Enum<G::Corner>("startCorner", {{"UpperLeft", G::Corner::UpperLeft}, {"UpperRight", G::Corner::UpperRight},
                                                 {"LowerLeft", G::Corner::LowerLeft}, {"LowerRight", G::Corner::LowerRight}}))
    g.SetStartCorner(*c);
  if (auto a = r.Enum<G::Axis>("startAxis", {{"Horizontal", G::Axis::Horizontal}, {"Vertical", G::Axis::Vertical}}))
    g.SetStartAxis(*a);
  if (auto c = r.Enum<G::Constraint>("constraint", {{"Flexible", G::Constraint::Flexible},
                                                    {"FixedColumnCount", G::Constraint::FixedColumnCount},
                                                    {"FixedRowCount", G::Constraint::FixedRowCount}}))
    g.SetConstraint(*c);
  if (auto n = r.Int("constraintCount", 1)) g.SetConstraintCount(*n);
  r.Finish();
}

// None of these numbers is given a range, so negatives reach the setters unchanged; what they mean
// is up to LayoutElement.
void applyLayoutElement(LayoutElement& e, const json& settings, const TemplateReader& reader) {
  SettingsReader r("LayoutElement", settings, reader);
  if (auto v = r.Bool("ignoreLayout")) e.SetIgnoreLayout(*v);
  if (auto v = r.Number("minWidth")) e.SetMinWidth(*v);
  if (auto v = r.Number("minHeight")) e.SetMinHeight(*v);
  if (auto v = r.Number("preferredWidth")) e.SetPreferredWidth(*v);
  if (auto v = r.Number("preferredHeight")) e.SetPreferredHeight(*v);
  if (auto v = r.Number("flexibleWidth")) e.SetFlexibleWidth(*v);
  if (auto v = r.Number("flexibleHeight")) e.SetFlexibleHeight(*v);
  if (auto v = r.Int("layoutPriority")) e.SetLayoutPriority(*v);
  r.Finish();
}

void applyFitter(ContentSizeFitter& f, const json& settings, const TemplateReader& reader) {
  SettingsReader r("ContentSizeFitter", settings, reader);
  using F = ContentSizeFitter::FitMode;
  // Named once because both axes use it. The array behind an initializer_list lives only as long
  // as the list variable it initialises, so modes must not be kept beyond this function.
  std::initializer_list<std::pair<const char*, F>> modes = {
      {"Unconstrained", F::Unconstrained}, {"MinSize", F::MinSize}, {"PreferredSize", F::PreferredSize}};
  if (auto m = r.Enum<F>("horizontalFit", modes)) f.SetHorizontalFit(*m);
  if (auto m = r.Enum<F>("verticalFit", modes)) f.SetVerticalFit(*m);
  r.Finish();
}

void applyCanvasGroup(CanvasGroup& g, const json& settings, const TemplateReader& reader) {
  SettingsReader r("CanvasGroup", settings, reader);
  if (auto v = r.Number("alpha", 0, 1)) g.SetAlpha(*v);
  if (auto v = r.Bool("interactable")) g.SetInteractable(*v);
  if (auto v = r.Bool("blocksRaycasts")) g.SetBlocksRaycasts(*v);
  if (auto v = r.Bool("ignoreParentGroups")) g.SetIgnoreParentGroups(*v);
  r.Finish();
}

void applyInputField(InputField& field, const json& settings, const TemplateReader& reader) {
  SettingsReader r("InputField", settings, reader);
  selectableSettings(r, field);
  if (auto v = r.Int("characterLimit", 0)) field.SetCharacterLimit(*v);
  using I = InputField;
  if (auto t = r.Enum<I::ContentType>("contentType", {{"Standard", I::ContentType::Standard},
                                                      {"IntegerNumber", I::ContentType::IntegerNumber},
                                                      {"DecimalNumber", I::ContentType::DecimalNumber},
                                                      {"Alphanumeric", I::ContentType::Alphanumeric},
                                                      {"Password", I::ContentType::Password}}))
    field.SetContentType(*t);
  if (auto t = r.Enum<I::LineType>("lineType", {{"SingleLine", I::LineType::SingleLine},
                                                {"MultiLineNewline", I::LineType::MultiLineNewline}}))
    field.SetLineType(*t);
  if (auto v = r.Bool("readOnly")) field.SetReadOnly(*v);
  // The text comes after the character limit, content type and line type, so those rules are
  // already set when it arrives. It is set without notifying, so loading a template doesn't call
  // the field's listeners.
  if (auto v = r.String("text")) field.SetTextWithoutNotify(*v);
  Ref<InputField> ref(&field);
  r.BindComponent<Text>("textComponent", "Text", [ref](Text* t) {
    if (ref) ref->SetTextComponent(t);
  });
  r.BindComponent<Graphic>("placeholder", "Graphic", [ref](Graphic* g) {
    if (ref) ref->SetPlaceholder(g);
  });
  r.Finish();
}

void applyCanvas(Canvas& canvas, const json& settings, const TemplateReader& reader) {
  SettingsReader r("Canvas", settings, reader);
  if (auto m = r.Enum<RenderMode>("renderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                 {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}}))
    canvas.SetRenderMode(*m);
  Ref<Canvas> ref(&canvas);
  r.BindComponent<Camera>("worldCamera", "Camera", [ref](Camera* c) {
    if (ref) ref->SetWorldCamera(c);
  });
  if (auto v = r.Number("planeDistance")) canvas.SetPlaneDistance(*v);
  if (auto s = r.String("sortingLayerName")) {
    // Checks the name before setting it, so a misspelt layer stops the load. The message lists the
    // known layers; the separator is added only once known is non-empty, so layers A and B give
    // "A, B".
    if (!SortingLayer::Exists(*s)) {
      std::string known;
      for (const auto& name : SortingLayer::layers()) known += (known.empty() ? "" : ", ") + name;
      r.Fail("sortingLayerName", "no sorting layer \"" + *s + "\" (there are: " + known + ")");
    }
    canvas.SetSortingLayerName(*s);
  }
  if (auto v = r.Int("sortingOrder", -32768, 32767)) canvas.SetSortingOrder(*v);
  if (auto v = r.Bool("overrideSorting")) canvas.SetOverrideSorting(*v);
  // The small lower bound keeps zero and negative factors out; applyScaler uses the same one for
  // its own factor and for referencePixelsPerUnit.
  if (auto v = r.Number("scaleFactor", 0.0001f)) canvas.SetScaleFactor(*v);
  r.Finish();
}

void applyScaler(CanvasScaler& s, const json& settings, const TemplateReader& reader) {
  SettingsReader r("CanvasScaler", settings, reader);
  if (auto m = r.Enum<ScaleMode>("uiScaleMode", {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                                 {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}}))
    s.SetUiScaleMode(*m);
  if (auto v = r.Number("scaleFactor", 0.0001f)) s.SetScaleFactor(*v);
  if (auto v = r.Vec2("referenceResolution")) {
    if (v->x <= 0 || v->y <= 0) r.Fail("referenceResolution", "both sides must be above 0");
    s.SetReferenceResolution(*v);
  }
  if (auto m = r.Enum<ScreenMatchMode>("screenMatchMode", {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                                           {"Expand", ScreenMatchMode::Expand},
                                                           {"Shrink", ScreenMatchMode::Shrink}}))
    s.SetScreenMatchMode(*m);
  if (auto v = r.Number("matchWidthOrHeight", 0, 1)) s.SetMatchWidthOrHeight(*v);
  if (auto v = r.Number("referencePixelsPerUnit", 0.0001f)) s.SetReferencePixelsPerUnit(*v);
  r.Finish();
}

void applyCamera(Camera& camera, const json& settings, const TemplateReader& reader) {
  SettingsReader r("Camera", settings, reader);
  if (r.Has("cullingMask")) {
    const json& v = r.Raw("cullingMask");
    if (v.is_number_integer()) {
      // Read as 64 bits and then narrowed, so a mask with its top bit set can be written as a
      // positive number: 4294967295 becomes -1, all 32 bits set.
      camera.SetCullingMask(static_cast<int>(v.get<long long>()));
    } else if (v.is_array()) {
      // Each name sets one bit, so layers 0 and 5 give 1 | 32 = 33. Repeating a name changes
      // nothing, and an empty list yields 0. A single name still has to be inside a list, since a
      // plain string fails below.
      int mask = 0;
      for (const auto& name : v) {
        if (!name.is_string()) r.Fail("cullingMask", "expected layer names, got " + name.dump());
        int layer = LayerMask::NameToLayer(name.get<std::string>());
        if (layer < 0) r.Fail("cullingMask", "no layer " + name.dump());
        mask |= 1 << layer;
      }
      camera.SetCullingMask(mask);
    } else {
      r.Fail("cullingMask", "expected a mask or a list of layer names, got " + v.dump());
    }
  }
  if (auto f = r.Enum<CameraClearFlags>("clearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                       {"SolidColor", CameraClearFlags::SolidColor},
                                                       {"Depth", CameraClearFlags::Depth},
                                                       {"Nothing", CameraClearFlags::Nothing}}))
    camera.SetClearFlags(*f);
  if (auto c = r.ColorValue("backgroundColor")) camera.SetBackgroundColor(*c);
  if (auto d = r.Number("depth")) camera.SetDepth(*d);
  r.Finish();
}

// Apart from the shared graphic settings and the sprite, values are written straight into public
// fields with no setter in between, so range checks have to happen here.
void applyParticles(ParticleEmitter& p, const json& settings, const TemplateReader& reader) {
  SettingsReader r("ParticleEmitter", settings, reader);
  graphicSettings(r, p);
  if (r.Has("sprite")) p.SetSprite(r.SpriteValue("sprite"));
  if (auto c = r.ColorValue("startColor")) p.startColor = *c;
  if (auto v = r.Number("duration", 0.001f)) p.duration = *v;
  if (auto v = r.Bool("looping")) p.looping = *v;
  if (auto v = r.Bool("playOnAwake")) p.playOnAwake = *v;
  if (auto v = r.Bool("fadeOut")) p.fadeOut = *v;
  if (auto v = r.Bool("useUnscaledTime")) p.useUnscaledTime = *v;
  if (auto v = r.Range("startLifetime")) {
    // Both ends must be positive: a range of 0 to 1 is refused, 0.5 to 1 passes.
    if (v->min <= 0 || v->max <= 0) r.Fail("startLifetime", "must be above 0");
    p.startLifetime = *v;
  }
  if (auto v = r.Range("startSpeed")) p.startSpeed = *v;
  if (auto v = r.Range("startSize")) p.startSize = *v;
  if (auto v = r.Range("startRotation")) p.startRotation = *v;
  if (auto v = r.Range("angularVelocity")) p.angularVelocity = *v;
  if (auto v = r.Number("endSizeScale", 0)) p.endSizeScale = *v;
  if (auto v = r.Number("emissionRate", 0)) p.emissionRate = *v;
  if (auto v = r.Number("angle")) p.angle = *v;
  if (auto v = r.Number("spread", 0, 360)) p.spread = *v;
  if (auto v = r.Number("radius", 0)) p.radius = *v;
  if (auto v = r.Vec2("gravity")) p.gravity = *v;
  if (auto v = r.Int("maxParticles", 1)) p.maxParticles = *v;
  // Conversion to unsigned wraps modulo 2^32, so a negative seed is valid input: -1 becomes
  // 4294967295.
  if (auto v = r.Int("seed")) p.seed = static_cast<std::uint32_t>(*v);
  if (auto s = r.Enum<ParticleEmitter::SimulationSpace>("simulationSpace", {{"Local", ParticleEmitter::SimulationSpace::Local},
                                                                            {"World", ParticleEmitter::SimulationSpace::World}}))
    p.simulationSpace = *s;
  if (r.Has("bursts")) {
    const json& list = r.Raw("bursts");
    if (!list.is_array()) r.Fail("bursts", "expected a list of bursts");
    // The given list replaces the emitter's bursts and doesn't add to them, so an empty list
    // removes them all. The check above comes first, so a value of the wrong kind throws while the
    // old ones are still there.
    p.bursts.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The index in the name means a bad value in the second entry is reported under
      // "ParticleEmitter.bursts[1]". Keys left out keep ParticleBurst's defaults, and a burst is
      // added only after its Finish has passed.
      SettingsReader b("ParticleEmitter.bursts[" + std::to_string(i) + "]", list[i], reader);
      ParticleBurst burst;
      if (auto v = b.Number("time", 0)) burst.time = *v;
      if (auto v = b.Int("count", 0)) burst.count = *v;
      if (auto v = b.Int("cycles", 1)) burst.cycles = *v;
      if (auto v = b.Number("interval", 0)) burst.interval = *v;
      b.Finish();
      p.bursts.push_back(burst);
    }
  }
  r.Finish();
}

void applySpriteAnimation(SpriteAnimation& a, const json& settings, const TemplateReader& reader) {
  SettingsReader r("SpriteAnimation", settings, reader);
  if (r.Has("frames")) {
    const json& list = r.Raw("frames");
    if (!list.is_array()) r.Fail("frames", "expected a list of sprites");
    a.frames.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::shared_ptr<Sprite> sprite;
      // An exception from ReadSprite is reported again through Fail, which adds the component and
      // the index, such as frames[2]. A null result counts as a failure too, so no null frame is
      // stored. That test sits outside the try, so its own error isn't caught and wrapped a second
      // time.
      try {
        sprite = reader.ReadSprite(list[i]);
      } catch (const std::exception& e) {
        r.Fail("frames[" + std::to_string(i) + "]", e.what());
      }
      if (!sprite) r.Fail("frames[" + std::to_string(i) + "]", "no sprite " + list[i].dump());
      a.frames.push_back(std::move(sprite));
    }
  }
  if (auto v = r.Number("fps", 0.001f)) a.fps = *v;
  if (auto v = r.Bool("loop")) a.loop = *v;
  if (auto v = r.Bool("playOnAwake")) a.playOnAwake = *v;
  if (auto v = r.Bool("useUnscaledTime")) a.useUnscaledTime = *v;
  r.Finish();
}

void applyEventSystem(EventSystem& es, const json& settings, const TemplateReader& reader) {
  SettingsReader r("EventSystem", settings, reader);
  if (auto v = r.Int("pixelDragThreshold", 0)) es.SetPixelDragThreshold(*v);
  r.Finish();
}

// A component type without settings still rejects any it is given.
template <class T>
void registerPlain(const char* name) {
  // Copied into a std::string that the lambda captures by value, because the lambda outlives this
  // call. The component parameter is unnamed since no setting touches it; calling Finish on a
  // reader that has read nothing is what rejects each key.
  std::string type = name;
  ComponentRegistry::Register<T>(type, [type](T&, const json& settings, const TemplateReader& reader) {
    SettingsReader(type, settings, reader).Finish();
  });
}

}  // namespace

// Must run before a template that uses these names is read. Each name matches the one the apply
// function gives its reader, so errors show the type as the template writes it. Base types such as
// Graphic and Selectable are not registered here; their settings are reached through the concrete
// types.
void RegisterWidgetComponents() {
  ComponentRegistry::Register<Image>("Image", applyImage);
  ComponentRegistry::Register<Text>("Text", applyText);
  ComponentRegistry::Register<Button>("Button", applyButton);
  ComponentRegistry::Register<Toggle>("Toggle", applyToggle);
  ComponentRegistry::Register<ToggleGroup>("ToggleGroup", applyToggleGroup);
  ComponentRegistry::Register<Slider>("Slider", applySlider);
  ComponentRegistry::Register<ScrollRect>("ScrollRect", applyScrollRect);
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup", applyGrid);
  ComponentRegistry::Register<VerticalLayoutGroup>(
      "VerticalLayoutGroup", [](VerticalLayoutGroup& g, const json& settings, const TemplateReader& reader) {
        SettingsReader r("VerticalLayoutGroup", settings, reader);
        applyLinearGroup(g, r);
      });
  ComponentRegistry::Register<HorizontalLayoutGroup>(
      "HorizontalLayoutGroup", [](HorizontalLayoutGroup& g, const json& settings, const TemplateReader& reader) {
        SettingsReader r("HorizontalLayoutGroup", settings, reader);
        applyLinearGroup(g, r);
      });
  ComponentRegistry::Register<LayoutElement>("LayoutElement", applyLayoutElement);
  ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter", applyFitter);
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup", applyCanvasGroup);
  ComponentRegistry::Register<InputField>("InputField", applyInputField);
  ComponentRegistry::Register<Canvas>("Canvas", applyCanvas);
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler", applyScaler);
  registerPlain<GraphicRaycaster>("GraphicRaycaster");
  ComponentRegistry::Register<Camera>("Camera", applyCamera);
  registerPlain<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<ParticleEmitter>("ParticleEmitter", applyParticles);
  ComponentRegistry::Register<SpriteAnimation>("SpriteAnimation", applySpriteAnimation);
  ComponentRegistry::Register<EventSystem>("EventSystem", applyEventSystem);

  // Node layers named in templates are the widgets' object layers.
  Templates::SetLayerResolver([](const std::string& name) -> std::optional<int> {
    // NameToLayer signals an unknown name with a negative number, the resolver with nullopt. Layer
    // 0 is a valid result and must pass.
    int layer = LayerMask::NameToLayer(name);
    if (layer < 0) return std::nullopt;
    return layer;
  });

  // On a node with both, only the group changes, so the fade isn't applied to the graphic a second
  // time. A node with neither is left as it is, without an error. Unlike the template setting, the
  // value isn't range-checked here.
  AnimatedProperties::Register("alpha", [](Node& node, float value) {
    if (auto* group = node.GetComponent<CanvasGroup>()) group->SetAlpha(value);
    else if (auto* graphic = node.GetComponent<Graphic>()) graphic->SetAlpha(value);
  });
  // The value goes to SetFillAmount as it comes, and a node without an Image is skipped.
  AnimatedProperties::Register("fill", [](Node& node, float value) {
    if (auto* image = node.GetComponent<Image>()) image->SetFillAmount(value);
  });
}

}  // namespace engine
