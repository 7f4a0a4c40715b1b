/*
 * Holds fixed texts in two groups: names that identify a record, and the keys and values that go
 * into its parameters. They are compile-time constants without state or call order, and they
 * convert to the std::string that AnalyticsTool and the parameter maps take. The text, not the
 * constant's name, is what ends up in a record, so changing a text changes the recorded data while
 * renaming a constant does not.
 */
#pragma once
// The analytics vocabulary: record names and parameter names. The game's records mostly use
// their literal names; these constants are the shared spelling for code that wants one.

class AnalyticsDefine {
public:
  // Record names.
  static constexpr const char* DEVICE_INFO = "Device_Info";
  // The words are in a different order in the text: "Frame_Rate" comes first here and in the next
  // constant. Search recorded data by the text.
  static constexpr const char* SWITCH_FRAME_RATE = "Frame_Rate_Switch";
  static constexpr const char* DEFAULT_FRAME_RATE = "Frame_Rate_Default";
  // The RED_ texts are all upper case, unlike the mixed case of most record names, and lookups by
  // text are case-sensitive.
  static constexpr const char* RED_INIT = "RED_INIT";
  static constexpr const char* RED_GET = "RED_GET";
  static constexpr const char* RED_OPEN_SEND = "RED_OPEN_SEND";
  static constexpr const char* RED_OPEN_FINISH = "RED_OPEN_FINISH";
  static constexpr const char* RED_SAVE_SEND = "RED_SAVE_SEND";
  static constexpr const char* RED_SAVE_FINISH = "RED_SAVE_FINISH";
  static constexpr const char* RED_REDRAW_SEND = "RED_REDRAW_SEND";
  static constexpr const char* RED_REDRAW_FINISH = "RED_REDRAW_FINISH";
  static constexpr const char* AD_REQUEST = "AD_Request";
  static constexpr const char* AD_RESPONSE = "AD_Response";
  static constexpr const char* AD_REQUIRE = "AD_Require";
  static constexpr const char* AD_SHOW = "AD_Show";
  // The text has no underscore between "Show" and "Failed", so it cannot be derived from the
  // constant's name.
  static constexpr const char* AD_SHOW_FAILED = "AD_ShowFailed";
  static constexpr const char* AD_CLICK = "AD_Click";
  static constexpr const char* ITEM_PRODUCE = "Item_Produce";
  static constexpr const char* ITEM_CONSUME = "Item_Consume";
  static constexpr const char* LEVEL_START = "Level_Start";
  static constexpr const char* LEVEL_FINISH = "Level_Finish";
  static constexpr const char* LEVEL_PUNISHED = "Level_Punished";
  static constexpr const char* LEVEL_REVIVE = "Level_Revive";
  static constexpr const char* LEVEL_GIVEUP = "Level_Giveup";
  static constexpr const char* LEVEL_RESTART = "Level_Restart";
  static constexpr const char* CHECK_UPDATE = "CHECK_UPDATE";
  static constexpr const char* PAGE_SHOW = "Page_Show";
  static constexpr const char* WORLDMAP_CHOSELEVEL = "WorldMap_ChoseLevel";
  static constexpr const char* NOTIFICATION_RECEIVE = "Notification_Receive";
  static constexpr const char* NOTIFICATION_CLICK = "Notification_Click";
  static constexpr const char* NOTIFICATION_SCHEDULE = "Notification_Schedule";

  // Parameter names and values.
  static constexpr const char* SOURCE = "source";
  static constexpr const char* VOL = "vol";
  static constexpr const char* STORAGE = "storage";
  static constexpr const char* LEVEL = "level";
  static constexpr const char* SPOT = "spot";
  static constexpr const char* TOKEN = "token";
  static constexpr const char* REWARD = "reward";
  // The texts of the next few keys drop the underscore that the constants have: AD_GROUP gives
  // "adgroup".
  static constexpr const char* AD_GROUP = "adgroup";
  static constexpr const char* AD_UNIT = "adunit";
  static constexpr const char* AD_KEY = "adkey";
  static constexpr const char* AD_TYPE = "adtype";
  static constexpr const char* PLATFORM = "platform";
  // From here the AD_ prefix is absent from the text: "loadTime", "network" and "msg" stand alone
  // as keys.
  static constexpr const char* AD_LOAD_TIME = "loadTime";
  static constexpr const char* AD_NETWORK = "network";
  static constexpr const char* AD_MSG = "msg";
  static constexpr const char* MAXLV = "maxlv";
  static constexpr const char* LIFE = "life";
  static constexpr const char* COIN = "coin";
  static constexpr const char* STAR = "star";
  static constexpr const char* DIAMOND = "diamond";
  static constexpr const char* BALL = "ball";
  static constexpr const char* VITALITY = "vitality";
  static constexpr const char* EXTRA = "extra";
  static constexpr const char* COIN_WIN = "coin_win";
  static constexpr const char* STAR_WIN = "star_win";
  static constexpr const char* DIAMOND_WIN = "diamond_win";
  static constexpr const char* TYPE = "type";
  static constexpr const char* ENEMY = "enemy";
  static constexpr const char* POSITION_X = "position_x";
  static constexpr const char* POSITION_Y = "position_y";
  static constexpr const char* FATAL = "fatal";
  static constexpr const char* FLAG = "flag";
  static constexpr const char* PAYMENT = "payment";
  // Same text as SOURCE, so both address one entry of a parameter map; setting both in one record
  // keeps only the later value.
  static constexpr const char* RESTART_SOURCE = "source";
  // Capitalised, unlike the other keys. Maps compare keys exactly, so "page" would be a separate
  // entry.
  static constexpr const char* PAGE = "Page";
  static constexpr const char* LEVEL_TIME = "level_time";
  static constexpr const char* PUNISHED_FALL = "fall";
  // A value with the same text as the key ENEMY; the two are told apart only by their place in the
  // name and value pair.
  static constexpr const char* PUNISHED_ENEMY = "enemy";
  static constexpr const char* PUNISHED_TIME = "tiime";
  // Likewise shares its text with the key COIN, so changing one does not change the other.
  static constexpr const char* REVIVE_PAYMENT_COIN = "coin";
  static constexpr const char* REVIVE_PAYMENT_VIDEOADS = "videoads";
  static constexpr const char* RESTART_SOURCE_REVIVE = "revive";
  static constexpr const char* RESTART_SOURCE_PAUSE = "pause";
  static constexpr const char* COLLECT_STAR = "collect_star";
};
