#pragma once
// Support for the template tests: small component types registered under test names, and a
// fixture that registers them, records their lifecycle calls and serves template text from
// memory or from the fixtures folder. Each component records its Awake and OnEnable as
// "<call> <node path> <type>", and at Awake also how many nodes its whole tree held.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestHost.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace templatetest {

struct Events {
  std::vector<std::string> calls;
  std::vector<std::size_t> treeSizesAtAwake;
};
// The list the components write to; set by the fixture.
Events*& CurrentEvents();

// Nodes in the subtree of `node`, itself included.
std::size_t CountNodes(const engine::Node* node);

class Recorder : public engine::Component {
protected:
  void Awake() override;
  void OnEnable() override;
};

// "TestProbe": no settings.
class TestProbe : public Recorder {
public:
  std::string TypeName() const override { return "TestProbe"; }
};

// "TestImage": "sprite", "color".
class TestImage : public Recorder {
public:
  std::string TypeName() const override { return "TestImage"; }
  std::shared_ptr<engine::Sprite> sprite;
  engine::Color color = engine::Color::White();
};

// "TestText": "font", "text".
class TestText : public Recorder {
public:
  std::string TypeName() const override { return "TestText"; }
  std::shared_ptr<engine::Font> font;
  std::string text;
};

// "TestButton": "target", the path of the node whose TestImage is the button's graphic.
class TestButton : public Recorder {
public:
  std::string TypeName() const override { return "TestButton"; }
  engine::Ref<TestImage> target;
  bool boundAtAwake = false;

protected:
  void Awake() override;
};

// "TestView": "title" (a node) and "play" (the node of a TestButton).
class TestView : public Recorder {
public:
  std::string TypeName() const override { return "TestView"; }
  engine::Ref<engine::Node> title;
  engine::Ref<TestButton> play;
  bool boundAtAwake = false;

protected:
  void Awake() override;
};

// "TestStrict": "value" must be present (a missing one throws a JSON error, not a
// TemplateError) and a number (anything else is a TemplateError).
class TestStrict : public Recorder {
public:
  std::string TypeName() const override { return "TestStrict"; }
  int value = 0;
};

void RegisterTestComponents();

class TemplateTest : public testsupport::HostTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Templates come from the files next to the tests.
  void UseFixtures();
  // Templates come from `files` (path to text); `reads` counts each read by path.
  void Serve(std::map<std::string, std::string> files);
  std::vector<std::string> TakeCalls() { return std::exchange(events.calls, {}); }

  Events events;
  std::map<std::string, int> reads;
};

}  // namespace templatetest
