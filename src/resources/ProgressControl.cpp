/*
 * Averages the progress of tasks and named items into one figure and combines their done flags and
 * errors. Items are found by a linear search on their name, which AddItem keeps unique by
 * replacing an existing entry. Every query reads the tasks and items afresh, so no total is
 * stored.
 */
#include "resources/ProgressControl.h"

#include <algorithm>

void ProgressControl::AddTask(std::shared_ptr<ILoading> task) {
  if (task) tasks_.push_back(std::move(task));
}

// The returned reference points into items_, so a later AddItem that grows the vector, a Clean or
// a Dispose can invalidate it.
ProgressItme& ProgressControl::AddItem(ProgressItme item) {
  if (ProgressItme* existing = GetItem(item.name)) {
    *existing = std::move(item);
    return *existing;
  }
  items_.push_back(std::move(item));
  return items_.back();
}

ProgressItme* ProgressControl::GetItem(const std::string& name) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const ProgressItme& item) { return item.name == name; });
  return it == items_.end() ? nullptr : &*it;
}

void ProgressControl::SetItem(const std::string& name, float progress) {
  ProgressItme* item = GetItem(name);
  if (!item) item = &AddItem(ProgressItme{.name = name});
  // Reaching 1 does not finish the item; SetItemDone sets the flag.
  item->progress = std::clamp(progress, 0.0f, 1.0f);
}

void ProgressControl::SetItemDone(const std::string& name, const std::string& error) {
  ProgressItme* item = GetItem(name);
  if (!item) item = &AddItem(ProgressItme{.name = name});
  item->progress = 1;
  item->isDone = true;
  item->error = error;
}

void ProgressControl::Clean() {
  std::erase_if(tasks_, [](const std::shared_ptr<ILoading>& task) { return task->IsDone(); });
  // An item finished with an error goes too, and Error no longer reports it. The mean shifts as
  // well: a done item at 1 and an open one at 0.5 give 0.75 before and 0.5 after.
  std::erase_if(items_, [](const ProgressItme& item) { return item.IsDone(); });
}

void ProgressControl::Dispose() {
  tasks_.clear();
  items_.clear();
}

float ProgressControl::Progress() const {
  // Guards the division below; with nothing added, Progress is 0 while IsDone is true.
  if (Count() == 0) return 0;
  float sum = 0;
  for (const auto& task : tasks_) sum += task->Progress();
  for (const auto& item : items_) sum += item.Progress();
  return sum / static_cast<float>(Count());
}

bool ProgressControl::IsDone() const {
  return std::all_of(tasks_.begin(), tasks_.end(), [](const auto& task) { return task->IsDone(); }) &&
         std::all_of(items_.begin(), items_.end(), [](const ProgressItme& item) { return item.IsDone(); });
}

std::string ProgressControl::Error() const {
  for (const auto& task : tasks_)
    if (std::string error = task->Error(); !error.empty()) return error;
  for (const auto& item : items_)
    if (!item.error.empty()) return item.error;
  return "";
}
