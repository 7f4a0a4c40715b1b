/*
 * Runs the game's side of the cash service: it builds request records, sends them through the
 * transport, and takes the replies from the message bus into the user data. Init has to come
 * first, since it fills the handler table, registers the listeners and loads the stored user data.
 * A request and its reply meet only through the operation on the bus, so the methods return before
 * any answer is known. The hooks let the game supply a device id and follow logins, rewards and
 * withdrawals.
 */
#include "service/TavikSDK.h"

#include <utility>
#include <vector>

#include "analytics/AnalyticsTool.h"
#include "platform/core/Clock.h"
#include "platform/io/JsonRead.h"
#include "platform/io/PlayerPrefs.h"
#include "service/HardwareAddress.h"
#include "service/TavikHttp.h"
#include "service/UserSetting.h"
#include "ui/Message.h"
#include "ui/TipsManager.h"
#include "util/GameUtil.h"

namespace {

// Kept apart from any TavikSDK object, so hooks can be set before one exists and outlast it.
struct Hooks {
  std::vector<std::pair<std::string, TavikSDK::InitListener>> initListeners;
  TavikSDK::DeviceIdProvider deviceId;
  TavikSDK::RedPacketEvents redPacketEvents;
};

Hooks& hooks() {
  static Hooks h;
  return h;
}

// 100-nanosecond ticks from 0001-01-01 00:00 UTC to the Unix epoch.
constexpr std::int64_t kEpochTicks = 621355968000000000LL;

// One millisecond is 10000 ticks: a clock of 1000 ms gives 621355968010000000.
std::string UtcTicksText() { return std::to_string(kEpochTicks + engine::Clock::UtcNowMilliseconds() * 10000); }

// Runs code supplied from outside and turns a missing function or any exception into an empty
// text, so the caller has one case to check.
std::string GuardedText(const char* what, const std::function<std::string()>& fn) {
  if (!fn) return "";
  try {
    return fn();
  } catch (const std::exception& e) {
    GameUtil::LogWarning(std::string("TavikSDK: ") + what + " failed: " + e.what());
  } catch (...) {
    GameUtil::LogWarning(std::string("TavikSDK: ") + what + " failed");
  }
  return "";
}

}  // namespace

// Setting a known name again replaces the listener in place and keeps its turn in the calling
// order. Init calls the list once, so a listener set after that is not called by it.
void TavikSDK::SetInitListener(const std::string& name, InitListener listener) {
  auto& list = hooks().initListeners;
  for (auto& entry : list) {
    if (entry.first == name) {
      entry.second = std::move(listener);
      return;
    }
  }
  list.emplace_back(name, std::move(listener));
}

void TavikSDK::SetDeviceIdProvider(DeviceIdProvider provider) { hooks().deviceId = std::move(provider); }

void TavikSDK::SetRedPacketEvents(RedPacketEvents events) { hooks().redPacketEvents = std::move(events); }

void TavikSDK::ResetHooks() { hooks() = Hooks{}; }

// Has to mirror the registrations in Init: a listener left on the bus would point to a destroyed
// object. Without a completed Init there is nothing to remove.
TavikSDK::~TavikSDK() {
  if (!isInited) return;
  Message::RemoveListener(OPERATION::START_USER_ACCOUNT, Message::Listener(this, &TavikSDK::OnStartUser));
  Message::RemoveListener(OPERATION::QUERY_REWARD, Message::Listener(this, &TavikSDK::OnQueryReward));
  Message::RemoveListener(OPERATION::PERFORM_REDRAW, Message::Listener(this, &TavikSDK::OnPerformRedraw));
  Message::RemoveListener(OPERATION::PERFORM_REWARD, Message::Listener(this, &TavikSDK::OnPerformReward));
  Message::RemoveListener(OPERATION::REDRAW_HISTORY, Message::Listener(this, &TavikSDK::OnRedrawHistory));
}

