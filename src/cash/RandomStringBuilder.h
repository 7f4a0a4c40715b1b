#pragma once
// RandomStringBuilder: random texts of digits and letters. Every character is drawn by a new
// generator seeded from a fresh identifier, so texts made in the same instant still differ.
//
//   RandomStringBuilder::CreateNum(6);  // "402917", the invented user numbers of the ticker

#include <string>

class RandomStringBuilder {
public:
  // `length` characters, each a digit, an upper-case or a lower-case letter with equal chance
  // of the class, then uniform within it; "" for a length of 0 or less.
  static std::string Create(int length);
  // `length` digits.
  static std::string CreateNum(int length);
};
