// Generated inputs for the manifest readers: cuts and random edits of a real manifest
// asset, dependency manifest and bundle group, and random texts over JSON's alphabet. A
// manifest either reads and writes back to the same manifest, or is not read; a bundle
// group reads or throws the JSON exception its reader documents; nothing else escapes.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "Mutations.h"
#include "resources/AssetsManifest.h"
#include "resources/BundleGroup.h"
#include "resources/BundleWriter.h"
#include "resources/DependencyManifest.h"

namespace {

BundleWriter SampleSet() {
  BundleWriter w("Linux");
  w.SetDownloadURL("http://127.0.0.1:1/content");
  w.SetActiveVariants({"hd"});
  w.AddAsset("data", "Assets/Resource/Data/GameConfig.bytes", "table");
  w.AddAsset("g1", "Assets/Editor Default Resources/Lumora/g1/g1-1.txt", "[]");
  w.AddAsset("g1", "Assets/Editor Default Resources/Lumora/g1/g1-1-1.png", "png");
  w.AddDependency("g1", "data");
  w.AddGroup({.groupName = "g1", .versionCode = 2, .groupType = 1, .bundles = {"g1"}, .dependBundles = {"data"}});
  return w;
}

std::string SampleDependencies() {
  return DependencyManifest({{"data", {}, 120, std::string(64, 'a')},
                             {"g1", {"data", "g2"}, 4000, std::string(64, 'b')},
                             {"g2", {"g1"}, -1, ""}})
      .ToJson();
}

void CheckAssets(const std::string& text) {
  std::optional<AssetsManifest> m;
  ASSERT_NO_THROW(m = AssetsManifest::Parse(text));
  if (!m) return;
  auto back = AssetsManifest::Parse(m->ToJson());
  ASSERT_TRUE(back) << text;
  EXPECT_EQ(*back, *m);
}

void CheckDependencies(const std::string& text) {
  std::optional<DependencyManifest> m;
  ASSERT_NO_THROW(m = DependencyManifest::Parse(text));
  if (!m) return;
  auto back = DependencyManifest::Parse(m->ToJson());
  ASSERT_TRUE(back) << text;
  EXPECT_EQ(back->bundles(), m->bundles());
  // Dependency walks end, cycles included, and name each bundle at most once.
  for (const auto& b : m->bundles()) {
    auto all = m->GetAllDependencies(b.name);
    std::set<std::string> once(all.begin(), all.end());
    EXPECT_EQ(once.size(), all.size()) << b.name;
  }
}

void CheckGroup(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return;
  try {
    BundleGroup group = j.get<BundleGroup>();
    EXPECT_EQ(nlohmann::json(group).get<BundleGroup>(), group) << text;
  } catch (const nlohmann::json::exception&) {
    // the documented failure of a field of the wrong type
  }
}

constexpr std::string_view kJsonAlphabet = "{}[]:,\"0123456789.-eE truefalsn\\bundlesnamedirsassets";

TEST(ManifestFuzz, EveryCutOfAManifestIsNotRead) {
  const std::string assets = SampleSet().BuildManifest().ToJson();
  const std::string deps = SampleDependencies();
  ASSERT_EQ(AssetsManifest::Parse(assets), SampleSet().BuildManifest());
  ASSERT_TRUE(DependencyManifest::Parse(deps));
  for (std::size_t n : testsupport::CutLengths(assets.size())) {
    // A cut is incomplete JSON, except for the end's whitespace.
    if (assets.find_first_not_of(" \n", n) == std::string::npos) continue;
    EXPECT_FALSE(AssetsManifest::Parse(assets.substr(0, n))) << "length " << n;
  }
  for (std::size_t n : testsupport::CutLengths(deps.size())) {
    if (deps.find_first_not_of(" \n", n) == std::string::npos) continue;
    EXPECT_FALSE(DependencyManifest::Parse(deps.substr(0, n))) << "length " << n;
  }
}

TEST(ManifestFuzz, EditedManifestsReadBackOrAreNotRead) {
  const std::string assets = SampleSet().BuildManifest().ToJson();
  const std::string deps = SampleDependencies();
  testsupport::Mutator mutator(20260301);
  for (int round = 0; round < 2000; ++round) {
    CheckAssets(mutator.Mutate(assets));
    CheckDependencies(mutator.Mutate(deps));
  }
}

TEST(ManifestFuzz, ManifestsWithAwkwardValuesReadBackOrAreNotRead) {
  const nlohmann::json assets = nlohmann::json::parse(SampleSet().BuildManifest().ToJson());
  const nlohmann::json deps = nlohmann::json::parse(SampleDependencies());
  testsupport::Mutator mutator(23);
  for (int round = 0; round < 1200; ++round) {
    CheckAssets(mutator.MutateJson(assets).dump());
    CheckDependencies(mutator.MutateJson(deps).dump());
  }
}

TEST(ManifestFuzz, EditedBundleGroupsReadOrThrowTheJsonException) {
  const std::string group = nlohmann::json(SampleSet().BuildManifest().bundleGroups.at(0)).dump();
  testsupport::Mutator mutator(17);
  for (int round = 0; round < 2000; ++round) {
    CheckGroup(mutator.Mutate(group));
    CheckGroup(mutator.MutateJson(nlohmann::json::parse(group)).dump());
  }
}

// Found by the awkward values: a number that does not fit an integer field (1e300, a
// fraction, one past the type's range) was converted anyway, which is undefined behaviour
// for a huge floating-point number. Such a manifest is now not read.
TEST(ManifestFuzz, NumbersThatDoNotFitAnIntegerFieldAreNotRead) {
  const char* const kAssets[] = {
      R"({"assets": [{"variant": 1e300, "bundle": 0, "dir": 0, "name": "a"}]})",
      R"({"assets": [{"bundle": -1e300}]})",
      R"({"assets": [{"dir": 0.5}]})",
      R"({"assets": [{"dir": 2147483648}]})",
      R"({"bundleGroups": [{"groupName": "g1", "versionCode": 1e300}]})",
      R"({"bundleGroups": [{"groupType": -2147483649}]})",
  };
  for (const char* text : kAssets) EXPECT_FALSE(AssetsManifest::Parse(text)) << text;
  EXPECT_THROW(nlohmann::json::parse(R"({"versionCode": 1e300})").get<BundleGroup>(), nlohmann::json::type_error);
  const char* const kDependencies[] = {
      R"({"bundles": [{"name": "a", "size": 1e300}]})",
      R"({"bundles": [{"name": "a", "size": 12.5}]})",
      R"({"bundles": [{"name": "a", "size": 9223372036854775808}]})",
  };
  for (const char* text : kDependencies) EXPECT_FALSE(DependencyManifest::Parse(text)) << text;
  // The same fields with integers that fit still read.
  auto assets = AssetsManifest::Parse(
      R"({"bundles": ["b"], "dirs": ["d"], "assets": [{"variant": -2147483648, "bundle": 0, "dir": 0, "name": "a"}],
          "bundleGroups": [{"versionCode": 2147483647, "groupType": 1}]})");
  ASSERT_TRUE(assets);
  EXPECT_EQ(assets->assets.at(0).variant, -2147483647 - 1);
  EXPECT_EQ(assets->bundleGroups.at(0).versionCode, 2147483647);
  auto deps = DependencyManifest::Parse(R"({"bundles": [{"name": "a", "size": 9223372036854775807}]})");
  ASSERT_TRUE(deps);
  EXPECT_EQ(deps->bundles().at(0).size, 9223372036854775807LL);
}