// The switch at the top is applied on every call, so the service can be turned on or off later;
// the part after the isInited test runs once.
void TavikSDK::Init(bool enable) {
  isEnable = enable;
  if (enable && TavikDefine::ipAddress().empty()) {
    GameUtil::LogWarning(std::string("TavikSDK: no service URL (setting \"") + TavikDefine::kBaseUrlSetting +
                         "\"), the cash service stays off");
    isEnable = false;
  }
  // A second pass would refill the transport's table, register the listeners again and replace the
  // user data in use.
  if (isInited) return;
  TavikHttp::inst().Init();
  Message::AddListener(OPERATION::START_USER_ACCOUNT, Message::Listener(this, &TavikSDK::OnStartUser));
  Message::AddListener(OPERATION::QUERY_REWARD, Message::Listener(this, &TavikSDK::OnQueryReward));
  Message::AddListener(OPERATION::PERFORM_REDRAW, Message::Listener(this, &TavikSDK::OnPerformRedraw));
  Message::AddListener(OPERATION::PERFORM_REWARD, Message::Listener(this, &TavikSDK::OnPerformReward));
  Message::AddListener(OPERATION::REDRAW_HISTORY, Message::Listener(this, &TavikSDK::OnRedrawHistory));
  _userData = TavikUserData::ReadData();
  // Set before the listeners run, so one that calls Init again returns early instead of starting
  // over.
  isInited = true;
  // A copy: a listener may set listeners.
  const auto listeners = hooks().initListeners;
  for (const auto& [name, listener] : listeners) {
    if (!listener) continue;
    GameUtil::TryCatchAction(listener);
  }
}

// The common gate: while the service is off, a request is dropped silently and no message follows.
void TavikSDK::SendHttpPostJson(OPERATION op, const nlohmann::json& body) {
  if (!isEnable) return;
  TavikHttp::inst().SendPost(op, body.dump());
}

void TavikSDK::Login() {
  // Switched off, nothing would be sent: the device record is not even made.
  if (isLogin || !isEnable) return;
  SendHttpPost(OPERATION::START_USER_ACCOUNT, CreatePostUser());
}

void TavikSDK::QueryReward() { SendHttpPost(OPERATION::QUERY_REWARD, CreatePostReward()); }

void TavikSDK::PerformReward() {
  // Tested here as well as at sending, because SaveReward would otherwise change the user data for
  // a request that never leaves.
  if (!isEnable) return;
  UserData().SaveReward();
  SendHttpPost(OPERATION::PERFORM_REWARD, CreatePostReward());
}

void TavikSDK::RedrawHistory() { SendHttpPost(OPERATION::REDRAW_HISTORY, CreatePostReward()); }

void TavikSDK::PerformRedraw(const std::string& payNumber, const std::string& phoneNumber, const std::string& name) {
  // Keeps the hook and the stored payment details untouched while the service is off.
  if (!isEnable) return;
  if (const auto& onRedrawSend = hooks().redPacketEvents.onRedrawSend) onRedrawSend("ClickRedraw");
  UserData().SetRedrawInfo(payNumber, phoneNumber, name);
  SendHttpPost(OPERATION::PERFORM_REDRAW, CreateRewardInfo(payNumber, phoneNumber, name));
}

// Creates an empty record when none was loaded, so callers need no null check. The first Init
// replaces the object, so a reference taken before it must not be kept.
TavikUserData& TavikSDK::UserData() {
  if (!_userData) _userData = std::make_unique<TavikUserData>();
  return *_userData;
}

