#pragma once
// The read-only view of one level that the rest of the game uses; the concrete record is
// peskel::GameConfigLevel.

#include <cstdint>

class IConfigLevel {
public:
  virtual ~IConfigLevel() = default;

  virtual std::int32_t uId() const = 0;
  virtual std::int32_t worldId() const = 0;
  virtual bool isGuide() const = 0;
  // Makes this level a copy of `model` under the id `id`, marked generated when `isTemp`;
  // returns this level.
  virtual IConfigLevel& Fill(std::int32_t id, const IConfigLevel& model, bool isTemp) = 0;
};
