#pragma once
// TavikHandler: one handler per operation, called with the data text of a good reply. Each
// parses the text into the operation's record and posts the operation on the message bus
// (ui/Message.h) with the record as payload, by value in the std::any:
//
//   START_USER_ACCOUNT  UserAccountSettings
//   QUERY_REWARD, PERFORM_REWARD, PERFORM_REDRAW  BaseResponseInfo
//   REDRAW_HISTORY      std::vector<RedrawHistoryData>
//   battle operations   the battle model's records (it adds their handlers with AddHandler)
//
// A failed request posts its operation with an empty std::any, and so does a data text that
// does not parse as the record (logged). A listener therefore reads the payload with
//   if (const auto* reply = std::any_cast<BaseResponseInfo>(&param)) ...
// and treats anything else as failure.

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "service/TavikDefine.h"

class TavikHandler {
public:
  // name: the receiver's name (unused by the game); dataText: the envelope's data as JSON.
  using Handler = std::function<void(const std::string& name, const std::string& dataText)>;
  using Table = std::map<OPERATION, Handler>;

  // Fills the table: the handlers of the account operations, then every handler added with
  // AddHandler.
  static void RegisterMsg(Table& handlers);

  // A handler for an operation whose records belong to a subsystem built on this one (the
  // battle model adds OnBattleHeart ... here, once, at its registration). It is kept for the
  // run, replaces an earlier one of the same operation, and takes effect at once in the
  // running transport as well as in every later RegisterMsg.
  static void AddHandler(OPERATION op, Handler handler);
  static void ClearAddedHandlers();

  // Every ":}" between members becomes ":[]}", so a record whose last member has no value
  // reads it as an empty list (the history replies of the battle operations, which a
  // service may send as a JSON text inside the envelope's data string). Text values are
  // left as they are.
  static std::string RepairEmptyLists(std::string_view text);

  // Parses dataText (engine::ParseJson) as T and posts op with it. A text that does not
  // parse as T is logged and posts op with no payload.
  template <class T>
  static void ParseAndPost(OPERATION op, const std::string& dataText) {
    std::any payload;
    try {
      payload = ParseData(dataText).get<T>();
    } catch (const std::exception& e) {
      LogUnreadable(op, e.what());
    }
    PostRecord(op, std::move(payload));
  }

  // Posts op with no payload: the failure form.
  static void PostFailure(OPERATION op);

  static void OnRspLogin(const std::string& name, const std::string& dataText);
  static void OnRspQueryReward(const std::string& name, const std::string& dataText);
  static void OnRspPerformReward(const std::string& name, const std::string& dataText);
  static void OnRspPerformRedraw(const std::string& name, const std::string& dataText);
  static void OnRspRedrawHistory(const std::string& name, const std::string& dataText);

private:
  static void PostRecord(OPERATION op, std::any payload);
  static void LogUnreadable(OPERATION op, const std::string& reason);
  static nlohmann::json ParseData(const std::string& dataText);
};
