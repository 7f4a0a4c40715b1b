/*
 * Supplies the components and the fixture that the template tests run on. SetUp registers the
 * component types and points the shared events pointer at the fixture's list; from then on Awake
 * and OnEnable append to that list until TearDown sets the pointer back to null. The registered
 * functions turn JSON settings into fields, and hand references to other nodes to the reader as
 * callbacks.
 */
#include "TemplateTestSupport.h"
#include <nlohmann/json.hpp>

#include "platform/io/Paths.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"

namespace templatetest {

using engine::ComponentRegistry;
using engine::Node;
using engine::TemplateError;
using engine::TemplateReader;
using nlohmann::json;

// Returned by reference so that the fixture can assign it. While it is null the components record
// nothing.
Events*& CurrentEvents() {
  static Events* events = nullptr;
  return events;
}

std::size_t CountNodes(const Node* node) {
  std::size_t n = 1;
  for (std::size_t i = 0; i < node->childCount(); ++i) n += CountNodes(node->GetChild(i));
  return n;
}

void Recorder::Awake() {
  if (auto* events = CurrentEvents()) {
    events->calls.push_back("Awake " + node()->Path() + " " + TypeName());
    // Counted from the root, not from this node, so a tree that was still being built at Awake
    // would show up as a smaller number.
    events->treeSizesAtAwake.push_back(CountNodes(node()->root()));
  }
}

void Recorder::OnEnable() {
  if (auto* events = CurrentEvents()) events->calls.push_back("OnEnable " + node()->Path() + " " + TypeName());
}

void TestButton::Awake() {
  // Sampled inside Awake, because a look after loading could not tell whether the target was bound
  // in time.
  boundAtAwake = static_cast<bool>(target);
  Recorder::Awake();
}

void TestView::Awake() {
  boundAtAwake = title && play;
  Recorder::Awake();
}

void RegisterTestComponents() {
  ComponentRegistry::Register<TestProbe>("TestProbe");
  ComponentRegistry::Register<TestImage>("TestImage", [](TestImage& c, const json& s, const TemplateReader& r) {
    if (s.contains("sprite")) c.sprite = r.ReadSprite(s["sprite"]);
    if (s.contains("color")) c.color = r.ReadColor(s["color"]);
  });
  ComponentRegistry::Register<TestText>("TestText", [](TestText& c, const json& s, const TemplateReader& r) {
    if (s.contains("font")) c.font = r.ReadFont(s["font"]);
    c.text = s.value("text", "");
  });
  ComponentRegistry::Register<TestButton>("TestButton", [](TestButton& c, const json& s, const TemplateReader& r) {
    std::string path = s.value("target", "");
    // The path is captured by copy because the error text needs it after this function may have
    // returned; the component is captured by reference and has to outlive the binding.
    r.BindNode(path, [&c, path](Node* n) {
      c.target = n->GetComponent<TestImage>();
      if (!c.target) throw TemplateError("no TestImage at \"" + path + "\"");
    });
  });
  ComponentRegistry::Register<TestView>("TestView", [](TestView& c, const json& s, const TemplateReader& r) {
    r.BindNode(s.value("title", "Title"), [&c](Node* n) { c.title = n; });
    // A node without a TestButton leaves play empty and throws nothing, unlike the target of
    // TestButton above.
    r.BindNode(s.value("play", "Play"), [&c](Node* n) { c.play = n->GetComponent<TestButton>(); });
  });
  ComponentRegistry::Register<TestStrict>("TestStrict", [](TestStrict& c, const json& s, const TemplateReader&) {
    const json& value = s.at("value");
    // A fraction such as 1.5 is refused as well, since the check accepts integers alone.
    if (!value.is_number_integer()) throw TemplateError("\"value\" must be a number");
    c.value = value.get<int>();
  });
}

void TemplateTest::SetUp() {
  HostTest::SetUp();
  RegisterTestComponents();
  CurrentEvents() = &events;
}

void TemplateTest::TearDown() {
  CurrentEvents() = nullptr;
  engine::Templates::SetLayerResolver({});
  HostTest::TearDown();
}

void TemplateTest::UseFixtures() {
  engine::Paths::SetPackagePath(testsupport::SourcePath("tests/platform/template/fixtures"));
}

void TemplateTest::Serve(std::map<std::string, std::string> files) {
  engine::Templates::SetSource([this, files = std::move(files)](const std::string& path) -> std::optional<std::string> {
    // Counted before the lookup, so a request for an unknown path counts too. The hook captures
    // the fixture and must not be called once that is gone.
    ++reads[path];
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  });
}

}  // namespace templatetest
