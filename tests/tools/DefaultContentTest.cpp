// The default content set the build generates (the one the game ships and the dev server
// offers), held to the fairness rules: every difference of every level shows to red-green
// colour blind players on the pixels shipped, and the pipeline's audit of the finished
// pairs found no object through another or across the picture's edge.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "config/ConfigRectFile.h"
#include "config/GameConfigTable.h"
#include "levelgen/ColourVision.h"
#include "levelgen/Fairness.h"
#include "levelgen/Pipeline.h"
#include "platform/io/Files.h"
#include "resources/BundleArchive.h"

namespace {

namespace fs = std::filesystem;
using namespace levelgen;

const fs::path kContent = LUMORA_DEFAULT_CONTENT_DIR;

fs::path ServerSet() {
  for (const auto& e : fs::recursive_directory_iterator(kContent / "server"))
    if (e.path().filename() == "versions.txt") return e.path().parent_path();
  return {};
}

std::string Asset(const fs::path& bundle, const std::string& path) {
  auto archive = BundleArchive::OpenFile(bundle.string());
  return archive ? archive->Read(path).value_or("") : "";
}

Picture Crop(const Picture& p, const PixelBox& box) {
  Picture out(box.Width(), box.Height());
  for (int y = 0; y < box.Height(); ++y)
    for (int x = 0; x < box.Width(); ++x) out.Data()[std::size_t(y) * box.Width() + x] = p.At(box.x0 + x, box.y0 + y);
  return out;
}

TEST(DefaultContentTest, EveryDifferenceShowsToColourBlindPlayers) {
  const fs::path set = ServerSet();
  ASSERT_FALSE(set.empty()) << "no server set under " << kContent;
  const auto table = peskel::DecodeGameConfigTable(Asset(set / kDataBundle, kConfigAsset));
  ASSERT_TRUE(table.table) << table.error;
  ASSERT_GE(table.table->levels().size(), 100u);
  int checked = 0;
  for (const peskel::GameConfigLevel& level : table.table->levels()) {
    SCOPED_TRACE("level " + std::to_string(level.uId()));
    const fs::path bundle = set / level.groupName();
    const auto rects = peskel::ParseConfigRects(Asset(bundle, level.GetConfigPath() + ".txt"));
    ASSERT_TRUE(rects.ok()) << rects.error;
    const std::optional<Picture> a = DecodePng(Asset(bundle, level.Get1ImgPath() + ".png"));
    const std::optional<Picture> b = DecodePng(Asset(bundle, level.Get2ImgPath() + ".png"));
    ASSERT_TRUE(a && b);
    for (const DiffRect& r : rects.rects) {
      const PixelBox box = PixelsOf(r).Clamped();
      EXPECT_TRUE(VisibleToColourBlind(Crop(*a, box), Crop(*b, box), kMinVisiblePixels)) << r.x << "," << r.y;
      ++checked;
    }
  }
  EXPECT_GT(checked, 400);
}

TEST(DefaultContentTest, ThePipelinesAuditFoundNoOverlapAndNoEdgeClippedObject) {
  const std::optional<std::string> text = engine::ReadFile(kContent / "fairness.json");
  ASSERT_TRUE(text) << "run the content build first";
  const nlohmann::json report = nlohmann::json::parse(*text);
  EXPECT_EQ(report.at("faults").at("overlap"), 0);
  EXPECT_EQ(report.at("faults").at("edge"), 0);
  // The rules were at work: each turned candidates away while the set was drawn.
  for (const char* rule : {"colourBlind", "symmetricMirror", "overlap", "edge", "tooSmall"})
    EXPECT_GT(report.at("rejected").at(rule).get<int>(), 0) << rule;
}

}  // namespace
