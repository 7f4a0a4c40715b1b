#pragma once
// TipContext: one tip (a short toast message) shown by TipView for `duraction` seconds after
// its enter animation. Tips never go on the context stack.

#include <functional>
#include <string>
#include <utility>

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class TipContext : public BaseContext {
public:
  int id = 0;
  std::string content;
  float duraction = 0;
  // Runs when the tip's exit animation has ended.
  std::function<void()> completed;

  TipContext(int id, std::string content, float duraction)
      : BaseContext(UIType::TipView), id(id), content(std::move(content)), duraction(duraction) {}
};
