/*
 * Turns an amount in hundredths of a yuan into display text, working on the unsigned size and
 * handling the sign separately.
 */
#include "service/TavikTools.h"

#include <cstdio>
#include <cstdlib>

std::string TavikTools::GetMoneyString(long long totalCash, bool hasFloat) {
  const bool negative = totalCash < 0;
  // Negating as unsigned keeps the smallest long long from overflowing.
  const unsigned long long cents = negative ? 0ULL - static_cast<unsigned long long>(totalCash)
                                            : static_cast<unsigned long long>(totalCash);
  char buf[48];
  if (hasFloat) {
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", negative ? "-" : "", cents / 100, cents % 100);
  } else {
    const unsigned long long yuan = (cents + 50) / 100;
    // -30 rounds to 0 yuan and so drops its minus.
    std::snprintf(buf, sizeof buf, "%s%llu", negative && yuan != 0 ? "-" : "", yuan);
  }
  return std::string(buf) + "元";
}
