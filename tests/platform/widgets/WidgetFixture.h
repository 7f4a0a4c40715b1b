#pragma once
// A small UI world for widget tests: a 1080 × 1920 screen, an event system, helpers that
// build canvases and rectangles by pixel geometry, and pointer gestures that run one frame
// per event (so each event is handled in the input phase of its own frame).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "TestHost.h"
#include "platform/device/Device.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/GraphicRaycaster.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/input/EventSystem.h"
#include "platform/widgets/input/Input.h"

namespace widgettest {

using engine::Node;
using engine::Vector2;

class WidgetTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    engine::Device::SetScreenSize(1080, 1920);
    eventSystemNode = Node::Create("EventSystem");
    eventSystem = eventSystemNode->AddComponent<engine::EventSystem>();
  }
  void TearDown() override {
    engine::Device::Reset();
    HostTest::TearDown();
  }

public:
  // An overlay canvas over the whole screen at scale 1 that takes taps.
  Node* MakeCanvas(const std::string& name, Node* parent = nullptr) {
    Node* n = Node::Create(name, parent);
    n->AddComponent<engine::Canvas>();
    n->AddComponent<engine::GraphicRaycaster>();
    return n;
  }
  // A rectangle whose pivot sits `center` from the parent's centre.
  static Node* MakeRect(const std::string& name, Node* parent, Vector2 center, Vector2 size) {
    Node* n = Node::Create(name, parent);
    n->rect().SetAnchoredPosition(center);
    n->rect().SetSizeDelta(size);
    return n;
  }
  static engine::Image* MakeImage(const std::string& name, Node* parent, Vector2 center, Vector2 size) {
    return MakeRect(name, parent, center, size)->AddComponent<engine::Image>();
  }

  // Screen position of a point given in a node's local space.
  static Vector2 ScreenOf(Node* n, Vector2 local) { return n->rect().TransformPoint(local); }

  void Down(Vector2 p, int finger = 0) {
    engine::Input::InjectPointer(finger, engine::PointerPhase::Down, p);
    Frames(1);
  }
  void MoveTo(Vector2 p, int finger = 0) {
    engine::Input::InjectPointer(finger, engine::PointerPhase::Move, p);
    Frames(1);
  }
  void Up(Vector2 p, int finger = 0) {
    engine::Input::InjectPointer(finger, engine::PointerPhase::Up, p);
    Frames(1);
  }
  void Tap(Vector2 p, int finger = 0) {
    Down(p, finger);
    Up(p, finger);
  }
  // Down at `from`, moves in `steps` equal steps to `to`, up at `to`.
  void Drag(Vector2 from, Vector2 to, int steps = 4, int finger = 0) {
    Down(from, finger);
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), finger);
    Up(to, finger);
  }

  Node* eventSystemNode = nullptr;
  engine::EventSystem* eventSystem = nullptr;
};

// A template reader for settings tests: sprites and fonts by name, colours as [r, g, b, a],
// node paths resolved against a root once Resolve is called.
class FakeReader : public engine::TemplateReader {
public:
  std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;

  std::shared_ptr<engine::Sprite> ReadSprite(const nlohmann::json& value) const override {
    if (!value.is_string()) throw engine::TemplateError("sprite names only");
    auto it = sprites.find(value.get<std::string>());
    return it == sprites.end() ? nullptr : it->second;
  }
  engine::Color ReadColor(const nlohmann::json& value) const override {
    if (!value.is_array() || value.size() != 4) throw engine::TemplateError("colour must be [r, g, b, a]");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
  }
  std::shared_ptr<engine::Font> ReadFont(const nlohmann::json& value) const override {
    auto font = std::make_shared<engine::Font>();
    font->name = value.get<std::string>();
    return font;
  }
  void BindNode(const std::string& path, std::function<void(Node*)> assign) const override {
    binds_.push_back({path, std::move(assign)});
  }
  // Runs the bindings against `root`, as a template does once its tree exists.
  void Resolve(Node* root) const {
    auto binds = std::move(binds_);
    binds_.clear();
    for (auto& [path, assign] : binds) {
      Node* n = path.empty() ? root : root->Find(path);
      if (!n) throw engine::TemplateError("no node " + path);
      assign(n);
    }
  }

private:
  mutable std::vector<std::pair<std::string, std::function<void(Node*)>>> binds_;
};

}  // namespace widgettest
