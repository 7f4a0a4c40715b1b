#pragma once
// TavikSDK: the game's entry to the maker's service. It logs the device in, keeps the
// player's cash account (TavikUserData) and offers the cash operations; the battle model
// sends its requests through SendHttpPost too. Replies arrive on the message bus keyed by
// OPERATION (see TavikHandler.h for the payloads); TavikSDK listens first (it subscribes at
// Init) and updates the account before later listeners run.
//
// Switched on by the remote setting isEnableRP: Init(isEnableRP) stores the switch on every
// call (it stays off while the "serviceBaseUrl" setting is empty: no service to reach); the
// rest of Init runs once. While off nothing is sent and no reply message comes.
//
// Hooks for what builds on this subsystem (all kept for the run, set at registration):
//   SetInitListener(name, fn)   run at the end of the first Init, in the order first added
//                               (the battle model: BattleManager Init)
//   SetDeviceIdProvider(fn)     the native plugin's GetDeviceId for the device record;
//                               without one (or when it gives ""), a GUID is used
//   SetRedPacketEvents(events)  the red packet manager's analytics records of the login,
//                               the withdrawal request and the banked reward

#include <any>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "service/TavikDefine.h"
#include "service/TavikRecords.h"
#include "service/TavikUserData.h"
#include "util/Singleton.h"

class TavikSDK : public Singleton<TavikSDK> {
public:
  static constexpr const char* kPostUserKey = "KEY_POSTUSERINFO";

  using InitListener = std::function<void()>;
  using DeviceIdProvider = std::function<std::string()>;
  struct RedPacketEvents {
    // The login: the account's cash in yuan (RED_OPEN_FINISH with "storage").
    std::function<void(float totalYuan)> onLogin;
    // A withdrawal is asked (RED_REDRAW_SEND, source "ClickRedraw").
    std::function<void(const std::string& source)> onRedrawSend;
    // A reward was banked (RED_SAVE_FINISH, source "OPEN_RED", result "success").
    std::function<void(float rewardYuan, const std::string& source, const std::string& result)> onRewardSaved;
  };

  static TavikSDK& inst() { return Instance(); }
  TavikSDK() = default;
  // Leaves the message bus.
  ~TavikSDK();

  static void SetInitListener(const std::string& name, InitListener listener);
  static void SetDeviceIdProvider(DeviceIdProvider provider);
  static void SetRedPacketEvents(RedPacketEvents events);
  // Drops the hooks above (tests).
  static void ResetHooks();

  // Stores isEnable (every call); once: the transport's handlers, the reply subscriptions,
  // the stored account, isInited, then the init listeners.
  void Init(bool isEnable);
  bool isWorking() const { return isEnable; }

  // While enabled: the record as JSON to TavikHttp::SendPost; otherwise nothing is sent
  // and no message follows. The record needs a to_json (TavikRecords.h).
  template <class Record>
  void SendHttpPost(OPERATION op, const Record& record) {
    SendHttpPostJson(op, nlohmann::json(record));
  }
  void SendHttpPostJson(OPERATION op, const nlohmann::json& body);

  // START_USER_ACCOUNT with the device record, unless already logged in (or switched off).
  void Login();
  // QUERY_REWARD: the service offers a red packet (its amount arrives as credit).
  void QueryReward();
  // Adds curRewardCash to totalCash locally and saves, then PERFORM_REWARD banks it.
  void PerformReward();
  // REDRAW_HISTORY: the withdrawals so far.
  void RedrawHistory();
  // Stores the details in the account, then PERFORM_REDRAW asks for a withdrawal.
  void PerformRedraw(const std::string& payNumber, const std::string& phoneNumber, const std::string& name);

  // The account; an empty one is made when none is held.
  TavikUserData& UserData();

  // The device record, made once and kept under "KEY_POSTUSERINFO"; product and version
  // are filled on every call.
  PostUserInfo CreatePostUser();
  PostRewardInfo CreatePostReward() const;
  PostRedrawInfo CreateRewardInfo(const std::string& payNumber, const std::string& phoneNumber,
                                  const std::string& name) const;

  // Reply listeners; each ignores a missing payload or one of another type.
  void OnStartUser(const std::any& param);
  void OnQueryReward(const std::any& param);
  void OnPerformReward(const std::any& param);
  void OnPerformRedraw(const std::any& param);
  void OnRedrawHistory(const std::any& param);

  bool isLogin = false;
  bool isEnable = false;
  bool isInited = false;

private:
  void ShowText(const std::string& text) const;
  std::unique_ptr<TavikUserData> _userData;
};
