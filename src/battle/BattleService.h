#pragma once
// What the battle model needs of the service client: the operation keys, sending a request,
// whether a token exists, and the player's cash balance with the red packet button's text.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace battle::service {

enum class Op : int { BATTLE_HEART = 5, BATTLE_INFOS = 6, REVENGE_INFOS = 7, BATTLE_HISTORY = 8, BATTLE_START = 9 };

bool HasToken();
bool IsLogin();
// Sends the request body as the operation (nothing while the service is off).
void Post(Op op, const nlohmann::json& body);
std::int32_t TotalCash();
// Sets the account's balance and stores it.
void SetTotalCash(std::int32_t total);
// Shows the balance on the red packet button.
void ShowBalance(std::int32_t total);
// Hundredths of a yuan as display text: "1.50元" with hasFloat, "2元" without.
std::string MoneyString(std::int64_t amount, bool hasFloat);

}  // namespace battle::service
