#pragma once
// The game's sounds. Each value names its clip: the built-in resource "audio/<name>".

#include <cstdint>
#include <string>

enum class eAudioId : std::int32_t {
  audio_btn = 0,
  unlock = 1,
  jiasu = 2,
  jiansu = 3,
  coin = 4,
  fail = 5,
  win = 6,
  levelup = 7,
  audio_Slide = 8,
  audio_pause_in = 9,
  audio_pause_out = 10,
  hint = 11,
  slot_machine_Ding = 12,
  slotmachine_uniform_01 = 13,
  firework = 14,
  click_err = 15,
  score_collect_0 = 16,
  score_collect_1 = 17,
  score_collect_2 = 18,
  score_collect_3 = 19,
  score_collect_4 = 20,
  audio_logic_link1 = 21,
  audio_logic_link2 = 22,
  audio_logic_link3 = 23,
  audio_logic_link4 = 24,
  audio_logic_link5 = 25,
  audio_logic_link6 = 26,
  audio_logic_link7 = 27,
  audio_logic_link8 = 28,
  audio_logic_cancel = 29,
  audio_Cancel_connection = 30,
  connect1 = 31,
  connect2 = 32,
  connect3 = 33,
  connect4 = 34,
  connect5 = 35,
  connect6 = 36,
  connect7 = 37,
  audio_fill_link = 38,
  audio_fill_complete = 39,
  coin_drop = 40,
  coin_collect = 41,
  star = 42,
  mission_complete = 43,
  dailyreward_getcoin = 44,
  honor_up = 45,
  unlock_section = 46,
  bgm = 47,
  alarm = 48,
};

// The value's name as written above; the number itself for a value outside the list.
std::string AudioIdName(eAudioId id);
// The value with this name; false when no value has it.
bool TryParseAudioId(const std::string& name, eAudioId* id);