TEST(ManifestFuzz, RandomTextsReadBackOrAreNotRead) {
  testsupport::Mutator mutator(4);
  for (int round = 0; round < 2000; ++round) {
    std::string text = mutator.Random(80, kJsonAlphabet);
    CheckAssets(text);
    CheckDependencies(text);
    CheckGroup(text);
  }
}

// A manifest of a million assets took 742 MB to read, one nested a hundred thousand levels
// deep took the stack; each is now refused with its reason before the records are taken
// over. The count is checked before the records' shape: a list of numbers one past the
// limit is too large, one at the limit fails only for its shape.
TEST(ManifestFuzz, ManifestsPastTheLimitsAreRefusedWithTheirReason) {
  auto list = [](std::size_t count) {
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i) out += i ? ",0" : "0";
    return out + "]";
  };
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    const char* what;
    std::string assets, dependencies;
    const char* reason;
  };
  const Case kCases[] = {
      {"nested 100,000 deep", R"({"bundles": )" + deep + "}", R"({"bundles": )" + deep + "}", "nested too deep"},
      {"one record past the count limit", R"({"assets": )" + list(AssetsManifest::kMaxAssets + 1) + "}",
       R"({"bundles": )" + list(DependencyManifest::kMaxBundles + 1) + "}", "too large"},
      {"records up to the count limit", R"({"assets": )" + list(AssetsManifest::kMaxAssets) + "}",
       R"({"bundles": )" + list(DependencyManifest::kMaxBundles) + "}", "is not a JSON object"},
      {"past the size limit", R"({"downloadURL": ")" + std::string(AssetsManifest::kMaxBytes, 'u') + "\"}",
       R"({"bundles": [], "x": ")" + std::string(DependencyManifest::kMaxBytes, 'u') + "\"}", "too large"},
  };
  for (const Case& c : kCases) {
    std::string assetsError, depsError;
    std::optional<AssetsManifest> assets;
    std::optional<DependencyManifest> deps;
    ASSERT_NO_THROW(assets = AssetsManifest::Parse(c.assets, &assetsError)) << c.what;
    ASSERT_NO_THROW(deps = DependencyManifest::Parse(c.dependencies, &depsError)) << c.what;
    EXPECT_FALSE(assets) << c.what;
    EXPECT_FALSE(deps) << c.what;
    EXPECT_NE(assetsError.find(c.reason), std::string::npos) << c.what << ": " << assetsError;
    EXPECT_NE(depsError.find(c.reason), std::string::npos) << c.what << ": " << depsError;
  }
  // A manifest within the limits still reads.
  EXPECT_TRUE(AssetsManifest::Parse(SampleSet().BuildManifest().ToJson()));
}

}  // namespace
