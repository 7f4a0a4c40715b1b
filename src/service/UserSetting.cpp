#include "service/UserSetting.h"

#include "platform/core/Host.h"
#include "platform/io/PlayerPrefs.h"

namespace {

std::string& TokenSlot() {
  static std::string token;
  return token;
}

// A host reset starts a new run: no token until the account is read again.
struct ResetHook {
  ResetHook() {
    engine::OnHostReset([] { TokenSlot().clear(); });
  }
} resetHook;

}  // namespace

const std::string& UserSetting::Token() { return TokenSlot(); }

void UserSetting::SetToken(const std::string& token) {
  TokenSlot() = token;
  engine::PlayerPrefs::SetString(kTokenKey, token);
}

const std::string& UserSetting::fakeToken() {
  static const std::string empty;
  return empty;
}

void UserSetting::Reset() { TokenSlot().clear(); }
