#include "battle/BattleService.h"

#include <cstdio>

#include "platform/core/Log.h"

namespace battle::service {

namespace {
std::int32_t g_total = 0;
}

bool HasToken() { return false; }
bool IsLogin() { return false; }
void Post(Op op, const nlohmann::json& body) {
  engine::Log::Info("battle: no service transport yet, operation " + std::to_string(static_cast<int>(op)) + " " +
                    body.dump() + " not sent");
}
std::int32_t TotalCash() { return g_total; }
void SetTotalCash(std::int32_t total) { g_total = total; }
void ShowBalance(std::int32_t) {}
std::string MoneyString(std::int64_t amount, bool hasFloat) {
  char text[64];
  if (hasFloat) {
    const bool negative = amount < 0;
    const std::int64_t a = negative ? -amount : amount;
    std::snprintf(text, sizeof text, "%s%lld.%02lld元", negative ? "-" : "", static_cast<long long>(a / 100),
                  static_cast<long long>(a % 100));
  } else {
    std::snprintf(text, sizeof text, "%lld元", static_cast<long long>((amount + (amount >= 0 ? 50 : -50)) / 100));
  }
  return text;
}

}  // namespace battle::service
