// Widget types made by name from template settings; bad settings name themselves.

#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "WidgetFixture.h"
#include "platform/anim/AnimatedProperties.h"
#include "platform/core/Log.h"
#include "platform/scene/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/ParticleEmitter.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"
#include "platform/widgets/WidgetComponents.h"
#include "platform/widgets/layout/GridLayoutGroup.h"

namespace widgettest {
namespace {

using engine::ComponentRegistry;
using engine::TemplateError;
using json = nlohmann::json;

// Creates widgets the way templates do: the registry finds a type by name, creates the component
// and applies JSON settings to it through a reader. References to other nodes are only recorded
// while settings are applied, and are bound when the reader's Resolve runs against the finished
// tree. Make attaches the result to a node for checks on its values, while ErrorOf keeps it
// detached and returns the error text. The last test swaps this stand-alone reader for the real
// template loader and drives the resulting view with taps.
class WidgetComponentsTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    engine::RegisterWidgetComponents();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "ring";
    sprite->rect = {0, 0, 64, 32};
    // The reader knows this one sprite. Any other name makes ReadSprite return null, which the bad
    // settings table relies on for its "missing" case.
    reader.sprites["ring"] = sprite;
    root = Node::Create("root");
  }
  // Makes a component by type name, applies the settings and attaches it to `on`.
  template <class T>
  T* Make(const std::string& type, const json& settings, Node* on = nullptr) {
    const auto* t = ComponentRegistry::Find(type);
    // ASSERT_NE returns without a value and so can't be used in a function that returns a pointer.
    // A failed EXPECT is followed by an explicit return instead.
    EXPECT_NE(t, nullptr) << type;
    if (!t) return nullptr;
    auto component = t->create();
    // Settings are applied while the component has no node yet, so anything that depends on the
    // tree has to wait for a binding.
    if (t->apply) t->apply(*component, settings, reader);
    // The typed pointer is taken before ownership moves to the node below. It stays usable for as
    // long as the node keeps the component.
    auto* raw = dynamic_cast<T*>(component.get());
    EXPECT_NE(raw, nullptr) << type;
    (on ? on : root)->AddComponent(std::move(component));
    return raw;
  }
  // The message of the TemplateError that applying these settings throws ("" if none).
  std::string ErrorOf(const std::string& type, const json& settings) {
    const auto* t = ComponentRegistry::Find(type);
    auto component = t->create();
    try {
      t->apply(*component, settings, reader);
      // Path errors appear only here, not in apply: "no node nowhere" is thrown by the reader once
      // it searches the tree. Keeping both calls in the try lets one table cover both kinds of
      // error.
      reader.Resolve(root);
    } catch (const TemplateError& e) {
      return e.what();
    }
    return "";
  }

  FakeReader reader;
  Node* root = nullptr;
};

TEST_F(WidgetComponentsTest, EveryWidgetTypeIsRegisteredUnderItsName) {
  const char* names[] = {"Image", "Text", "Button", "Toggle", "ToggleGroup", "Slider", "ScrollRect", "GridLayoutGroup",
                         "VerticalLayoutGroup", "HorizontalLayoutGroup", "ContentSizeFitter", "CanvasGroup",
                         "InputField", "Canvas", "CanvasScaler", "GraphicRaycaster", "Camera", "RectMask2D",
                         "ParticleEmitter", "SpriteAnimation", "EventSystem", "LayoutElement"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const auto* type = ComponentRegistry::Find(name);
    ASSERT_NE(type, nullptr);
    // Stops the test here, as calling an empty apply further down would throw instead of giving a
    // clear failure.
    ASSERT_TRUE(type->apply);
    auto component = type->create();
    EXPECT_EQ(component->TypeName(), name);
    type->apply(*component, json::object(), reader);  // no settings: the defaults
  }
}

