/*
 * Turns the data text of a good reply into a typed record and puts it on the message bus under its
 * operation. The transport's table is filled by RegisterMsg, and each handler then parses, catches
 * what does not read, and posts either the record or an empty payload. Handlers from other
 * subsystems wait in a static table, so they survive a refill of the transport's own.
 */
#include "service/TavikHandler.h"

#include <utility>

#include "analytics/AnalyticsTool.h"
#include "platform/io/JsonRead.h"
#include "service/TavikHttp.h"
#include "service/TavikRecords.h"
#include "ui/Message.h"
#include "util/GameUtil.h"

namespace {

// A function-local static is built at the first call, so the table exists however early AddHandler
// runs.
TavikHandler::Table& Added() {
  static TavikHandler::Table added;
  return added;
}

}  // namespace

void TavikHandler::RegisterMsg(Table& handlers) {
  handlers[OPERATION::START_USER_ACCOUNT] = OnRspLogin;
  handlers[OPERATION::QUERY_REWARD] = OnRspQueryReward;
  handlers[OPERATION::PERFORM_REWARD] = OnRspPerformReward;
  handlers[OPERATION::PERFORM_REDRAW] = OnRspPerformRedraw;
  handlers[OPERATION::REDRAW_HISTORY] = OnRspRedrawHistory;
  // Copied last, so an added handler replaces the built-in one of the same operation.
  for (const auto& [op, handler] : Added()) handlers[op] = handler;
}

void TavikHandler::AddHandler(OPERATION op, Handler handler) {
  Added()[op] = handler;
  // The running transport filled its table earlier and would not see the new entry otherwise. The
  // HasInstance test keeps a registration from creating the transport. The move comes after the
  // copy into Added().
  if (TavikHttp::HasInstance()) TavikHttp::inst().handlers[op] = std::move(handler);
}

void TavikHandler::ClearAddedHandlers() { Added().clear(); }

std::string TavikHandler::RepairEmptyLists(std::string_view text) {
  // Only between members: a ":}" inside a text value is part of the text.
  std::string out;
  out.reserve(text.size() + 8);
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out += c;
    // Inside a text value a backslash shields the next character, so \" does not end the value.
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == ':' && i + 1 < text.size() && text[i + 1] == '}') {
      // {"list":} becomes {"list":[]}; a space between the colon and the brace prevents the match.
      out += "[]";
    }
  }
  return out;
}

void TavikHandler::PostFailure(OPERATION op) { Message::Send(op); }

void TavikHandler::PostRecord(OPERATION op, std::any payload) { Message::Send(op, std::move(payload)); }

void TavikHandler::LogUnreadable(OPERATION op, const std::string& reason) {
  GameUtil::LogError(std::string("TavikHandler: the reply of ") + OperationName(op) + " does not read: " + reason);
}

nlohmann::json TavikHandler::ParseData(const std::string& dataText) { return engine::ParseJson(dataText); }

void TavikHandler::OnRspLogin(const std::string&, const std::string& dataText) {
  std::any payload;
  try {
    const auto account = ParseData(dataText).get<UserAccountSettings>();
    if (account.token.empty()) {
      // The data carries no token here, so it can be recorded whole.
      AnalyticsTool::Instance().EventBuild("RED_START_USER_TOKEN_ISNULL",
                                           std::vector<std::string>{"data", TavikHttp::RedactedText(dataText)});
    }
    payload = account;
  } catch (const std::exception& e) {
    LogUnreadable(OPERATION::START_USER_ACCOUNT, e.what());
  }
  // Outside the try, so an exception from posting is not logged as an unreadable reply.
  PostRecord(OPERATION::START_USER_ACCOUNT, std::move(payload));
}

void TavikHandler::OnRspQueryReward(const std::string&, const std::string& dataText) {
  ParseAndPost<BaseResponseInfo>(OPERATION::QUERY_REWARD, dataText);
}

void TavikHandler::OnRspPerformReward(const std::string&, const std::string& dataText) {
  ParseAndPost<BaseResponseInfo>(OPERATION::PERFORM_REWARD, dataText);
}

void TavikHandler::OnRspPerformRedraw(const std::string&, const std::string& dataText) {
  ParseAndPost<BaseResponseInfo>(OPERATION::PERFORM_REDRAW, dataText);
}

// An empty JSON array posts an empty vector, which listeners can tell from a failure; one bad
// entry fails the whole list.
void TavikHandler::OnRspRedrawHistory(const std::string&, const std::string& dataText) {
  ParseAndPost<std::vector<RedrawHistoryData>>(OPERATION::REDRAW_HISTORY, dataText);
}
