// Instances of good templates: tree shape, node data, rect data, settings, sprites, colours,
// fonts, field binding, nested templates with overrides, and when components wake.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TemplateTestSupport.h"
#include "platform/core/Log.h"
#include "platform/scene/Template.h"

namespace templatetest {
namespace {

using engine::Color;
using engine::Node;
using engine::Templates;
using engine::Vector2;

// Instantiates good templates under a fresh Canvas node and inspects the trees they make. Many
// tests use the fixture files through view.json, which nests a row template twice as Row1 and
// Row2; the others serve small templates written inline. Data is followed from the JSON through
// the providers and resolvers to the nodes and the test components, which record when they woke
// and whether their fields were bound by then. Canvas is the parent in these tests, so hiding it
// before instantiating also shows that waking depends on the ancestors.
class TemplateInstanceTest : public TemplateTest {
protected:
  void SetUp() override {
    TemplateTest::SetUp();
    UseFixtures();
    canvas = Node::Create("Canvas");
  }
  Node* canvas = nullptr;
};

// Lists direct children only, in sibling order, so comparing the result checks names, count and
// order together.
std::vector<std::string> ChildNames(const Node* node) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < node->childCount(); ++i) names.push_back(node->GetChild(i)->name());
  return names;
}

TEST_F(TemplateInstanceTest, BuildsTheTreeWithItsNodeData) {
  Node* home = Templates::Instantiate("view.json", canvas);
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->parent(), canvas);
  EXPECT_EQ(home->name(), "Home");
  // Hidden and Row2 are inactive, yet they are still created, keep their place among the siblings
  // and can be reached with Find.
  EXPECT_EQ(ChildNames(home), (std::vector<std::string>{"Panel", "Title", "Hidden", "Row1", "Row2"}));
  EXPECT_EQ(ChildNames(home->Find("Panel")), std::vector<std::string>{"Play"});
  EXPECT_EQ(ChildNames(home->Find("Panel/Play")), std::vector<std::string>{"Label"});
  EXPECT_EQ(ChildNames(home->Find("Row1")), std::vector<std::string>{"Icon"});

  EXPECT_EQ(home->layer(), 5);  // "UI"
  EXPECT_EQ(home->Find("Panel/Play")->layer(), 3);
  // The root is on layer 5 and this child on 0, so a layer is not passed down from parent to
  // child.
  EXPECT_EQ(home->Find("Title")->layer(), 0);
  EXPECT_EQ(home->Find("Panel")->tag(), "panel");
  EXPECT_EQ(home->Find("Title")->tag(), "Untagged");

  EXPECT_TRUE(home->activeInHierarchy());
  EXPECT_FALSE(home->Find("Hidden")->activeSelf());
  EXPECT_FALSE(home->Find("Row2")->activeSelf());
  EXPECT_TRUE(home->Find("Row1/Icon")->activeInHierarchy());

  // A second copy is a tree of its own, named as asked.
  Node* copy = Templates::Instantiate("view.json", canvas, "HomeCopy");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, home);
  EXPECT_EQ(copy->name(), "HomeCopy");
  EXPECT_EQ(canvas->childCount(), 2u);
  // Compares the nodes themselves: both copies have a Panel, but not the same one.
  EXPECT_NE(copy->Find("Panel"), home->Find("Panel"));
}

TEST_F(TemplateInstanceTest, AppliesRectDataAndNestedOverrides) {
  Node* home = Templates::Instantiate("view.json", canvas);
  ASSERT_NE(home, nullptr);
  // A bare RectTransform supplies the expected values wherever a case does not expect a value of
  // its own, so a change of the engine's defaults does not break these cases.
  const engine::RectTransform defaults(nullptr);
  struct Case {
    const char* path;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float rotation;
    Vector2 scale;
  };
  // Each case lists all seven rect values, so a value that should have kept its default is checked
  // as strictly as one that was set. Panel/Play, for example, differs from the defaults only in
  // its scale.
  const Case cases[] = {
      {"", {0, 0}, {1, 1}, defaults.pivot(), defaults.anchoredPosition(), {0, 0}, 0, {1, 1}},
      {"Panel", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0}, {10, -20}, {300, 200}, 30, {2, 2}},
      {"Panel/Play",
       defaults.anchorMin(),
       defaults.anchorMax(),
       defaults.pivot(),
       defaults.anchoredPosition(),
       defaults.sizeDelta(),
       0,
       {1.5f, 0.5f}},
      // The reference moves the row; its size stays the row template's own.
      {"Row1", defaults.anchorMin(), defaults.anchorMax(), defaults.pivot(), {0, -50}, {400, 80}, 0, {1, 1}},
      {"Row2", defaults.anchorMin(), defaults.anchorMax(), defaults.pivot(), {5, 5}, {400, 80}, 0, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // An empty path stands for the instance's own root and is handled here, without asking Find.
    Node* node = *c.path ? home->Find(c.path) : home;
    ASSERT_NE(node, nullptr);
    const auto& rect = node->rect();
    EXPECT_EQ(rect.anchorMin(), c.anchorMin);
    EXPECT_EQ(rect.anchorMax(), c.anchorMax);
    EXPECT_EQ(rect.pivot(), c.pivot);
    EXPECT_EQ(rect.anchoredPosition(), c.anchoredPosition);
    EXPECT_EQ(rect.sizeDelta(), c.sizeDelta);
    EXPECT_FLOAT_EQ(rect.localRotation(), c.rotation);
    EXPECT_EQ(rect.localScale(), c.scale);
  }
}

