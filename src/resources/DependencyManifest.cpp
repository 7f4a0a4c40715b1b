/*
 * Turns manifest text into bundle records, writes them back as JSON and answers dependency queries
 * by name. Parse builds the whole list before it makes a manifest, so a caller gets a complete one
 * or nothing. The records keep their order in the text, and an index built once in the constructor
 * maps each name to its position; no method changes either afterwards.
 */
#include "resources/DependencyManifest.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <set>

#include "platform/io/JsonRead.h"

DependencyManifest::DependencyManifest(std::vector<BundleInfo> bundles) : bundles_(std::move(bundles)) {
  // Positions stay right when the manifest is copied or moved, which pointers would not. emplace
  // keeps the first entry of a repeated name: for a, b, a the name a leads to position 0.
  for (std::size_t i = 0; i < bundles_.size(); ++i) index_.emplace(bundles_[i].name, i);
}

std::optional<DependencyManifest> DependencyManifest::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<DependencyManifest> {
    if (error) *error = "the dependency manifest is not read: " + std::move(why);
    return std::nullopt;
  };
  if (text.size() > kMaxBytes)
    return fail("too large: " + std::to_string(text.size()) + " bytes, more than " + std::to_string(kMaxBytes));
  // A field of the wrong type, such as a number for a name, throws in the JSON library and ends as
  // a failed parse.
  try {
    nlohmann::json j = engine::ParseJson(text);
    if (!j.is_object()) return fail("not a JSON object");
    auto list = j.find("bundles");
    if (list == j.end() || !list->is_array()) return fail("no \"bundles\" list");
    if (list->size() > kMaxBundles)
      return fail("too large: " + std::to_string(list->size()) + " bundles, more than " + std::to_string(kMaxBundles));
    std::vector<BundleInfo> bundles;
    bundles.reserve(list->size());
    for (const auto& b : *list) {
      if (!b.is_object()) return fail("a bundle is not a JSON object");
      BundleInfo info;
      info.name = b.value("name", std::string());
      // Missing or null means no dependencies.
      if (auto d = b.find("dependencies"); d != b.end() && !d->is_null()) d->get_to(info.dependencies);
      // A missing size stays -1, but a null one is refused. The upper bound matters because
      // 9223372036854775808 fits the unsigned type and would turn negative in the signed one.
      if (auto size = b.find("size"); size != b.end()) {
        // A number that is not an integer (a huge one would not convert) is no size.
        if (!size->is_number_integer() ||
            (size->is_number_unsigned() &&
             size->get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int64_t>::max()}))
          return fail("the size of " + info.name + " is not an integer");
        info.size = size->get<std::int64_t>();
      }
      info.sha256 = b.value("sha256", std::string());
      bundles.push_back(std::move(info));
    }
    return DependencyManifest(std::move(bundles));
  } catch (const nlohmann::json::exception& e) {
    return fail(e.what());
  }
}

std::string DependencyManifest::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  // Values that were not given are written as -1 and an empty string, which Parse reads back as
  // not given.
  for (const auto& b : bundles_)
    list.push_back({{"name", b.name}, {"dependencies", b.dependencies}, {"size", b.size}, {"sha256", b.sha256}});
  return nlohmann::json{{"bundles", list}}.dump(2);
}

// The pointer is valid only as long as this manifest is neither destroyed nor assigned to.
const BundleInfo* DependencyManifest::Find(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &bundles_[it->second];
}

std::vector<std::string> DependencyManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  for (const auto& b : bundles_) names.push_back(b.name);
  return names;
}

std::vector<std::string> DependencyManifest::GetDirectDependencies(const std::string& name) const {
  const BundleInfo* info = Find(name);
  return info ? info->dependencies : std::vector<std::string>{};
}

std::vector<std::string> DependencyManifest::GetAllDependencies(const std::string& name) const {
  std::vector<std::string> out;
  // The starting name counts as seen, so a cycle back to it does not list it. With a needing b and
  // c, and both needing d, the result is b, c, d.
  std::set<std::string> seen{name};
  std::vector<std::string> frontier{name};
  while (!frontier.empty()) {
    std::vector<std::string> next;
    for (const auto& n : frontier)
      for (const auto& d : GetDirectDependencies(n))
        if (seen.insert(d).second) {
          out.push_back(d);
          next.push_back(d);
        }
    frontier = std::move(next);
  }
  return out;
}
