/*
 * Lets a script steer the simulated ad plugin and read its state. A command's words are checked
 * first, then either act on the full-screen ad at once or change one setting of the plugin's
 * configuration. The plugin is looked up anew on each call, as another one may be in use.
 */
#include "ads/AdSimCommands.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/Settings.h"
#include "platform/native/SimulatedPlugin.h"
#include "util/Automation.h"

namespace {

using engine::native::SimulatedPlugin;

// Accepts the text only if all of it is one finite number: "1.5" passes, while "1.5s" stops stod
// early and "inf" or "nan" parse but fail isfinite. Text that stod rejects by throwing gives
// nullopt too.
std::optional<double> Number(const std::string& text) {
  try {
    std::size_t used = 0;
    double v = std::stod(text, &used);
    if (used != text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

constexpr const char* kUsage =
    "adsim fill RATE | load SECONDS | close-delay SECONDS | reward SECONDS | close | finish";

// Returns an empty string on success and otherwise the message that says why nothing was changed.
std::string Run(const std::vector<std::string>& args) {
  SimulatedPlugin* plugin = SimulatedPlugin::Active();
  if (!plugin) return "the simulated ad plugin is not in use";
  if (args.empty()) return std::string("usage: ") + kUsage;
  const std::string& word = args[0];
  if (word == "close") {
    if (args.size() != 1) return std::string("usage: ") + kUsage;
    return plugin->CloseFullScreen() ? "" : "no full-screen ad on screen";
  }
  if (word == "finish") {
    if (args.size() != 1) return std::string("usage: ") + kUsage;
    return plugin->FinishCountdown() ? "" : "no rewarded video counting down";
  }
  if (word != "fill" && word != "load" && word != "close-delay" && word != "reward")
    return "unknown adsim word " + word + "; usage: " + kUsage;
  if (args.size() != 2) return std::string("usage: ") + kUsage;
  auto value = Number(args[1]);
  if (!value || *value < 0) return word + " takes a number of 0 or more, not " + args[1];
  // The current settings are copied, one field is replaced and the whole is set back, so the other
  // settings keep their values.
  SimulatedPlugin::Config config = plugin->config();
  if (word == "fill") {
    if (*value > 1) return "fill takes a rate from 0 to 1, not " + args[1];
    config.fillRate = *value;
  } else if (word == "load") {
    config.loadSeconds = *value;
  } else if (word == "close-delay") {
    config.closeSeconds = *value;
  } else {
    config.rewardSeconds = *value;
  }
  plugin->SetConfig(config);
  return "";
}

nlohmann::json State() {
  if (SimulatedPlugin* plugin = SimulatedPlugin::Active()) return plugin->State();
  return {{"plugin", engine::Settings::GetString("adPlugin", "simulated")}};
}

}  // namespace

void RegisterAdSimCommands() {
  automation::AddCommand("adsim", Run);
  automation::AddStateSection("adsim", State);
}
