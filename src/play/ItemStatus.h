#pragma once
// The state of one difference of the level being played, kept per difference index.

#include <cstdint>

namespace Games::Lumora {

enum class ItemStatus : std::int32_t {
  None = 0,            // not found, no guide on it
  HandGuideClick = 1,  // a guide with the pointing hand is shown on it
  GuideClick = 2,      // a guide without the hand is shown on it
  Click = 3,           // found
};

}  // namespace Games::Lumora
