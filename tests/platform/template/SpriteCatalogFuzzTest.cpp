// Generated sprite catalog files: every cut of a catalog, random edits of it and awkward
// JSON values. A catalog either installs, and then each of its names gives a sprite to a
// template or one error line, or does not install and says why in one error line.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "Mutations.h"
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

// Holds entries with and without a border, so that cuts and edits touch both forms.
constexpr const char* kCatalog = R"({
  "panel": {"width": 256, "height": 256, "border": {"left": 72, "top": 72, "right": 72, "bottom": 80}},
  "coin": {"width": 96, "height": 96},
  "bar_fill": {"width": 400, "height": 32, "border": {"left": 16, "top": 0, "right": 16, "bottom": 0}}
})";

class SpriteCatalogFuzzTest : public TemplateTest {
protected:
  void SetUp() override {
    TemplateTest::SetUp();
    engine::Paths::SetPackagePath(package.path());
    std::filesystem::create_directories(package / "ui");
  }

  // Installs one text and, if that works, uses each of its names in a template. A failed ASSERT
  // leaves only this function, so the calling loop goes on with its next round.
  void CheckOne(const std::string& text) {
    ASSERT_TRUE(engine::WriteFileAtomically(package / "ui" / "sprites.json", text));
    // Empties the catalog, so that sprites from an earlier round can't answer for names of this
    // one.
    Templates::SetSpriteCatalog({});
    engine::LogCapture log;
    bool installed = false;
    ASSERT_NO_THROW(installed = engine::SpriteCatalogFile::Install("ui"));
    if (!installed) {
      ASSERT_EQ(log.Lines().size(), 1u) << text;
      EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
      return;
    }
    EXPECT_TRUE(log.Lines().empty());
    // Text that was installed must parse here too; if it does not, the exception fails the test.
    nlohmann::json doc = nlohmann::json::parse(text);
    for (const auto& [name, item] : doc.items()) {
      log.Clear();
      // A template with one TestImage that asks for the sprite by name. It is built as JSON and
      // dumped, so quotes or backslashes in an edited name are escaped properly.
      Serve({{"v.json", nlohmann::json{{"root", {{"name", "V"}, {"components", {{{"type", "TestImage"},
                                                                                 {"sprite", name}}}}}}}.dump()}});
      Node* view = nullptr;
      ASSERT_NO_THROW(view = Templates::Instantiate("v.json"));
      if (view) {
        auto sprite = view->GetComponent<TestImage>()->sprite;
        ASSERT_TRUE(sprite) << name;
        // The texture path comes from the catalog's folder and the name: "coin" in "ui" gives
        // "ui/coin.png".
        EXPECT_EQ(sprite->texture->path, "ui/" + name + ".png");
        Node::DestroyImmediate(view);
      } else {
        EXPECT_EQ(log.Lines().size(), 1u) << name;
      }
    }
    TakeCalls();
  }

  testsupport::TempDir package;
};

// The catalog ends with the brace that closes it, so a shorter piece is never complete JSON and
// must be refused with a single log line.
TEST_F(SpriteCatalogFuzzTest, EveryCutOfACatalogDoesNotInstall) {
  const std::string full = kCatalog;
  for (std::size_t n : testsupport::CutLengths(full.size())) {
    ASSERT_TRUE(engine::WriteFileAtomically(package / "ui" / "sprites.json", full.substr(0, n)));
    engine::LogCapture log;
    EXPECT_FALSE(engine::SpriteCatalogFile::Install("ui")) << "length " << n;
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST_F(SpriteCatalogFuzzTest, EditedCatalogsInstallOrSayWhy) {
  testsupport::Mutator mutator(20260301);
  for (int round = 0; round < 600; ++round) CheckOne(mutator.Mutate(kCatalog));
}

// Editing the parsed value and dumping it yields well-formed JSON, so these rounds get past the
// syntax to the checks on names and values, where raw text edits often stop earlier. Each round
// starts from the unchanged catalog, so edits don't pile up.
TEST_F(SpriteCatalogFuzzTest, CatalogsWithAwkwardValuesInstallOrSayWhy) {
  const nlohmann::json catalog = nlohmann::json::parse(kCatalog);
  testsupport::Mutator mutator(27);
  for (int round = 0; round < 600; ++round) CheckOne(mutator.MutateJson(catalog).dump());
}

}  // namespace
}  // namespace templatetest
