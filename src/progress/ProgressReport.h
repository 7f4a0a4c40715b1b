#pragma once
// What the player data and the save file store tell the rest of the game: balance changes
// (the currency bar follows them) and tips for the player. Progress knows nothing of the UI:
// the game's start-up installs the hooks (onto the UI event bus and the tips manager).
// Without a hook a balance change goes unreported and a tip is only logged.
//
//   ProgressReport::SetHooks({[](const BalanceChange& c) { ... }, [](const std::string& text, float s) { ... }});

#include <cstdint>
#include <functional>
#include <string>

struct BalanceChange {
  enum class Balance { Vit, Coin, Star };

  Balance balance = Balance::Vit;
  std::int32_t oldValue = 0;
  std::int32_t newValue = 0;
  bool needEvent = true;
  float delay = 0;  // seconds the change waited for
  std::string source;
};

class ProgressReport {
public:
  struct Hooks {
    std::function<void(const BalanceChange&)> balanceChanged;
    std::function<void(const std::string& text, float seconds)> showTip;
  };

  // Replaces the hooks; SetHooks({}) removes them.
  static void SetHooks(Hooks hooks);

  static void BalanceChanged(const BalanceChange& change);
  // Shows `text` for `seconds`.
  static void ShowTip(const std::string& text, float seconds);
};
