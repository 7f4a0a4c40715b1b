#pragma once
// Makes one level: a composed picture and a copy of it with the requested number of
// differences, each checked on the drawn pixels (visible to every player, red-green colour
// blind ones included, above the floor of Fairness.h, apart from the others, fair to the
// eye), and the rectangle of each, tight around the pixels that changed.

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "levelgen/Differences.h"
#include "levelgen/Fairness.h"
#include "levelgen/Picture.h"

namespace levelgen {

struct LevelRequest {
  const Theme* theme = nullptr;
  std::uint64_t seed = 0;
  int differences = 3;
  double difficulty = 0;  // 0 = the easiest (large objects, bold changes) .. 1 = the hardest
};

struct LevelPictures {
  Picture first;
  Picture second;
  std::vector<Difference> differences;  // in the order of the rectangle file
  RuleCounts rejected;                  // the candidates each fairness rule turned away
  RuleCounts faults;                    // AuditChangedProps of the finished pair (all 0)
};

class LevelError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Deterministic: the same request gives the same pictures. Throws LevelError when no
// picture with that many differences could be made.
LevelPictures MakeLevel(const LevelRequest& request);

// The rectangles of a level's differences, in order.
std::vector<DiffRect> RectsOf(const std::vector<Difference>& differences);

}  // namespace levelgen
