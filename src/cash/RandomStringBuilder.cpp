#include "cash/RandomStringBuilder.h"

#include <functional>
#include <random>

#include "util/GameUtil.h"

namespace {

// A generator seeded with the hash of a new identifier.
std::mt19937 FreshGenerator() { return std::mt19937(static_cast<std::mt19937::result_type>(std::hash<std::string>{}(GameUtil::GetUUID()))); }

char Pick(char first, int count) {
  std::mt19937 g = FreshGenerator();
  return static_cast<char>(first + std::uniform_int_distribution<int>(0, count - 1)(g));
}

}  // namespace

std::string RandomStringBuilder::Create(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    std::mt19937 g = FreshGenerator();
    switch (std::uniform_int_distribution<int>(0, 2)(g)) {
      case 0: text += Pick('0', 10); break;
      case 1: text += Pick('A', 26); break;
      default: text += Pick('a', 26); break;
    }
  }
  return text;
}

std::string RandomStringBuilder::CreateNum(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += Pick('0', 10);
  return text;
}