TEST_F(WidgetComponentsTest, SettingsReachTheComponents) {
  auto* image = Make<engine::Image>("Image", {{"sprite", "ring"},
                                              {"color", {1, 0, 0, 0.5}},
                                              {"imageType", "Filled"},
                                              {"fillMethod", "Radial360"},
                                              {"fillOrigin", "Top"},
                                              {"fillAmount", 0.25},
                                              {"fillClockwise", false},
                                              {"raycastTarget", false}});
  // Compares pointers, so the image must hold the very sprite the reader returned and not an equal
  // copy.
  EXPECT_EQ(image->sprite(), reader.sprites["ring"]);
  EXPECT_EQ(image->color(), (engine::Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(image->type(), engine::ImageType::Filled);
  // The origin is kept as a plain int whose meaning depends on the fill method. "Top" is read as
  // an Origin360 value because the method is Radial360; with Horizontal the same word is an error,
  // as the bad settings table shows.
  EXPECT_EQ(image->fillOrigin(), static_cast<int>(engine::Origin360::Top));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  EXPECT_FALSE(image->fillClockwise());
  EXPECT_FALSE(image->raycastTarget());

  Node* label = Node::Create("label", root);
  auto* text = Make<engine::Text>("Text", {{"text", "你好"}, {"fontSize", 30}, {"alignment", "MiddleCenter"},
                                           {"horizontalOverflow", "Overflow"}, {"font", "wqy"}}, label);
  EXPECT_EQ(text->text(), "你好");
  EXPECT_EQ(text->fontSize(), 30);
  EXPECT_EQ(text->alignment(), engine::TextAnchor::MiddleCenter);
  // FakeReader makes a new font for whatever name it gets, so the name is the only thing to
  // compare.
  EXPECT_EQ(text->font()->name, "wqy");

  auto* grid = Make<engine::GridLayoutGroup>("GridLayoutGroup", {{"cellSize", {180, 200}},
                                                                 {"spacing", {10, 20}},
                                                                 {"padding", {{"left", 5}, {"top", 7}}},
                                                                 {"constraint", "FixedColumnCount"},
                                                                 {"constraintCount", 4},
                                                                 {"startCorner", "LowerRight"}},
                                                 Node::Create("grid", root));
  EXPECT_EQ(grid->cellSize(), (Vector2{180, 200}));
  EXPECT_EQ(grid->constraintCount(), 4);
  // The edges are ordered left, right, top, bottom. Left 5 and top 7 therefore give {5, 0, 7, 0},
  // with the edges not named staying 0.
  EXPECT_EQ(grid->padding(), (engine::RectOffset{5, 0, 7, 0}));
  EXPECT_EQ(grid->startCorner(), engine::GridLayoutGroup::Corner::LowerRight);

  auto* scaler = Make<engine::CanvasScaler>("CanvasScaler", {{"screenMatchMode", "Expand"}, {"matchWidthOrHeight", 1}},
                                            Node::Create("ui", root));
  EXPECT_EQ(scaler->screenMatchMode(), engine::ScreenMatchMode::Expand);
  // This setting was not given, so applying the others must leave its default alone.
  EXPECT_EQ(scaler->referenceResolution(), (Vector2{1080, 1920}));

  auto* cam = Make<engine::Camera>("Camera", {{"cullingMask", {"UI", "ForwardUI"}}, {"clearFlags", "Depth"}, {"depth", 2}},
                                   Node::Create("cam", root));
  // The layer names are combined into one mask, the same one GetMask builds from that list.
  EXPECT_EQ(cam->cullingMask(), engine::LayerMask::GetMask({"UI", "ForwardUI"}));
  EXPECT_EQ(cam->clearFlags(), engine::CameraClearFlags::Depth);

  // The extra braces around the burst make nlohmann build an array holding one object, and the two
  // numbers of startSpeed become a range from 100 to 300.
  auto* fx = Make<engine::ParticleEmitter>("ParticleEmitter", {{"seed", 42},
                                                               {"startSpeed", {100, 300}},
                                                               {"bursts", {{{"time", 0}, {"count", 30}}}},
                                                               {"gravity", {0, -500}},
                                                               {"playOnAwake", false}},
                                           Node::Create("fx", root));
  EXPECT_EQ(fx->seed, 42u);
  EXPECT_EQ(fx->startSpeed.max, 300);
  ASSERT_EQ(fx->bursts.size(), 1u);
  EXPECT_EQ(fx->bursts[0].count, 30);
  // The emitter already sits on a node by now, so this shows that attaching it did not start it.
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(WidgetComponentsTest, NodeReferencesAreBoundOnceTheTreeExists) {
  // Paths start below the root that Resolve is given, so they begin with "view" or "tabs" and
  // never name the root itself.
  Node* view = Node::Create("view", root);
  Node* viewport = Node::Create("viewport", view);
  Node* content = Node::Create("content", viewport);
  Node* tabs = Node::Create("tabs", root);
  Node* tab = Node::Create("tab", tabs);
  Node* icon = Node::Create("icon", tab);
  // The icon needs its Image before Resolve runs, since binding a targetGraphic looks for a
  // Graphic on the node it finds and fails without one.
  Make<engine::Image>("Image", json::object(), icon);
  auto* scroll = Make<engine::ScrollRect>("ScrollRect", {{"content", "view/viewport/content"}, {"viewport", "view/viewport"},
                                                         {"horizontal", false}, {"movementType", "Clamped"}},
                                          view);
  auto* group = Make<engine::ToggleGroup>("ToggleGroup", {{"allowSwitchOff", true}}, tabs);
  auto* toggle = Make<engine::Toggle>("Toggle", {{"group", "tabs"}, {"targetGraphic", "tabs/tab/icon"}, {"isOn", true}}, tab);
  EXPECT_EQ(scroll->content(), nullptr);  // not before the bindings run
  reader.Resolve(root);
  EXPECT_EQ(scroll->content(), content);
  EXPECT_EQ(scroll->viewport(), viewport);
  EXPECT_EQ(scroll->movementType(), engine::ScrollRect::MovementType::Clamped);
  EXPECT_EQ(toggle->group(), group);
  EXPECT_EQ(toggle->targetGraphic(), icon->GetComponent<engine::Graphic>());
  // The group reaches the toggle only in Resolve, so a toggle switched on by its settings must
  // still count as active after joining that late.
  EXPECT_EQ(group->ActiveToggles(), (std::vector<engine::Toggle*>{toggle}));
}

TEST_F(WidgetComponentsTest, BadSettingsThrowNamingTheSetting) {
  struct Case {
    const char* type;
    json settings;
    const char* message;
  };
  // Each message is only a part of the expected text. Where the reader itself throws, as for the
  // colour "red", the component's name and the setting's name must be put in front of the reader's
  // own words. For a list, the index belongs to the name too, as in bursts[0].count. The Slider
  // case has two values that are fine alone and wrong together, and the error is pinned on
  // maxValue.
  const Case cases[] = {
      {"Image", {{"fillAmount", 2}}, "Image.fillAmount: 2 is out of range"},
      {"Image", {{"imageType", "Tiled"}}, "Image.imageType: unknown value \"Tiled\""},
      {"Image", {{"fillMethod", "Horizontal"}, {"fillOrigin", "Top"}}, "Image.fillOrigin:"},
      {"Image", {{"sprite", "missing"}}, "Image.sprite: no sprite"},
      {"Image", {{"colour", {1, 1, 1, 1}}}, "Image.colour: unknown setting"},
      {"Image", {{"color", "red"}}, "Image.color: colour must be"},
      {"Text", {{"fontSize", 0}}, "Text.fontSize: 0 is out of range"},
      {"Text", {{"text", 5}}, "Text.text: expected a string"},
      {"Button", {{"colors", {{"pressed", {1, 1, 1, 1}}}}}, "Button.colors.pressed: unknown setting"},
      {"Button", {{"targetGraphic", "nowhere"}}, "no node nowhere"},
      {"Button", {{"targetGraphic", ""}}, "Button.targetGraphic: the node has no Graphic"},
      {"Canvas", {{"sortingLayerName", "UI"}}, "Canvas.sortingLayerName: no sorting layer \"UI\""},
      {"Canvas", {{"sortingOrder", 1.5}}, "Canvas.sortingOrder: expected an integer"},
      {"CanvasScaler", {{"referenceResolution", {1080}}}, "CanvasScaler.referenceResolution: expected [x, y]"},
      {"Camera", {{"cullingMask", {"NoSuchLayer"}}}, "Camera.cullingMask: no layer \"NoSuchLayer\""},
      {"GridLayoutGroup", {{"padding", {{"middle", 1}}}}, "GridLayoutGroup.padding: unknown edge"},
      {"GridLayoutGroup", {{"constraintCount", 0}}, "GridLayoutGroup.constraintCount: 0 is out of range"},
      {"Slider", {{"minValue", 5}, {"maxValue", 1}}, "Slider.maxValue: is below minValue"},
      {"ParticleEmitter", {{"bursts", {{{"count", -1}}}}}, "ParticleEmitter.bursts[0].count: -1 is out of range"},
      {"ParticleEmitter", {{"startLifetime", {0, 1}}}, "ParticleEmitter.startLifetime: must be above 0"},
      {"RectMask2D", {{"softness", 1}}, "RectMask2D.softness: unknown setting"},
      {"EventSystem", {{"pixelDragThreshold", -1}}, "EventSystem.pixelDragThreshold: -1 is out of range"},
      {"CanvasGroup", "opaque", "CanvasGroup: settings must be an object"},
  };
  for (const Case& c : cases) {
    // Adds the type and its settings as JSON to a failure, as several rows share the same type.
    SCOPED_TRACE(testing::Message() << c.type << " " << c.settings.dump());
    std::string error = ErrorOf(c.type, c.settings);
    // Searching for a part lets a row give just the setting's name, as "Image.fillOrigin:" does,
    // and leave the rest of the wording free.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // Once the game adds the layer, the same setting is fine.
  engine::SortingLayer::Add("UI");
  EXPECT_EQ(ErrorOf("Canvas", {{"sortingLayerName", "UI"}}), "");
}

TEST_F(WidgetComponentsTest, AlphaAndFillAreAnimatedProperties) {
  Node* panel = Node::Create("panel", root);
  auto* image = panel->AddComponent<engine::Image>();
  // An animated value carries two numbers, and alpha uses the first. There is no CanvasGroup on
  // the panel yet, so the image takes it.
  EXPECT_TRUE(engine::AnimatedProperties::Apply(*panel, "alpha", {0.25f, 0}));
  EXPECT_FLOAT_EQ(image->alpha(), 0.25f);
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  EXPECT_TRUE(engine::AnimatedProperties::Apply(*panel, "alpha", {0.5f, 0}));
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  EXPECT_FLOAT_EQ(image->alpha(), 0.25f);  // the group takes it when there is one
  // Fill still goes to the image although the panel now has a group, which takes over alpha only.
  EXPECT_TRUE(engine::AnimatedProperties::Apply(*panel, "fill", {0.75f, 0}));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);
}

// A view as content authors write it, through the template loader: a canvas on the
// "ForwardUI" layer with a scaler, a scroll view with its content and a button whose target
// graphic is a filled ring, bound by paths.
TEST_F(WidgetComponentsTest, ViewTemplateBuildsWorkingWidgets) {
  // The source maps a path to the template's text, and nullopt stands for a path it does not have.
  engine::Templates::SetSource([](const std::string& path) -> std::optional<std::string> {
    if (path != "views/list.json") return std::nullopt;
    // Colours are written as #RRGGBBAA strings here because the loader brings its own reader,
    // unlike the [r, g, b, a] arrays FakeReader wants. Paths again leave out the root, so they
    // start at "Scroll" and not at "ListView".
    return R"({
      "root": {
        "name": "ListView", "layer": "ForwardUI",
        "components": [{"type": "Canvas", "sortingOrder": 3}, {"type": "CanvasScaler", "screenMatchMode": "Expand"},
                       {"type": "GraphicRaycaster"}],
        "children": [{
          "name": "Scroll", "rect": {"sizeDelta": [400, 400]},
          "components": [{"type": "Image", "color": "#00000080"},
                         {"type": "ScrollRect", "content": "Scroll/Viewport/Content", "viewport": "Scroll/Viewport",
                          "horizontal": false, "movementType": "Clamped"}],
          "children": [{
            "name": "Viewport", "rect": {"sizeDelta": [400, 400]},
            "components": [{"type": "RectMask2D"}],
            "children": [{
              "name": "Content", "rect": {"sizeDelta": [400, 1000]},
              "children": [{
                "name": "Ring", "rect": {"sizeDelta": [200, 100]},
                "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Radial360",
                                "fillOrigin": "Top", "fillAmount": 0.5},
                               {"type": "Button", "targetGraphic": "Scroll/Viewport/Content/Ring",
                                "colors": {"pressedColor": "#808080FF", "fadeDuration": 0}}]
              }]
            }]
          }]
        }]
      }
    })";
  });
  Node* view = engine::Templates::Instantiate("views/list.json");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->layer(), engine::LayerMask::NameToLayer("ForwardUI"));
  Node* ring = view->Find("Scroll/Viewport/Content/Ring");
  ASSERT_NE(ring, nullptr);
  auto* button = ring->GetComponent<engine::Button>();
  auto* image = ring->GetComponent<engine::Image>();
  EXPECT_EQ(button->targetGraphic(), image);
  EXPECT_EQ(image->type(), engine::ImageType::Filled);
  // Half of a full turn starting at the top covers half of the 200 × 100 rectangle, which is
  // 10000.
  EXPECT_FLOAT_EQ(image->FilledArea(), 0.5f * 200 * 100);
  auto* scroll = view->Find("Scroll")->GetComponent<engine::ScrollRect>();
  EXPECT_EQ(scroll->content(), view->Find("Scroll/Viewport/Content"));
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  // No rect in the template sets a position, so every level is centred on its parent and the
  // ring's middle lies at the screen centre. The tap also has to get past the scroll view and its
  // mask to reach the button.
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  // The pointer is held down so that the pressed colour can be read. With a fadeDuration of 0 the
  // colour is complete after the one frame Down runs, and the hex pair 80 is 128, so each channel
  // is 128 / 255, about 0.502.
  Down({540, 960});
  EXPECT_EQ(image->tintColor(), (engine::Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
  // Ends the press, so no finger is still down when the next template is loaded. The click count
  // was compared before this second click.
  Up({540, 960});
  // A bad widget setting fails the whole instantiation and names the setting.
  engine::Templates::SetSource([](const std::string&) -> std::optional<std::string> {
    return R"({"root": {"name": "Bad", "components": [{"type": "Image", "fillAmount": 3}]}})";
  });
  // The capture must exist before Instantiate runs, since the error is not thrown to the caller:
  // it is logged, and the result is null.
  engine::LogCapture logs;
  EXPECT_EQ(engine::Templates::Instantiate("views/bad.json"), nullptr);
  EXPECT_TRUE(logs.Contains("Image.fillAmount"));
}

}  // namespace
}  // namespace widgettest
