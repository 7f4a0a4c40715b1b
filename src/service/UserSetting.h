#pragma once
// UserSetting: the service token of this device, class-wide. Setting it also stores it under
// "KEY_USER_TOKEN" in the preference store. The token is a credential: it is never logged.

#include <string>

class UserSetting {
public:
  static constexpr const char* kTokenKey = "KEY_USER_TOKEN";

  static const std::string& Token();
  static void SetToken(const std::string& token);
  // "" and never changed.
  static const std::string& fakeToken();
  // Forgets the token held in memory (also done by a host reset; the stored copy stays).
  static void Reset();
};
