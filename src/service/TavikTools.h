#pragma once
// Money texts. Amounts are integers in hundredths of a yuan.

#include <string>

class TavikTools {
public:
  // With hasFloat the yuan with two decimals, a leading 0 below one yuan: 50 -> "0.50元",
  // 1230 -> "12.30元", -50 -> "-0.50元". Without, rounded to whole yuan (halves away from
  // zero): 1250 -> "13元".
  static std::string GetMoneyString(long long totalCash, bool hasFloat);
};