// Reuses the record stored in PlayerPrefs so the identifiers stay the same from login to login. A
// missing or unreadable one is rebuilt and saved at once.
PostUserInfo TavikSDK::CreatePostUser() {
  PostUserInfo info;
  bool stored = false;
  if (engine::PlayerPrefs::HasKey(kPostUserKey)) {
    const nlohmann::json j = engine::TryParseJson(engine::PlayerPrefs::GetString(kPostUserKey));
    try {
      if (!j.is_discarded()) {
        info = j.get<PostUserInfo>();
        // Reached only when the whole record has been read; an exception leaves it false and leads
        // to a new record.
        stored = true;
      }
    } catch (const std::exception& e) {
      GameUtil::LogWarning(std::string("TavikSDK: the stored device record does not read (") + e.what() +
                           "), a new one is made");
    }
  }
  if (!stored) {
    const std::string deviceId = GuardedText("the device id", hooks().deviceId);
    info = PostUserInfo{};
    // The ticks make the id differ between installations even when the device id is the same;
    // without a device id a UUID stands in.
    info.advertisingId = deviceId.empty() ? GameUtil::GetUUID() : deviceId + UtcTicksText();
    info.location = "CN";
    info.uuid = GameUtil::GetUUID();
    info.macAddress = GuardedText("the hardware address", FirstHardwareAddress);
    engine::PlayerPrefs::SetString(kPostUserKey, nlohmann::json(info).dump());
    engine::PlayerPrefs::Save();
  }
  if (info.advertisingId.empty()) AnalyticsTool::Instance().EventBuild("RED_ADID_ISNULL");
  // Set after loading and saving, so a stored record never decides them and an updated app reports
  // its current version.
  info.product = 1;
  info.version = BasePostInfo::CurrentVersion();
  return info;
}

PostRewardInfo TavikSDK::CreatePostReward() const {
  PostRewardInfo info;
  info.version = BasePostInfo::CurrentVersion();
  info.lang = "zh";
  return info;
}

PostRedrawInfo TavikSDK::CreateRewardInfo(const std::string& payNumber, const std::string& phoneNumber,
                                          const std::string& name) const {
  PostRedrawInfo info;
  info.version = BasePostInfo::CurrentVersion();
  info.payNumber = payNumber;
  info.phoneNumber = phoneNumber;
  info.name = name;
  return info;
}

void TavikSDK::ShowText(const std::string& text) const {
  if (!text.empty()) TipsManager::GetSingleton().Add(text, 2);
}

void TavikSDK::OnStartUser(const std::any& param) {
  // The pointer form of any_cast gives null for an empty or different payload instead of throwing.
  // A failed login thus leaves token, user data and isLogin as they were.
  const auto* account = std::any_cast<UserAccountSettings>(&param);
  if (!account) return;
  UserData().SetAccount(*account);
  // Stored before the hook runs, so a request made from there can already carry the token.
  UserSetting::SetToken(account->token);
  // The hook takes yuan while the cash is in hundredths: 1250 becomes 12.5.
  if (const auto& onLogin = hooks().redPacketEvents.onLogin) onLogin(static_cast<float>(UserData().totalCash) / 100.0f);
  isLogin = true;
}

void TavikSDK::OnQueryReward(const std::any& param) {
  const auto* reply = std::any_cast<BaseResponseInfo>(&param);
  if (!reply) return;
  // Cleared only after a good reply, so a failed query leaves the flag as it was.
  UserData().hasUnopenReward = false;
  UserData().SetRewardRes(*reply);
  ShowText(reply->text);
}

void TavikSDK::OnPerformReward(const std::any& param) {
  const auto* reply = std::any_cast<BaseResponseInfo>(&param);
  if (!reply) return;
  UserData().SetRewardRes(*reply);
  ShowText(reply->text);
  // Runs after SetRewardRes has taken in the reply, and not at all on failure; a curRewardCash of
  // 88 is passed as 0.88.
  if (const auto& onRewardSaved = hooks().redPacketEvents.onRewardSaved)
    onRewardSaved(static_cast<float>(UserData().curRewardCash) / 100.0f, "OPEN_RED", "success");
}

void TavikSDK::OnPerformRedraw(const std::any& param) {
  const auto* reply = std::any_cast<BaseResponseInfo>(&param);
  if (!reply) return;
  UserData().SetRewardRes(*reply);
  ShowText(reply->text);
}

// A history reply changes neither the user data nor the screen here.
void TavikSDK::OnRedrawHistory(const std::any&) {}
