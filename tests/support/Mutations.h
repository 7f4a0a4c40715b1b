#pragma once
// Generated inputs for the parser fuzz tests: cuts of a valid input, random byte edits of it
// and random texts, all from a seeded generator so that every run sees the same inputs.
//
//   testsupport::Mutator mutator(42);
//   for (int i = 0; i < 1000; ++i) Check(mutator.Mutate(valid));

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The lengths at which to cut an input of `size` bytes: every length when it is short, else
// every `stride`-th length plus the last few, so that a cut just before the end is tried.
inline std::vector<std::size_t> CutLengths(std::size_t size, std::size_t stride = 1) {
  std::vector<std::size_t> lengths;
  if (stride == 0) stride = 1;
  for (std::size_t n = 0; n < size; n += stride) lengths.push_back(n);
  for (std::size_t n = size > 8 ? size - 8 : 0; n < size; ++n)
    if (n % stride != 0) lengths.push_back(n);
  return lengths;
}

class Mutator {
public:
  explicit Mutator(std::uint32_t seed) : random_(seed) {}

  // A copy of `input` with one to `maxEdits` edits: a byte replaced, a bit flipped, a byte
  // inserted or removed, or a short run copied over another place.
  std::string Mutate(std::string input, int maxEdits = 4) {
    int edits = Below(maxEdits) + 1;
    for (int e = 0; e < edits; ++e) {
      if (input.empty()) {
        input.push_back(Byte());
        continue;
      }
      std::size_t at = Below(input.size());
      switch (Below(5)) {
        case 0: input[at] = Byte(); break;
        case 1: input[at] = static_cast<char>(input[at] ^ (1 << Below(8))); break;
        case 2: input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), Byte()); break;
        case 3: input.erase(at, 1); break;
        default: {
          std::size_t from = Below(input.size());
          std::size_t length = std::min<std::size_t>(Below(16) + 1, input.size() - std::max(at, from));
          input.replace(at, length, input, from, length);
        }
      }
    }
    return input;
  }

  // Up to `maxLength` bytes, each drawn from `alphabet` (any byte when it is empty).
  std::string Random(std::size_t maxLength, std::string_view alphabet = {}) {
    std::string text(Below(maxLength + 1), '\0');
    for (char& c : text) c = alphabet.empty() ? Byte() : alphabet[Below(alphabet.size())];
    return text;
  }

  // A copy of `doc` with one value somewhere in it (the whole document included) replaced by
  // an awkward one: another kind, a huge, negative or fractional number, an empty or odd
  // text, an empty list or object, or a copy of another value of the document; or with one
  // member or element removed.
  nlohmann::json MutateJson(nlohmann::json doc) {
    std::vector<nlohmann::json*> values;
    Collect(doc, values);
    nlohmann::json* target = values[Below(values.size())];
    if ((target->is_object() || target->is_array()) && !target->empty() && Below(4) == 0) {
      auto it = target->begin();
      std::advance(it, static_cast<std::ptrdiff_t>(Below(target->size())));
      target->erase(it);
      return doc;
    }
    static const nlohmann::json kAwkward[] = {
        nullptr, true, false, 0, -1, 1, 0.5, -0.5, 3, 1e9, -1e9, 1e300, -1e300, 2147483648LL,
        -9223372036854775807LL - 1, 18446744073709551615ULL, "", "x", "#FF0000", "../../x", "Hand",
        nlohmann::json::array(), nlohmann::json::array({0, 0}), nlohmann::json::array({1e300, -1e300, 0, 1}),
        nlohmann::json::object(), nlohmann::json::object({{"type", "Image"}})};
    constexpr std::size_t kCount = sizeof(kAwkward) / sizeof(kAwkward[0]);
    std::size_t pick = Below(kCount + 1);
    *target = pick < kCount ? kAwkward[pick] : nlohmann::json(*values[Below(values.size())]);
    return doc;
  }

  // A number in [0, bound); 0 when bound is 0.
  std::size_t Below(std::size_t bound) {
    if (bound == 0) return 0;
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
  }
  int Below(int bound) { return static_cast<int>(Below(static_cast<std::size_t>(bound > 0 ? bound : 0))); }

private:
  static void Collect(nlohmann::json& value, std::vector<nlohmann::json*>& out) {
    out.push_back(&value);
    if (value.is_structured())
      for (auto& item : value) Collect(item, out);
  }

  char Byte() { return static_cast<char>(Below(std::size_t{256})); }

  std::mt19937 random_;
};

}  // namespace testsupport
