/*
 * Saves and reloads the inputs of a server set as JSON, so that a later update can plan from them
 * again. ResolvedDescription first narrows the description to what the plan really used; the
 * writer and reader then have to agree on the member names.
 */
#include "levelgen/ServerSource.h"

#include "levelgen/SetParts.h"
#include "platform/io/JsonRead.h"

namespace levelgen {

nlohmann::json ResolvedDescription(const nlohmann::json& description, const ContentPlan& plan) {
  nlohmann::json resolved = description;
  resolved["seed"] = plan.seed;
  nlohmann::json worlds = nlohmann::json::array();
  for (const WorldPlan& world : plan.worlds) {
    // World ids count from 1 and index the original list, so the world with uId 3 is read from
    // position 2.
    nlohmann::json w = description["worlds"][std::size_t(world.uId - 1)];
    w["levels"] = world.levelCount;
    worlds.push_back(w);
  }
  resolved["worlds"] = worlds;
  return resolved;
}

void WriteServerSource(const std::filesystem::path& out, const ServerSource& source) {
  nlohmann::ordered_json j;
  j["platform"] = source.platform;
  j["appId"] = source.appId;
  j["appVersion"] = source.appVersion;
  j["downloadURL"] = source.downloadURL;
  j["content"] = source.content;
  j["lang"] = source.lang;
  WriteText(out / kServerSourceFile, j.dump(1) + "\n");
}

ServerSource ReadServerSource(const std::filesystem::path& out) {
  const std::filesystem::path file = out / kServerSourceFile;
  std::string error;
  const std::optional<std::string> text = engine::ReadFile(file, &error);
  if (!text) {
    throw BuildError(file.string() + ": cannot be read (" + error + "); is " + out.string() +
                     " a folder lumora-levelgen --out wrote?");
  }
  const nlohmann::ordered_json j = engine::TryParseJson<nlohmann::ordered_json>(*text, &error);
  if (j.is_discarded() || !j.is_object()) throw BuildError(file.string() + ": not a JSON object (" + error + ")");
  ServerSource source;
  // A missing member or one of the wrong type throws inside the library; the catch turns it into a
  // BuildError that names the file.
  try {
    source.platform = j.at("platform").get<std::string>();
    source.appId = j.at("appId").get<std::string>();
    source.appVersion = j.at("appVersion").get<std::string>();
    source.downloadURL = j.at("downloadURL").get<std::string>();
    source.content = nlohmann::json(j.at("content"));
    source.lang = j.at("lang");
  } catch (const nlohmann::json::exception& e) {
    throw BuildError(file.string() + ": " + e.what());
  }
  // These three build the path in ServerFolder, where an empty one would point to a different
  // folder. An empty download URL is accepted.
  if (source.platform.empty() || source.appId.empty() || source.appVersion.empty())
    throw BuildError(file.string() + ": the platform, app identifier or app version is empty");
  return source;
}

}  // namespace levelgen
