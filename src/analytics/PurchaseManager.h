#pragma once
// The in-app purchase facade: present, does nothing (the game sells nothing).

#include <string>

class PurchaseManager {
public:
  void Init() {}
  void Purchase(const std::string& productId) { (void)productId; }
  void RestorePurchases() {}
};
