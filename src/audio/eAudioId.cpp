/*
 * Translates between sound ids and clip names through one table indexed by the enum's numeric
 * value. The table must therefore keep the enum's order: a new sound takes the same position in
 * both, and the array size grows with it.
 */
#include "audio/eAudioId.h"

#include <array>
#include <cstddef>

namespace {

// Indexed by value: the values run from 0 without gaps.
constexpr std::array<const char*, 49> kNames = {
    "audio_btn",          "unlock",
    "jiasu",              "jiansu",
    "coin",               "fail",
    "win",                "levelup",
    "audio_Slide",        "audio_pause_in",
    "audio_pause_out",    "hint",
    "slot_machine_Ding",  "slotmachine_uniform_01",
    "firework",           "click_err",
    "score_collect_0",    "score_collect_1",
    "score_collect_2",    "score_collect_3",
    "score_collect_4",    "audio_logic_link1",
    "audio_logic_link2",  "audio_logic_link3",
    "audio_logic_link4",  "audio_logic_link5",
    "audio_logic_link6",  "audio_logic_link7",
    "audio_logic_link8",  "audio_logic_cancel",
    "audio_Cancel_connection", "connect1",
    "connect2",           "connect3",
    "connect4",           "connect5",
    "connect6",           "connect7",
    "audio_fill_link",    "audio_fill_complete",
    "coin_drop",          "coin_collect",
    "star",               "mission_complete",
    "dailyreward_getcoin", "honor_up",
    "unlock_section",     "bgm",
    "alarm",
};

}  // namespace

// A value outside 0 to 48 comes back as digits, so 49 gives "49", a text that TryParseAudioId does
// not accept.
std::string AudioIdName(eAudioId id) {
  auto value = static_cast<std::int32_t>(id);
  if (value < 0 || static_cast<std::size_t>(value) >= kNames.size()) return std::to_string(value);
  return kNames[static_cast<std::size_t>(value)];
}

// Compares exactly, case included. On failure *id keeps its old content; a null id turns the call
// into a pure existence test.
bool TryParseAudioId(const std::string& name, eAudioId* id) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) {
      if (id) *id = static_cast<eAudioId>(i);
      return true;
    }
  }
  return false;
}
