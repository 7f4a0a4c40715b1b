#pragma once
// The account operations of the service stand-in: "user/start" (login), "award/wheel" (offer
// a red packet), "credit/wheel" (bank the offer), "user/redraw" (withdraw), "user/history"
// (the withdrawals), and the tables they keep.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/ServiceRouter.h"

namespace devserver {

// Creates the tables (accounts, withdrawals) when missing.
void CreateCashTables(ServiceDatabase& db);
// Adds the account operations to the router.
void RegisterCashOperations(ServiceRouter& router, int withdrawalAmount);

// The account of a token, none for an empty or unknown one.
std::optional<ServiceAccount> FindAccountByToken(ServiceDatabase& db, const std::string& token);

// The red packet the rules offer for a balance: a quarter of what is left to the withdrawal
// amount while the balance is below half of it, a tenth below nine tenths, a fiftieth after
// that; rounded up, at least 1, never more than what is left; 0 once the balance has reached
// the amount.
int OfferFor(int total, int withdrawalAmount);

// Control commands. "redraw_done=ORDER" (or "all") moves withdrawals under review to done;
// "set_total=ACCOUNT:CENTS" sets a balance. The changed rows; a message in `error` (and
// none) for a bad key or value or an unknown order or account.
std::optional<int> ApplyCashControl(ServiceDatabase& db, const std::string& key, const std::string& value,
                                    std::string& error);
// The accounts and withdrawals as JSON, for GET /_control/service (no tokens, no details).
nlohmann::json DescribeCash(ServiceDatabase& db);

}  // namespace devserver
