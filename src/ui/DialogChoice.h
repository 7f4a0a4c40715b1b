#pragma once
// The two callbacks of one dialog showing. Calling back takes both out, so one closing runs
// at most one of them, and only once, even when the callback re-opens the dialog.

#include <functional>
#include <utility>

inline void CallChoiceOnce(bool pickFirst, std::function<void()>& first, std::function<void()>& second) {
  std::function<void()> a = std::exchange(first, nullptr);
  std::function<void()> b = std::exchange(second, nullptr);
  std::function<void()>& chosen = pickFirst ? a : b;
  if (chosen) chosen();
}