// Follows settings from the template's declarations to the component fields: a sprite with its
// texture, rect, pivot and border, then colours, then fonts.
TEST_F(TemplateInstanceTest, SettingsReachComponentsWithDeclaredSpritesFontsAndColours) {
  Node* home = Templates::Instantiate("view.json", canvas);
  ASSERT_NE(home, nullptr);
  auto* panel = home->Find("Panel")->GetComponent<TestImage>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->sprite, nullptr);
  const engine::Sprite& sprite = *panel->sprite;
  EXPECT_EQ(sprite.name, "panel");
  ASSERT_NE(sprite.texture, nullptr);
  EXPECT_EQ(sprite.texture->path, "ui/panel.png");
  EXPECT_EQ(sprite.texture->width, 64);
  EXPECT_EQ(sprite.texture->height, 64);
  // The rect is 48 by 40 inside a 64 by 64 texture, so a sprite that wrongly took the whole
  // texture would fail here.
  EXPECT_EQ(sprite.rect, (engine::Rect{0, 0, 48, 40}));
  EXPECT_EQ(sprite.pivot, (Vector2{0.5f, 0.25f}));
  EXPECT_TRUE(sprite.HasBorder());
  // The sides are checked in the order a template's border array uses: left, bottom, right, top.
  // Four different widths make a mix-up visible.
  EXPECT_EQ(sprite.borderLeft, 12);
  EXPECT_EQ(sprite.borderBottom, 8);
  EXPECT_EQ(sprite.borderRight, 10);
  EXPECT_EQ(sprite.borderTop, 6);
  // Hex 80 is 128, and 128 / 255 is about 0.502 and not 0.5. The comparison is exact, so the
  // expected value is written as the same division.
  EXPECT_EQ(panel->color, (Color{1, 0x80 / 255.0f, 0, 1}));

  auto* play = home->Find("Panel/Play")->GetComponent<TestImage>();
  EXPECT_EQ(play->sprite, nullptr);
  EXPECT_EQ(play->color, (Color{0, 1, 0, 0x80 / 255.0f}));

  auto* label = home->Find("Panel/Play/Label")->GetComponent<TestText>();
  ASSERT_NE(label->font, nullptr);
  EXPECT_EQ(label->font->path, "fonts/wqy-microhei.ttc");
  EXPECT_EQ(label->font->name, "WenQuanYi");
  EXPECT_EQ(label->text, "Play");
  auto* title = home->Find("Title")->GetComponent<TestText>();
  ASSERT_NE(title->font, nullptr);
  EXPECT_EQ(title->font->path, "fonts/title.ttf");
  // Here the font's name equals its file name without folder and extension, while the label's font
  // above has a name unlike its file.
  EXPECT_EQ(title->font->name, "title");

  // A declared sprite is one object, shared by every instance of its template.
  auto* icon1 = home->Find("Row1/Icon")->GetComponent<TestImage>();
  auto* icon2 = home->Find("Row2/Icon")->GetComponent<TestImage>();
  ASSERT_NE(icon1->sprite, nullptr);
  EXPECT_EQ(icon1->sprite, icon2->sprite);
  EXPECT_EQ(icon1->sprite->rect, (engine::Rect{32, 64, 32, 32}));
  EXPECT_EQ(icon1->sprite->texture->path, "ui/icons.png");
}

