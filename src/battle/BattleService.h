#pragma once
// What the battle model needs of the service client, in one place: the operation keys,
// sending a request, the token and login, and the player's cash balance with the red packet
// button's text.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "service/TavikDefine.h"

namespace battle::service {

using Op = OPERATION;

bool HasToken();
bool IsLogin();
// Sends the request body as the operation (nothing while the service is off).
void Post(Op op, const nlohmann::json& body);
std::int32_t TotalCash();
// Sets the account's balance and stores it.
void SetTotalCash(std::int32_t total);
// Shows the balance on the red packet button.
void ShowBalance(std::int32_t total);
// Hundredths of a yuan as display text ("1.50元" with hasFloat).
std::string MoneyString(std::int64_t amount, bool hasFloat);
// Adds the battle replies' handlers to the transport and the manager's start to the
// service's start.
void Install();

}  // namespace battle::service
