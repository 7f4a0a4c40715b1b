// Generated inputs for the template reader: cuts and random edits of real templates (the
// test view with nested rows, and a game prefab of built-in components). Parsing either
// gives a document or throws TemplateError; instantiating either gives the tree or logs
// one error and leaves no node or component behind, and a made tree runs for a few frames.
// Nothing else escapes.

#include <gtest/gtest.h>

#include <string>

#include "Mutations.h"
#include "TemplateTestSupport.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRuntime.h"
#include "platform/scene/Template.h"
#include "platform/scene/TemplateDocument.h"

namespace templatetest {
namespace {

using engine::Node;
using engine::Templates;

std::string Fixture(const std::string& relative) {
  auto text = engine::ReadFile(testsupport::SourcePath(relative));
  EXPECT_TRUE(text) << relative;
  return text.value_or("");
}

std::shared_ptr<engine::Texture> AnyTexture(const std::string& path, engine::Vector2) {
  auto texture = std::make_shared<engine::Texture>();
  texture->path = path;
  texture->width = 64;
  texture->height = 64;
  return texture;
}

class TemplateFuzzTest : public TemplateTest {
protected:
  void SetUp() override {
    TemplateTest::SetUp();
    engine::RegisterBuiltInComponents();
    view_ = Fixture("tests/platform/template/fixtures/view.json");
    row_ = Fixture("tests/platform/template/fixtures/row.json");
    // The game's item button without its game component, which this program does not know.
    nlohmann::json prefab = nlohmann::json::parse(Fixture("assets/Play/BtnItme.prefab"));
    auto& components = prefab["root"]["components"];
    for (auto it = components.begin(); it != components.end();) {
      it = it->value("type", "") == "BtnItme" ? components.erase(it) : it + 1;
    }
    prefab_ = prefab.dump(1);
    // Any sprite name the prefab uses is a catalog sprite.
    Templates::SetSpriteCatalog([](const std::string& name) -> std::optional<Templates::CatalogSprite> {
      return Templates::CatalogSprite{"ui/" + name + ".png", {64, 64}};
    });
  }

  // Parsing gives a document or a TemplateError.
  void CheckParse(const std::string& text) {
    try {
      auto doc = engine::TemplateDocument::Parse("t.json", text, AnyTexture);
      ASSERT_TRUE(doc);
      EXPECT_NE(doc->root.is_null(), doc->roots.is_null());
    } catch (const engine::TemplateError&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a TemplateError: " << e.what() << "\n" << text;
    }
  }

  // Instantiating under a parent gives the tree, or one error line and nothing behind.
  void CheckInstantiate(const std::string& top, const std::string& row) {
    Serve({{"t.json", top}, {"row.json", row}});
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    Node* parent = Node::Create("Parent");
    const std::size_t roots = scene.rootCount();
    const std::size_t components = engine::SceneRuntime::ComponentCount();
    engine::LogCapture log;
    Node* made = nullptr;
    ASSERT_NO_THROW(made = Templates::Instantiate("t.json", parent));
    if (made) {
      EXPECT_EQ(made->parent(), parent);
      // A made tree also lives: its components update for a few frames.
      ASSERT_NO_THROW(Frames(3, 0.25));
    } else {
      EXPECT_EQ(parent->childCount(), 0u);
      EXPECT_EQ(engine::SceneRuntime::ComponentCount(), components);
      auto lines = log.Lines();
      ASSERT_EQ(lines.size(), 1u) << top;
      EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    }
    EXPECT_EQ(scene.rootCount(), roots);
    Node::DestroyImmediate(parent);
    TakeCalls();
  }

