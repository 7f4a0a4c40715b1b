/*
 * Converts a bundle group to and from a JSON object, field by field under the same names.
 */
#include "resources/BundleGroup.h"

#include <nlohmann/json.hpp>

#include "util/JsonField.h"

void to_json(nlohmann::json& j, const BundleGroup& group) {
  j = nlohmann::json{{"groupName", group.groupName},
                     {"versionCode", group.versionCode},
                     {"groupType", group.groupType},
                     {"bundles", group.bundles},
                     {"dependBundles", group.dependBundles},
                     {"dependBundleGroupNames", group.dependBundleGroupNames}};
}

void from_json(const nlohmann::json& j, BundleGroup& group) {
  // Reset first, so that a field missing from the JSON does not keep the value `group` had before.
  group = BundleGroup{};
  // Thrown as a type error of the JSON library, so BundleGroups::Load handles it like a field of
  // the wrong type.
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a bundle group must be an object", &j);
  util::ReadJsonField(j, "groupName", group.groupName);
  util::ReadJsonField(j, "versionCode", group.versionCode);
  util::ReadJsonField(j, "groupType", group.groupType);
  util::ReadJsonField(j, "bundles", group.bundles);
  util::ReadJsonField(j, "dependBundles", group.dependBundles);
  util::ReadJsonField(j, "dependBundleGroupNames", group.dependBundleGroupNames);
}
