/*
 * Reads animator settings from JSON and checks the controller they produce, the defaults for what
 * they leave out and the error for each bad entry. The same settings reach an Animator in three
 * ways here: parsed straight into a controller, applied through the registered component type, and
 * as part of a view template. A bad entry throws a TemplateError that quotes the path of the
 * setting; inside a template it becomes a log line and the view is not created. Property names are
 * checked while parsing, so custom ones have to be registered first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "TestHost.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimatedProperties.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"

using engine::AnimatedProperties;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorUpdateMode;
using engine::Node;
using engine::TemplateError;
using nlohmann::json;

namespace {

// Covers the optional parts in one document: keys out of time order, a clip without a length,
// states with a clip, with a clip of their own name and with none, a layer without a default, and
// transitions with and without a layer and a value.
const char* kButton = R"({
  "clips": [
    {"name": "idle", "loop": true, "tracks": [
      {"property": "scale", "keys": [[0.5, [1, 1]], [0, [0.9, 0.9]]]},
      {"path": "Glow", "property": "testGlow", "keys": [[0, 0], [1.5, 1]]}]},
    {"name": "OnExit", "length": 0.4, "tracks": []}
  ],
  "parameters": {"isPlay": false, "other": true},
  "layers": [
    {"name": "Base Layer", "default": "Idle", "states": [
      {"name": "OnExit"}, {"name": "Idle", "clip": "idle", "speed": 2}, {"name": "Empty"}]},
    {"name": "Overlay", "states": [{"name": "Pulse", "clip": "idle"}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "OnExit", "parameter": "isPlay"},
    {"layer": "Overlay", "from": "Pulse", "to": "Pulse", "parameter": "other", "value": false}
  ],
  "speed": 0.5,
  "updateMode": "UnscaledTime"
})";

// Registers the custom property that kButton's second track names. Without it the settings would
// be rejected as naming an unknown property. The registry is shared by all tests, so TearDown
// takes the name out again.
class AnimatorSettingsTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    AnimatedProperties::Register("testGlow", [](Node&, float) {});
  }
  void TearDown() override {
    AnimatedProperties::Unregister("testGlow");
    HostTest::TearDown();
  }
};

TEST_F(AnimatorSettingsTest, ReadsClipsLayersParametersAndTransitions) {
  auto c = AnimatorController::FromJson(json::parse(kButton));
  ASSERT_EQ(c->clips.size(), 2u);
  const auto* idle = c->FindClip("idle");
  ASSERT_NE(idle, nullptr);
  EXPECT_TRUE(idle->loop);
  EXPECT_FLOAT_EQ(idle->length, 1.5f);  // no "length": the last key's time
  ASSERT_EQ(idle->tracks.size(), 2u);
  EXPECT_EQ(idle->tracks[0].path, "");
  EXPECT_TRUE(idle->tracks[0].isVector);
  EXPECT_FLOAT_EQ(idle->tracks[0].keys.front().time, 0);  // keys in time order
  EXPECT_EQ(idle->tracks[1].path, "Glow");
  EXPECT_FALSE(idle->tracks[1].isVector);
  EXPECT_FLOAT_EQ(c->FindClip("OnExit")->length, 0.4f);
  EXPECT_FALSE(c->FindClip("OnExit")->loop);

  ASSERT_EQ(c->layers.size(), 2u);
  EXPECT_EQ(c->GetLayerIndex("Base Layer"), 0);
  EXPECT_EQ(c->GetLayerIndex("Overlay"), 1);
  const auto& base = c->layers[0];
  // The default names "Idle", the second state listed, so the index is 1 and not simply the first.
  EXPECT_EQ(base.DefaultStateIndex(), 1);
  EXPECT_EQ(base.states[0].clip.get(), c->FindClip("OnExit"));  // the clip of the state's name
  // States point at the controller's own clip and hold no copy; "Pulse" on the other layer uses
  // "idle" as well.
  EXPECT_EQ(base.states[1].clip.get(), idle);
  EXPECT_FLOAT_EQ(base.states[1].speed, 2);
  EXPECT_EQ(base.states[2].clip, nullptr);
  // Without a "default" a layer starts in its first state.
  EXPECT_EQ(c->layers[1].DefaultStateIndex(), 0);

  EXPECT_EQ(c->parameters.at("isPlay"), false);
  EXPECT_EQ(c->parameters.at("other"), true);
  // A transition that names no layer goes to the first one, and one without a "value" waits for
  // true.
  ASSERT_EQ(base.transitions.size(), 1u);
  EXPECT_EQ(base.transitions[0].to, "OnExit");
  EXPECT_TRUE(base.transitions[0].value);
  ASSERT_EQ(c->layers[1].transitions.size(), 1u);
  EXPECT_FALSE(c->layers[1].transitions[0].value);
}

TEST_F(AnimatorSettingsTest, TheRegisteredComponentTakesItsSettings) {
  engine::RegisterAnimComponents();
  const auto* type = engine::ComponentRegistry::Find("Animator");
  ASSERT_NE(type, nullptr);
  ASSERT_TRUE(type->create && type->apply);
  auto component = type->create();
  // Applying a component's settings takes a reader for sprites, colours, fonts and node
  // references. An animator's settings hold none of these, so empty answers are enough.
  struct NoReader : engine::TemplateReader {
    std::shared_ptr<engine::Sprite> ReadSprite(const json&) const override { return nullptr; }
    engine::Color ReadColor(const json&) const override { return {}; }
    std::shared_ptr<engine::Font> ReadFont(const json&) const override { return nullptr; }
    void BindNode(const std::string&, std::function<void(Node*)>) const override {}
  } reader;
  // The settings are applied before the component sits on a node, so at this point there is
  // nothing to sample. The default state must still be current once AddComponent has attached it.
  type->apply(*component, json::parse(kButton), reader);
  Node* node = Node::Create("Button");
  auto* animator = dynamic_cast<Animator*>(node->AddComponent(std::move(component)));
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->TypeName(), "Animator");
  EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
  EXPECT_EQ(animator->updateMode(), AnimatorUpdateMode::UnscaledTime);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_EQ(animator->animationClips().size(), 2u);
}

TEST_F(AnimatorSettingsTest, AViewTemplateWithAnAnimatorPlaysAtOnce) {
  engine::RegisterAnimComponents();
  const std::string animator = R"({"type": "Animator",
    "clips": [{"name": "OnEnter", "length": 0.5, "tracks": [
      {"path": "Panel", "property": "scale", "keys": [[0, [0.5, 0.5]], [0.5, [1, 1]]]}]}],
    "layers": [{"name": "Base Layer", "states": [{"name": "OnEnter"}]}]})";
  const std::string view = R"({"root": {"name": "PauseView", "components": [)" + animator +
                           R"(], "children": [{"name": "Panel"}]}})";
  std::string broken = view;
  // Shortens the last key's value to one number where a scale needs two. The 13 is the length of
  // the text searched for, and the first key, which starts with 0, does not match it.
  broken.replace(broken.find("[0.5, [1, 1]]"), 13, "[0.5, [1]]");
  engine::Templates::SetSource([&](const std::string& path) -> std::optional<std::string> {
    if (path == "views/pause.json") return view;
    if (path == "views/broken.json") return broken;
    return std::nullopt;
  });
  Node* root = engine::Templates::Instantiate("views/pause.json");
  ASSERT_NE(root, nullptr);
  auto* a = root->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetLayerIndex("Base Layer"), 0);
  // Half of 0.5 s is 0.25 s, halfway from 0.5 to 1, so the panel stands at 0.75 without a frame
  // having run.
  EXPECT_TRUE(a->Play("OnEnter", 0, 0.5f));
  EXPECT_FLOAT_EQ(root->Find("Panel")->rect().localScale().x, 0.75f);

  engine::LogCapture log;
  EXPECT_EQ(engine::Templates::Instantiate("views/broken.json"), nullptr);
  // The index path leads to the second key's value: clip 0, track 0, key 1, element 1. The message
  // on failure looks at the first log line only if there is one.
  EXPECT_TRUE(log.Contains("clips[0].tracks[0].keys[1][1]")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
}

struct BadCase {
  const char* settings;
  const char* setting;  // the name the error must give
};

TEST_F(AnimatorSettingsTest, BadSettingsNameTheSetting) {
  // A valid layer list with states A and B, shared by the cases below so that the entry added by
  // each is the only thing wrong.
  const std::string layers = R"("layers": [{"name": "Base Layer", "states": [{"name": "A"}, {"name": "B"}]}])";
  auto with = [&](const std::string& rest) { return "{" + layers + (rest.empty() ? "" : ", " + rest) + "}"; };
  // Wraps one track in an otherwise valid clip, so its path always begins with clips[0].tracks[0].
  auto track = [&](const std::string& t) { return with(R"("clips": [{"name": "c", "tracks": [)" + t + "]}]"); };
  // Each pair is a settings text and the path its error must give. A wrong value is named in full,
  // as in layers[0].states[0].speed. A clip, layer or track that lacks a required entry is named
  // itself: a clip without a name gives clips[0]. The top-level layer list has no enclosing path,
  // so a missing one is named "layers".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{}", "layers"},
      {R"({"layers": []})", "layers"},
      {R"({"layers": [{"states": []}]})", "layers[0]"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})", "layers[0].states[1].name"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "nope"}]}]})", "layers[0].states[0].clip"},
      {R"({"layers": [{"name": "L", "default": "Z", "states": [{"name": "A"}]}]})", "layers[0].default"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "speed": "fast"}]}]})", "layers[0].states[0].speed"},
      {R"({"layers": [{"name": "L", "states": []}, {"name": "L", "states": []}]})", "layers[1].name"},
      {with(R"("clips": [{"name": "c", "length": -1}])"), "clips[0].length"},
      {with(R"("clips": [{"name": "c"}, {"name": "c"}])"), "clips[1].name"},
      {with(R"("clips": [{"length": 1}])"), "clips[0]"},
      {with(R"("clips": {"name": "c"})"), "clips"},
      {track(R"({"property": "colour", "keys": [[0, 1]]})"), "clips[0].tracks[0].property"},
      {track(R"({"keys": [[0, 1]]})"), "clips[0].tracks[0]"},
      {track(R"({"property": "rotation", "keys": []})"), "clips[0].tracks[0].keys"},
      {track(R"({"property": "rotation", "keys": [[0, 1], [1]]})"), "clips[0].tracks[0].keys[1]"},
      {track(R"({"property": "rotation", "keys": [[0, [1, 2]]]})"), "clips[0].tracks[0].keys[0][1]"},
      {track(R"({"property": "scale", "keys": [[0, 1]]})"), "clips[0].tracks[0].keys[0][1]"},
      {track(R"({"property": "scale", "keys": [[0, [1, "2"]]]})"), "clips[0].tracks[0].keys[0][1][1]"},
      {track(R"({"property": "scale", "keys": [[-0.5, [1, 1]]]})"), "clips[0].tracks[0].keys[0][0]"},
      {track(R"({"path": 3, "property": "scale", "keys": [[0, [1, 1]]]})"), "clips[0].tracks[0].path"},
      {with(R"("parameters": {"isPlay": 1})"), "parameters.isPlay"},
      {with(R"("transitions": [{"from": "A", "to": "C", "parameter": "p"}], "parameters": {"p": true})"),
       "transitions[0].to"},
      {with(R"("transitions": [{"from": "A", "to": "B", "parameter": "p"}])"), "transitions[0].parameter"},
      {with(R"("transitions": [{"layer": "X", "from": "A", "to": "B", "parameter": "p"}], "parameters": {"p": true})"),
       "transitions[0].layer"},
      {with(R"("transitions": [{"from": "A", "to": "B", "parameter": "p", "value": "yes"}],)"
            R"( "parameters": {"p": true})"),
       "transitions[0].value"},
      {with(R"("speed": "fast")"), "speed"},
      {with(R"("updateMode": "Realtime")"), "updateMode"},
  };
  // One animator takes every case in turn, so a controller set by any of them would still be there
  // for the check at the end.
  Node* node = Node::Create("n");
  auto* animator = node->AddComponent<Animator>();
  for (const auto& [settings, setting] : cases) {
    try {
      engine::ApplyAnimatorSettings(*animator, json::parse(settings));
      // Reached only when no exception came. An exception of another type is not caught below and
      // fails the test as well.
      ADD_FAILURE() << "accepted: " << settings;
    } catch (const TemplateError& e) {
      // The quotes are part of the search, so "layers[0]" is not satisfied by an error that names
      // the longer "layers[0].default".
      EXPECT_NE(std::string(e.what()).find("\"" + setting + "\""), std::string::npos)
          << "wanted \"" << setting << "\" in: " << e.what();
    }
  }
  EXPECT_THROW(AnimatorController::FromJson(json::array()), TemplateError);
  // The cases with a bad "speed" and "updateMode" have valid layers, so this also demands that
  // every setting is read before the controller is set.
  EXPECT_EQ(animator->controller(), nullptr);  // nothing was applied from a bad setting
}

}  // namespace
