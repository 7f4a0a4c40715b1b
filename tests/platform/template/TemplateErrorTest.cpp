// Bad templates: each is reported as one error line naming the file, the node path and the
// problem, gives nullptr, and leaves no node or component behind, nothing of it having woken.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "TemplateTestSupport.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRuntime.h"
#include "platform/scene/Template.h"

namespace templatetest {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Node;
using engine::Templates;

// Feeds broken templates to Templates::Instantiate and checks both the error line and that nothing
// stays behind. Each row of kCases holds the files to serve, the template to instantiate and the
// parts its error line must contain, and the parameterised test runs the row twice, under a parent
// and as a root. Counts of scene roots and live components are taken before the attempts and
// compared after each one. Faults that need steps of their own, such as a destroyed parent or a
// source that changes between reads, have separate tests after the table.
struct BadCase {
  // Also becomes the test's name, with other characters than letters and digits turned into
  // underscores. Two rows must therefore still differ after that change, as GoogleTest refuses
  // duplicate names.
  const char* what;
  std::map<std::string, std::string> files;
  // The path given to Instantiate. It differs from the file below when the fault lies in a nested
  // template, and then the line must name both.
  const char* top;
  // What the error line must name: `Template "<file>"`, `at "<node>"` (none for file-level
  // faults), and the problem.
  const char* file;
  // The path runs from the instantiated root through nested templates: a fault on Icon inside
  // n.json, placed as N under A, is A/N/Icon. An empty string is also checked, as the line must
  // then have no node part at all.
  const char* node;
  // Matched as a substring, so a row may give only the fixed part of a message whose remainder
  // comes from elsewhere, such as an exception's own text.
  const char* problem;
};

// A root with an awake-recording component first, so a build that fails later shows
// whether anything woke.
std::string Tree(const std::string& children) {
  // The argument is pasted unquoted between the brackets of the children array, so it may be any
  // JSON text. A child named B is reported as A/B, and Tree("7") makes a child that is no object,
  // reported as A/? because it has no name to show.
  return R"({"root": {"name": "A", "components": [{"type": "TestProbe"}], "children": [)" + children + "]}}";
}

// clang-format off
const BadCase kCases[] = {
    // File-level faults.
    {"missing file", {}, "none.json", "none.json", "", "cannot read the file"},
    {"bad JSON", {{"t.json", R"({"root": {"name": "A",})"}}, "t.json", "t.json", "", "bad JSON"},
    {"neither root nor roots", {{"t.json", R"({"colors": {}})"}}, "t.json", "t.json", "",
     "either \"root\" or \"roots\""},
    {"unknown top-level key", {{"t.json", R"({"root": {}, "sprite": {}})"}}, "t.json", "t.json", "",
     "unknown top-level key \"sprite\""},
    {"scene template as a view", {{"t.json", R"({"roots": []})"}}, "t.json", "t.json", "", "no single root"},
    {"path leaving the resources", {}, "../t.json", "../t.json", "", "leaves the resources folder"},
    {"absolute path", {}, "/etc/t.json", "/etc/t.json", "", "must be relative"},
    {"bad declared sprite",
     {{"t.json", R"({"sprites": {"panel": {"texture": "p.png", "border": [1, 2]}}, "root": {}})"}},
     "t.json", "t.json", "", "sprites.panel: \"border\" must be [left, bottom, right, top]"},
    {"bad declared colour", {{"t.json", R"({"colors": {"x": "#12"}, "root": {}})"}}, "t.json", "t.json", "",
     "\"colors.x\" must be"},

    // Faults of one node or one component.
    {"unknown component type", {{"t.json", Tree(R"({"name": "B", "components": [{"type": "Nope"}]})")}},
     "t.json", "t.json", "A/B", "unknown component type \"Nope\""},
    {"component without a type", {{"t.json", Tree(R"({"name": "B", "components": [{"color": "#fff"}]})")}},
     "t.json", "t.json", "A/B", "a component needs a \"type\""},
    {"TemplateError from a component",
     {{"t.json", Tree(R"({"name": "B", "components": [{"type": "TestStrict", "value": "x"}]})")}},
     "t.json", "t.json", "A/B", "component \"TestStrict\": \"value\" must be a number"},
    {"other exception from a component", {{"t.json", Tree(R"({"name": "B", "components": [{"type": "TestStrict"}]})")}},
     "t.json", "t.json", "A/B", "component \"TestStrict\": "},
    {"unknown sprite name",
     {{"t.json", Tree(R"({"name": "B", "components": [{"type": "TestImage", "sprite": "nope"}]})")}},
     "t.json", "t.json", "A/B", "component \"TestImage\": unknown sprite \"nope\""},
    {"unknown colour name",
     {{"t.json", Tree(R"({"name": "B", "components": [{"type": "TestImage", "color": "nope"}]})")}},
     "t.json", "t.json", "A/B", "unknown colour \"nope\""},
    {"short hex colour",
     {{"t.json", Tree(R"({"name": "B", "components": [{"type": "TestImage", "color": "#12345"}]})")}},
     "t.json", "t.json", "A/B", "\"color\" must be"},
    {"bad hex digit",
     {{"t.json", Tree(R"({"name": "B", "components": [{"type": "TestImage", "color": "#GG0000"}]})")}},
     "t.json", "t.json", "A/B", "\"color\" must be"},
    {"colour out of range",
     {{"t.json", Tree(R"({"name": "B", "components": [{"type": "TestImage", "color": [2, 0, 0]}]})")}},
     "t.json", "t.json", "A/B", "\"color\" must be"},
    {"inline sprite without texture",
     {{"t.json", Tree(R"({"name": "B", "components": [{"type": "TestImage", "sprite": {"rect": [0, 0, 1, 1]}}]})")}},
     "t.json", "t.json", "A/B", "a sprite needs a \"texture\""},
    {"bad field path",
     {{"t.json", Tree(R"({"name": "B", "components": [{"type": "TestButton", "target": "C/D"}]})")}},
     "t.json", "t.json", "A/B", "component \"TestButton\": field path \"C/D\" names no node"},
    {"binding that throws",
     {{"t.json", Tree(R"({"name": "B", "components": [{"type": "TestButton", "target": ""}]})")}},
     "t.json", "t.json", "A/B", "no TestImage at \"\""},
    {"unknown layer", {{"t.json", Tree(R"({"name": "B", "layer": "Nope"})")}},
     "t.json", "t.json", "A/B", "unknown layer \"Nope\""},
    {"bad rect value", {{"t.json", Tree(R"({"name": "B", "rect": {"pivot": [1]}})")}},
     "t.json", "t.json", "A/B", "\"rect.pivot\" must be [x, y]"},
    {"bad scale", {{"t.json", Tree(R"({"name": "B", "rect": {"scale": "big"}})")}},
     "t.json", "t.json", "A/B", "\"rect.scale\" must be [x, y] or a number"},
    {"unknown rect key", {{"t.json", Tree(R"({"name": "B", "rect": {"size": [1, 1]}})")}},
     "t.json", "t.json", "A/B", "unknown rect key \"size\""},
    {"unknown node key", {{"t.json", Tree(R"({"name": "B", "chidren": []})")}},
     "t.json", "t.json", "A/B", "unknown node key \"chidren\""},
    {"bad active flag", {{"t.json", Tree(R"({"name": "B", "active": "no"})")}},
     "t.json", "t.json", "A/B", "\"active\" must be true or false"},
    {"node that is not an object", {{"t.json", Tree("7")}}, "t.json", "t.json", "A/?", "must be a JSON object"},

    // Faults of nested templates.
    {"missing nested file", {{"t.json", Tree(R"({"template": "gone.json"})")}},
     "t.json", "gone.json", "A/gone", "cannot read the file"},
    {"bad JSON in a nested file", {{"t.json", Tree(R"({"template": "n.json", "name": "N"})")}, {"n.json", "[1,"}},
     "t.json", "n.json", "A/N", "bad JSON"},
    {"fault inside a nested file",
     {{"t.json", Tree(R"({"template": "n.json", "name": "N"})")},
      {"n.json", R"({"root": {"children": [
                      {"name": "Icon", "components": [{"type": "TestImage", "sprite": "x"}]}]}})"}},
     "t.json", "n.json", "A/N/Icon", "unknown sprite \"x\""},
    {"scene template nested", {{"t.json", Tree(R"({"template": "s.json"})")}, {"s.json", R"({"roots": []})"}},
     "t.json", "s.json", "A/s", "a scene template cannot be nested"},
    {"bad key on a reference", {{"t.json", Tree(R"({"template": "n.json", "name": "N", "children": []})")}},
     "t.json", "t.json", "A/N", "a nested template takes only"},
    {"bad override value",
     {{"t.json", Tree(R"({"template": "n.json", "name": "N", "rect": {"rotation": "x"}})")},
      {"n.json", R"({"root": {}})"}},
     "t.json", "t.json", "A/N", "\"rect.rotation\" must be a number"},
    {"cycle through two files",
     {{"a.json", Tree(R"({"template": "b.json", "name": "B"})")},
      {"b.json", R"({"root": {"name": "B", "children": [{"template": "a.json", "name": "Again"}]}})"}},
     "a.json", "b.json", "A/B/Again", "nested template cycle a.json -> b.json -> a.json"},
    {"template that holds itself", {{"self.json", Tree(R"({"template": "./self.json", "name": "Me"})")}},
     "self.json", "self.json", "A/Me", "nested template cycle self.json -> self.json"},
};
// clang-format on

class TemplateErrorTest : public TemplateTest, public ::testing::WithParamInterface<BadCase> {};

// A failed build must undo itself completely: no child under the parent, no new scene root, no
// extra component and no recorded wake call.
TEST_P(TemplateErrorTest, IsReportedOnceAndLeavesNothingBehind) {
  const BadCase& c = GetParam();
  Serve(c.files);
  Node* parent = Node::Create("Parent");
  engine::Scene& scene = engine::SceneManager::GetActiveScene();
  // Both counts are taken after the parent is created, so the parent is part of the baseline and
  // any difference comes from the failed template.
  const std::size_t roots = scene.rootCount();
  const std::size_t components = engine::SceneRuntime::ComponentCount();

  LogCapture log;
  // The cast gives both list elements the type Node*; with a bare nullptr the element type could
  // not be deduced. The null pass matters because a leftover tree would then be a scene root,
  // which the parent's child count would not reveal.
  for (Node* under : {parent, static_cast<Node*>(nullptr)}) {
    SCOPED_TRACE(under ? "under a parent" : "as a root");
    // One capture serves both passes, so the first pass's error must go before the second pass
    // counts its lines.
    log.Clear();
    EXPECT_EQ(Templates::Instantiate(c.top, under), nullptr);
    auto lines = log.Lines();
    // Fatal, since the next statement reads lines[0] and an empty log has no such element.
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0].text;
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(line.find("Template \"" + std::string(c.file) + "\""), std::string::npos) << line;
    // With t.json instantiated and the fault in n.json, the line must name n.json as the template
    // and also hold (in "t.json").
    if (std::string(c.file) != c.top) {
      EXPECT_NE(line.find("(in \"" + std::string(c.top) + "\")"), std::string::npos) << line;
    }
    if (*c.node) {
      EXPECT_NE(line.find(" at \"" + std::string(c.node) + "\""), std::string::npos) << line;
    } else {
      EXPECT_EQ(line.find(" at \""), std::string::npos) << line;
    }
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    // Messages can carry text from a parser or an exception, and even then the report has to stay
    // on one line.
    EXPECT_EQ(line.find('\n'), std::string::npos);

    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_EQ(scene.rootCount(), roots);
    EXPECT_EQ(engine::SceneRuntime::ComponentCount(), components);
    EXPECT_TRUE(events.calls.empty());
  }
}

// Builds each test's name from the row's description: "cycle through two files" becomes
// cycle_through_two_files, as GoogleTest takes only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(BadTemplates, TemplateErrorTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                           std::string name;
                           // The cast to unsigned char is needed because isalnum is undefined for
                           // negative values, which a plain char can hold.
                           for (const char* p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

class TemplateFaultTest : public TemplateTest {};

TEST_F(TemplateFaultTest, TheNodePathStartsWithTheNameGivenToTheCopy) {
  Serve({{"t.json", Tree(R"({"name": "B", "components": [{"type": "Nope"}]})")}});
  LogCapture log;
  // The template calls its root A, but the instance is named Copy, so the reported path is Copy/B
  // and not A/B.
  EXPECT_EQ(Templates::Instantiate("t.json", nullptr, "Copy"), nullptr);
  EXPECT_TRUE(log.Contains("Template \"t.json\" at \"Copy/B\": unknown component type \"Nope\""))
      << log.Lines()[0].text;
}

TEST_F(TemplateFaultTest, ADestroyedParentGetsNoCopy) {
  Serve({{"t.json", R"({"root": {"name": "A", "components": [{"type": "TestProbe"}]}})"}});
  Node* parent = Node::Create("Parent");
  Node::Destroy(parent);
  engine::Scene& scene = engine::SceneManager::GetActiveScene();
  // Counted after Destroy, so whatever that call does to the scene at once is already in the
  // baseline.
  const std::size_t roots = scene.rootCount();
  LogCapture log;
  EXPECT_EQ(Templates::Instantiate("t.json", parent), nullptr);
  EXPECT_TRUE(log.Contains("Template \"t.json\": the parent \"Parent\" is destroyed"));
  EXPECT_EQ(scene.rootCount(), roots);
  EXPECT_TRUE(events.calls.empty());
}

TEST_F(TemplateFaultTest, AFailedReadIsNotCachedAndAGoodOneIs) {
  std::string text = "{";
  // The lambda holds text by reference, so assigning to text later changes what the next read of
  // the same path returns.
  Templates::SetSource([&](const std::string& path) -> std::optional<std::string> {
    ++reads[path];
    return text;
  });
  EXPECT_EQ(Templates::Instantiate("t.json"), nullptr);
  text = R"({"root": {"name": "A"}})";
  EXPECT_NE(Templates::Instantiate("t.json"), nullptr);
  EXPECT_NE(Templates::Instantiate("t.json"), nullptr);
  // Three calls, two reads: the broken text is read and not kept, the good text is read again, and
  // the third call is served from the cache. Caching the failure would have made the second call
  // fail too.
  EXPECT_EQ(reads["t.json"], 2);
}

}  // namespace
}  // namespace templatetest
