/*
 * Gives the stored keys one spelling each, as compile-time strings in two groups, one for each
 * store. The text is what finds a saved value: changing it leaves values saved under the old text
 * unread, while renaming the C++ constant affects only the code.
 */
#pragma once
// The names of the keys the game stores, in the save file and in the engine's key-value
// store. Progress keys of the player data go through USER_KEY_FORMAT ("user_{0}").

struct PrefsKey {
  // Save file.
  static constexpr const char* USER_KEY_FORMAT = "user_{0}";
  static constexpr const char* APP_IS_AD_UNLOCK = "app_is_ad_unlock";
  static constexpr const char* KEY_SOUND_EFFECT = "sound_effect";
  // PrefsManager looks a key up in the array of one type, so a value stored with SetInt under this
  // key is not found by GetBool.
  static constexpr const char* KEY_SOUND_MUSIC = "sound_music";

  static constexpr const char* KEY_GAME_DATA = "game_data";
  static constexpr const char* CHAR_COIN = "char_coin";
  static constexpr const char* CHAR_STAR = "char_star";
  static constexpr const char* NORMAL_CUR_LEVEL = "normal_cur_level";
  // This text begins with the whole of NORMAL_CUR_LEVEL; the two do not collide because
  // PrefsManager compares complete keys.
  static constexpr const char* NORMAL_CUR_LEVEL_DATA = "normal_cur_level_data";
  static constexpr const char* NORMAL_FINISHED_LEVEL = "normal_finished_level";
  static constexpr const char* APP_IS_RATE_UNLOCK = "app_is_rate_unlock";
  static constexpr const char* APP_IS_RATED = "app_is_rated";
  static constexpr const char* APP_LAST_RATE_TIME = "app_last_rate_time";
  static constexpr const char* APP_COMPLETE_LEVELS = "app_complete_levels";
  static constexpr const char* APP_IS_REWARD_AD_UNLOCK = "app_is_reward_ad_unlock";
  static constexpr const char* KEY_IS_RECHARGE_USER = "is_recharge_user";
  static constexpr const char* KEY_IS_COIN_TIP_USER = "is_coin_tip_user";
  static constexpr const char* FRAME_RATE = "frame_rate";
  static constexpr const char* IS_SEND_DEVICE_INFO = "is_send_device_info";
  static constexpr const char* TUTORIAL_FINISH_IDS = "tutorial_finish_ids";

  // Engine key-value store (engine::PlayerPrefs).
  static constexpr const char* KEY_ASSETS_VERSION = "KEY_ASSETS_VERSION";
  // In this group the text repeats the constant's name in capitals.
  static constexpr const char* KEY_POSTUSERINFO = "KEY_POSTUSERINFO";
  static constexpr const char* KEY_TAVIKUSERINFO = "KEY_TAVIKUSERINFO";
  static constexpr const char* KEY_USER_TOKEN = "KEY_USER_TOKEN";
  static constexpr const char* KEY_TAVIKBATTLEINFO = "KEY_TAVIKBATTLEINFO";
};
