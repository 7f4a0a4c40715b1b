// Sprites that templates name without declaring them come from the installed catalog file.

#include <gtest/gtest.h>

#include "TemplateTestSupport.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/render/SpriteCatalogFile.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"

namespace templatetest {
namespace {

using engine::Node;
using engine::Templates;

// Puts a sprites.json into the ui folder of a temporary package, installs it, and checks which
// sprite a template's sprite name ends up with. The package path has to be set first, then the
// file written, then Install called, and only then a template instantiated. A name the template
// declares itself is taken from there, and the catalog answers for the rest. A name found in
// neither place fails the template.
class SpriteCatalogTest : public TemplateTest {
protected:
  void SetUp() override {
    TemplateTest::SetUp();
    engine::Paths::SetPackagePath(package.path());
  }
  void WriteCatalog(const std::string& text) {
    std::filesystem::create_directories(package / "ui");
    ASSERT_TRUE(engine::WriteFileAtomically(package / "ui" / "sprites.json", text));
  }
  testsupport::TempDir package;
};

// The four border widths all differ, so a swapped side shows up. No texture path is given: the
// test expects ui/panel.png, the installed folder plus the sprite's name.
constexpr const char* kCatalog = R"({
  "panel": {"width": 256, "height": 200, "border": {"left": 72, "top": 70, "right": 71, "bottom": 80}},
  "coin": {"width": 96, "height": 96}
})";

TEST_F(SpriteCatalogTest, UndeclaredNamesResolveThroughTheCatalogAndDeclaredNamesWin) {
  WriteCatalog(kCatalog);
  ASSERT_TRUE(engine::SpriteCatalogFile::Install("ui"));
  Serve({{"v.json", R"({"sprites": {"coin": {"texture": "own/coin.png", "size": [10, 10]}},
    "root": {"children": [
      {"name": "P", "components": [{"type": "TestImage", "sprite": "panel"}]},
      {"name": "Q", "components": [{"type": "TestImage", "sprite": "panel"}]},
      {"name": "C", "components": [{"type": "TestImage", "sprite": "coin"}]}]}})"}});
  Node* view = Templates::Instantiate("v.json");
  ASSERT_NE(view, nullptr);
  auto panel = view->Find("P")->GetComponent<TestImage>()->sprite;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name, "panel");
  EXPECT_EQ(panel->texture->path, "ui/panel.png");
  EXPECT_EQ(panel->rect, (engine::Rect{0, 0, 256, 200}));
  EXPECT_EQ(panel->borderLeft, 72);
  EXPECT_EQ(panel->borderBottom, 80);
  EXPECT_EQ(panel->borderRight, 71);
  EXPECT_EQ(panel->borderTop, 70);
  // This compares pointers: two nodes naming one catalog sprite share a single object.
  EXPECT_EQ(view->Find("Q")->GetComponent<TestImage>()->sprite, panel);
  EXPECT_EQ(view->Find("C")->GetComponent<TestImage>()->sprite->texture->path, "own/coin.png");
}

TEST_F(SpriteCatalogTest, NamesOutsideTheCatalogAndBadFilesAreErrors) {
  WriteCatalog(kCatalog);
  ASSERT_TRUE(engine::SpriteCatalogFile::Install("ui"));
  Serve({{"v.json", R"({"root": {"components": [{"type": "TestImage", "sprite": "star"}]}})"}});
  engine::LogCapture log;
  EXPECT_EQ(Templates::Instantiate("v.json"), nullptr);
  EXPECT_TRUE(log.Contains("unknown sprite \"star\""));

  // The panel now has a width but no height, which is enough for Install to refuse the file.
  WriteCatalog(R"({"panel": {"width": 1}})");
  EXPECT_FALSE(engine::SpriteCatalogFile::Install("ui"));
  EXPECT_FALSE(engine::SpriteCatalogFile::Install("missing"));
  EXPECT_TRUE(log.Contains("Sprite catalog \"missing/sprites.json\" cannot be read"));
}

}  // namespace
}  // namespace templatetest