TEST_F(TemplateInstanceTest, ReadsEveryFormOfColour) {
  struct Case {
    const char* value;
    Color expected;
  };
  // Each value is raw JSON, so the string forms carry their own quotes and the arrays have none.
  // Six hex digits or three numbers leave alpha at 1; eight digits or four numbers set it, as 80
  // at the end of #33669980 gives 128 / 255.
  const Case cases[] = {
      {R"("#336699")", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
      {R"("#33669980")", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0x80 / 255.0f}},
      {R"("#abcdef")", {0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f, 1}},
      {"[0.25, 0.5, 0.75, 0.5]", {0.25f, 0.5f, 0.75f, 0.5f}},
      {"[0.1, 0.2, 0.3]", {0.1f, 0.2f, 0.3f, 1}},
      {R"("accent")", {0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}},
      {R"("brand")", {1, 0, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The value is pasted into the same c.json each round, so the loop relies on Serve replacing
    // the earlier text, including any cached document. The two named colours are declared in both
    // forms, one as hex and one as an array.
    Serve({{"c.json", std::string(R"({"colors": {"accent": "#102030", "brand": [1, 0, 0, 0.5]},
                                      "root": {"components": [{"type": "TestImage", "color": )") +
                          c.value + "}]}}"}});
    Node* node = Templates::Instantiate("c.json", canvas);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetComponent<TestImage>()->color, c.expected);
  }
}

TEST_F(TemplateInstanceTest, InlineSpritesTakeTheirTextureFromTheProvider) {
  std::vector<std::string> asked;
  // Records each request as the path and the declared width, so the test can see what the provider
  // was told. A sprite that declares no size shows up with width 0.
  Templates::SetTextureProvider([&](const std::string& path, Vector2 declared) {
    asked.push_back(path + " " + std::to_string(static_cast<int>(declared.x)));
    auto texture = std::make_shared<engine::Texture>();
    texture->path = path;
    // The size is unlike the 512 by 512 that one sprite declares, which shows where a sprite
    // without a rect gets its size.
    texture->width = 128;
    texture->height = 32;
    return texture;
  });
  Serve({{"s.json", R"({"root": {"children": [
           {"name": "Whole", "components": [{"type": "TestImage", "sprite": {"texture": "ui/bar.png"}}]},
           {"name": "Part", "components": [{"type": "TestImage",
              "sprite": {"texture": "ui/atlas.png", "size": [512, 512], "rect": [8, 16, 24, 40],
                         "border": [2, 3, 4, 5]}}]},
           {"name": "None", "components": [{"type": "TestImage", "sprite": null}]}]}})"}});
  Node* root = Templates::Instantiate("s.json", canvas);
  ASSERT_NE(root, nullptr);
  // One request per sprite, in tree order, and none for the node whose sprite is null.
  EXPECT_EQ(asked, (std::vector<std::string>{"ui/bar.png 0", "ui/atlas.png 512"}));

  auto whole = root->Find("Whole")->GetComponent<TestImage>()->sprite;
  ASSERT_NE(whole, nullptr);
  // An inline sprite has no declared name, so it takes the texture's file name: ui/bar.png gives
  // bar.
  EXPECT_EQ(whole->name, "bar");
  EXPECT_EQ(whole->rect, (engine::Rect{0, 0, 128, 32}));  // the whole texture
  EXPECT_FALSE(whole->HasBorder());
  EXPECT_EQ(whole->pivot, (Vector2{0.5f, 0.5f}));

  auto part = root->Find("Part")->GetComponent<TestImage>()->sprite;
  ASSERT_NE(part, nullptr);
  // The rect is kept as written, although its lower edge at 16 + 40 = 56 lies beyond the
  // provider's 32 pixel high texture.
  EXPECT_EQ(part->rect, (engine::Rect{8, 16, 24, 40}));
  EXPECT_EQ(part->borderLeft, 2);
  EXPECT_EQ(part->borderBottom, 3);
  EXPECT_EQ(part->borderRight, 4);
  EXPECT_EQ(part->borderTop, 5);

  EXPECT_EQ(root->Find("None")->GetComponent<TestImage>()->sprite, nullptr);
}

// A component may use its bound fields in Awake, so binding has to be finished before anything
// wakes. The components note in boundAtAwake whether that held.
TEST_F(TemplateInstanceTest, FieldsAreBoundToTheirNodesBeforeAwake) {
  Node* home = Templates::Instantiate("view.json", canvas);
  ASSERT_NE(home, nullptr);
  auto* view = home->GetComponent<TestView>();
  EXPECT_TRUE(view->boundAtAwake);
  // The path only picks a node; the field's type decides what is bound. Here title holds the node
  // itself, while play holds the TestButton found on its node.
  EXPECT_EQ(view->title.get(), home->Find("Title"));
  EXPECT_EQ(view->play.get(), home->Find("Panel/Play")->GetComponent<TestButton>());

  auto* play = home->Find("Panel/Play")->GetComponent<TestButton>();
  EXPECT_TRUE(play->boundAtAwake);
  EXPECT_EQ(play->target.get(), home->Find("Panel/Play")->GetComponent<TestImage>());
  // A nested template's paths start at its own root.
  for (const char* row : {"Row1", "Row2"}) {
    SCOPED_TRACE(row);
    auto* button = home->Find(row)->GetComponent<TestButton>();
    // Both rows come from one template with one path, yet each button is bound to the Icon of its
    // own row.
    EXPECT_EQ(button->target.get(), home->Find(std::string(row) + "/Icon")->GetComponent<TestImage>());
  }
  EXPECT_TRUE(home->Find("Row1")->GetComponent<TestButton>()->boundAtAwake);
  // The hidden row wakes later, with its field long in place.
  auto* hiddenButton = home->Find("Row2")->GetComponent<TestButton>();
  // False because Awake has not run yet, not because the field is unbound: the target was already
  // checked in the loop above.
  EXPECT_FALSE(hiddenButton->boundAtAwake);
  home->Find("Row2")->SetActive(true);
  // Activating the row wakes it within the SetActive call, with no frame needed in between.
  EXPECT_TRUE(hiddenButton->boundAtAwake);
}

// The root has the TestImage and Kid has none, so the empty path can only have meant the root. The
// instance is renamed to Self to show that the lookup does not depend on the root's name.
TEST_F(TemplateInstanceTest, AnEmptyFieldPathNamesTheTemplatesRoot) {
  Serve({{"r.json", R"({"root": {"components": [{"type": "TestImage"}],
                                 "children": [{"name": "Kid",
                                               "components": [{"type": "TestButton", "target": ""}]}]}})"}});
  Node* root = Templates::Instantiate("r.json", canvas, "Self");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Find("Kid")->GetComponent<TestButton>()->target.get(), root->GetComponent<TestImage>());
}

TEST_F(TemplateInstanceTest, ComponentsWakeOnlyOnceTheWholeTreeExistsInTreeOrder) {
  Node* home = Templates::Instantiate("view.json", canvas);
  ASSERT_NE(home, nullptr);
  // Counted after the build and including the canvas. If a component woke while nodes were still
  // being added, the size it recorded would be smaller than this.
  const std::size_t treeSize = CountNodes(canvas);
  ASSERT_FALSE(events.treeSizesAtAwake.empty());
  for (std::size_t size : events.treeSizesAtAwake) EXPECT_EQ(size, treeSize);
  // Parents come before their children, siblings go in order, and components on one node go in
  // their listed order, each getting OnEnable directly after its own Awake. Hidden and Row2 are
  // missing because inactive nodes do not wake.
  const std::vector<std::string> expected = {
      "Awake Canvas/Home TestView",
      "OnEnable Canvas/Home TestView",
      "Awake Canvas/Home/Panel TestImage",
      "OnEnable Canvas/Home/Panel TestImage",
      "Awake Canvas/Home/Panel/Play TestImage",
      "OnEnable Canvas/Home/Panel/Play TestImage",
      "Awake Canvas/Home/Panel/Play TestButton",
      "OnEnable Canvas/Home/Panel/Play TestButton",
      "Awake Canvas/Home/Panel/Play/Label TestText",
      "OnEnable Canvas/Home/Panel/Play/Label TestText",
      "Awake Canvas/Home/Title TestText",
      "OnEnable Canvas/Home/Title TestText",
      "Awake Canvas/Home/Row1 TestButton",
      "OnEnable Canvas/Home/Row1 TestButton",
      "Awake Canvas/Home/Row1/Icon TestImage",
      "OnEnable Canvas/Home/Row1/Icon TestImage",
  };
  EXPECT_EQ(TakeCalls(), expected);
}

TEST_F(TemplateInstanceTest, UnderAnInactiveParentNothingWakesUntilTheParentIsShown) {
  canvas->SetActive(false);
  Node* home = Templates::Instantiate("view.json", canvas);
  ASSERT_NE(home, nullptr);
  // The root's own flag stays on; it is only the hidden canvas that keeps it from being active in
  // the hierarchy.
  EXPECT_TRUE(home->activeSelf());
  EXPECT_FALSE(home->activeInHierarchy());
  EXPECT_TRUE(TakeCalls().empty());
  canvas->SetActive(true);
  auto calls = TakeCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "Awake Canvas/Home TestView");
  EXPECT_TRUE(home->GetComponent<TestView>()->boundAtAwake);
}

TEST_F(TemplateInstanceTest, AnInactiveRootStaysInactiveAndAsleep) {
  Serve({{"off.json", R"({"root": {"name": "Off", "active": false, "components": [{"type": "TestProbe"}],
                                   "children": [{"name": "Kid", "components": [{"type": "TestProbe"}]}]}})"}});
  Node* off = Templates::Instantiate("off.json", canvas);
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->activeSelf());
  // Kid's own flag is untouched by its inactive parent, which is why activating the root alone
  // wakes both nodes.
  EXPECT_TRUE(off->Find("Kid")->activeSelf());
  EXPECT_TRUE(TakeCalls().empty());
  off->SetActive(true);
  EXPECT_EQ(TakeCalls(),
            (std::vector<std::string>{"Awake Canvas/Off TestProbe", "OnEnable Canvas/Off TestProbe",
                                      "Awake Canvas/Off/Kid TestProbe", "OnEnable Canvas/Off/Kid TestProbe"}));
}

// Rotation shows the chain: the leaf says 5, the middle reference 7 and the first outer reference
// 9, so 9 wins. Values are merged one by one: sizeDelta stops at the middle's 20 by 20, and
// anchoredPosition comes from the leaf's 1, 1.
TEST_F(TemplateInstanceTest, NestedReferencesChainTheirOverrides) {
  // outer -> middle -> leaf: the outermost reference has the last word on each value.
  Serve({
      {"leaf.json", R"({"root": {"name": "Leaf", "rect": {"anchoredPosition": [1, 1], "sizeDelta": [10, 10],
                                 "rotation": 5}}})"},
      {"middle.json", R"({"root": {"template": "leaf.json", "name": "Middle", "active": false,
                                   "rect": {"sizeDelta": [20, 20], "rotation": 7}}})"},
      {"outer.json", R"({"root": {"name": "Outer", "children": [
                          {"template": "middle.json", "rect": {"rotation": 9}},
                          {"template": "middle.json", "name": "Shown", "active": true}]}})"},
  });
  Node* outer = Templates::Instantiate("outer.json", canvas);
  ASSERT_NE(outer, nullptr);
  // The first reference gives no name and gets Middle from the template it refers to, which had
  // itself replaced Leaf.
  ASSERT_EQ(ChildNames(outer), (std::vector<std::string>{"Middle", "Shown"}));
  Node* middle = outer->GetChild(0);
  EXPECT_FALSE(middle->activeSelf());
  EXPECT_EQ(middle->rect().anchoredPosition(), (Vector2{1, 1}));
  EXPECT_EQ(middle->rect().sizeDelta(), (Vector2{20, 20}));
  EXPECT_FLOAT_EQ(middle->rect().localRotation(), 9);
  Node* shown = outer->GetChild(1);
  EXPECT_TRUE(shown->activeSelf());
  // This reference sets no rotation, so the middle's 7 stands, while its active flag of true
  // overrides the middle's false.
  EXPECT_FLOAT_EQ(shown->rect().localRotation(), 7);

  // A template whose root is a reference can itself be instantiated and named.
  Node* alone = Templates::Instantiate("middle.json", canvas, "Alone");
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->name(), "Alone");
  // A name given to Instantiate replaces only the name; the active flag set on the root reference
  // still applies.
  EXPECT_FALSE(alone->activeSelf());
}