  std::string view_, row_, prefab_;
};

TEST_F(TemplateFuzzTest, TheFixturesAreGoodTemplates) {
  for (const std::string* text : {&view_, &prefab_}) {
    EXPECT_NO_THROW(engine::TemplateDocument::Parse("t.json", *text, AnyTexture));
    Serve({{"t.json", *text}, {"row.json", row_}});
    Node* parent = Node::Create("Parent");
    EXPECT_NE(Templates::Instantiate("t.json", parent), nullptr);
    Node::DestroyImmediate(parent);
  }
}

TEST_F(TemplateFuzzTest, EveryCutOfATemplateIsATemplateError) {
  for (const std::string* text : {&view_, &prefab_}) {
    for (std::size_t n : testsupport::CutLengths(text->size(), 3)) {
      if (text->find_first_not_of(" \n", n) == std::string::npos) continue;  // only the end's whitespace cut
      EXPECT_THROW(engine::TemplateDocument::Parse("t.json", text->substr(0, n), AnyTexture), engine::TemplateError)
          << "length " << n;
    }
  }
}

TEST_F(TemplateFuzzTest, EditedTemplatesParseOrReport) {
  testsupport::Mutator mutator(20260301);
  for (int round = 0; round < 1500; ++round) {
    CheckParse(mutator.Mutate(round % 2 ? view_ : prefab_));
  }
}

TEST_F(TemplateFuzzTest, EditedTemplatesInstantiateOrLeaveNothing) {
  testsupport::Mutator mutator(41);
  for (int round = 0; round < 400; ++round) {
    switch (round % 3) {
      case 0: CheckInstantiate(mutator.Mutate(view_), row_); break;
      case 1: CheckInstantiate(view_, mutator.Mutate(row_)); break;
      default: CheckInstantiate(mutator.Mutate(prefab_), row_);
    }
  }
}

// Found by the awkward values: a sprite's declared size of 1e300 (infinite as a float) or
// one beyond an int was converted to the texture's pixel size, which is undefined
// behaviour. Such a size now makes no texture, and so a bad template.
TEST_F(TemplateFuzzTest, ASpriteSizeThatIsNoPixelCountIsABadTemplate) {
  const char* const kSizes[] = {"[1e300, 64]", "[64, -1e300]", "[3e9, 64]", "[64, -2147483904]"};
  for (const char* size : kSizes) {
    std::string text = std::string(R"({"sprites": {"s": {"texture": "ui/s.png", "size": )") + size +
                       R"(}}, "root": {"name": "A", "components": [{"type": "Image", "sprite": "s"}]}})";
    engine::LogCapture log;
    Serve({{"t.json", text}});
    EXPECT_EQ(Templates::Instantiate("t.json"), nullptr) << size;
    EXPECT_TRUE(log.Contains("texture \"ui/s.png\" cannot be loaded")) << size;
  }
  // A catalog sprite of such a size fails the same way.
  Templates::SetSpriteCatalog([](const std::string& name) -> std::optional<Templates::CatalogSprite> {
    return Templates::CatalogSprite{"ui/" + name + ".png", {1e30f, 64}};
  });
  engine::LogCapture log;
  Serve({{"t.json", R"({"root": {"name": "A", "components": [{"type": "Image", "sprite": "coin"}]}})"}});
  EXPECT_EQ(Templates::Instantiate("t.json"), nullptr);
  EXPECT_TRUE(log.Contains("texture \"ui/coin.png\" cannot be loaded"));
  // Sizes that are pixel counts still make textures.
  Serve({{"t.json", R"({"sprites": {"s": {"texture": "ui/s.png", "size": [2147483520, 0]}},
                       "root": {"name": "A", "components": [{"type": "Image", "sprite": "s"}]}})"}});
  EXPECT_NE(Templates::Instantiate("t.json"), nullptr);
}

TEST_F(TemplateFuzzTest, TemplatesWithAwkwardValuesInstantiateOrLeaveNothing) {
  const nlohmann::json view = nlohmann::json::parse(view_), row = nlohmann::json::parse(row_);
  const nlohmann::json prefab = nlohmann::json::parse(prefab_);
  testsupport::Mutator mutator(5);
  for (int round = 0; round < 600; ++round) {
    switch (round % 3) {
      case 0: CheckInstantiate(mutator.MutateJson(view).dump(), row_); break;
      case 1: CheckInstantiate(view_, mutator.MutateJson(row).dump()); break;
      default: CheckInstantiate(mutator.MutateJson(prefab).dump(), row_);
    }
  }
}

}  // namespace
}  // namespace templatetest
