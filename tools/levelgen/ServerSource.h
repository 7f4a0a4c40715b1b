#pragma once
// What a server set was made from, kept beside it as <out>/server-source.json (outside the
// served folder) so that a later run can publish a new version of the set without the
// original command line: the content description with its limits applied (seed, worlds,
// levels per world), the text source, and the set's platform, app identifier, app version
// and download URL.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "levelgen/ContentPlan.h"

namespace levelgen {

inline constexpr const char* kServerSourceFile = "server-source.json";

struct ServerSource {
  nlohmann::json content;
  nlohmann::ordered_json lang;
  std::string platform, appId, appVersion, downloadURL;

  std::filesystem::path ServerFolder(const std::filesystem::path& out) const {
    return out / "server" / platform / appId / ("v" + appVersion);
  }
};

// The description as the plan used it: the seed it drew with, only the worlds it kept and
// at most the levels it kept in each.
nlohmann::json ResolvedDescription(const nlohmann::json& description, const ContentPlan& plan);

void WriteServerSource(const std::filesystem::path& out, const ServerSource& source);
// Throws BuildError when the file is missing, is not valid JSON or lacks a member.
ServerSource ReadServerSource(const std::filesystem::path& out);

}  // namespace levelgen