TEST_F(TemplateInstanceTest, LayerNamesGoThroughTheResolver) {
  Serve({{"l.json", R"({"root": {"layer": "ForwardUI"}})"}, {"ui.json", R"({"root": {"layer": "UI"}})"}});
  engine::LogCapture log;
  EXPECT_EQ(Templates::Instantiate("l.json", canvas), nullptr);
  EXPECT_TRUE(log.Contains("unknown layer \"ForwardUI\""));
  Templates::SetLayerResolver([](const std::string& name) -> std::optional<int> {
    if (name == "ForwardUI") return 8;
    return std::nullopt;
  });
  // The same l.json now succeeds without being served again, so the earlier failure over the layer
  // name did not stick.
  Node* forward = Templates::Instantiate("l.json", canvas);
  ASSERT_NE(forward, nullptr);
  EXPECT_EQ(forward->layer(), 8);
  // A custom resolver replaces the built-in names and does not add to them, so even UI is unknown
  // while it is set.
  EXPECT_EQ(Templates::ResolveLayer("UI"), std::nullopt);
  // Setting an empty function brings the built-in names back.
  Templates::SetLayerResolver({});
  EXPECT_EQ(Templates::ResolveLayer("UI"), 5);
  EXPECT_EQ(Templates::ResolveLayer("Default"), 0);
}

}  // namespace
}  // namespace templatetest
