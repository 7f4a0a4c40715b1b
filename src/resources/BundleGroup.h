#pragma once
// A bundle group: bundles that are checked and downloaded together (a world's pictures, the
// tables). groupType 0 is content every player needs; any other type arrives on demand.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct BundleGroup {
  std::string groupName{};
  std::int32_t versionCode = 0;
  std::int32_t groupType = 0;
  std::vector<std::string> bundles{};
  std::vector<std::string> dependBundles{};
  std::vector<std::string> dependBundleGroupNames{};

  friend bool operator==(const BundleGroup&, const BundleGroup&) = default;
};

// JSON object with the field names as keys; reading takes missing fields as empty or zero
// and throws nlohmann::json::exception for a field of the wrong type.
void to_json(nlohmann::json& j, const BundleGroup& group);
void from_json(const nlohmann::json& j, BundleGroup& group);
