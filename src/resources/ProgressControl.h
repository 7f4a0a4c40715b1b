#pragma once
// ProgressControl: one progress figure over several pieces of work: tasks that report their
// own progress (ILoading) and named items (ProgressItme) whose progress is set by hand or
// read from an asynchronous operation. Progress is the mean over every task and item; the
// whole is done when each of them is. A library service: the game's own flows do not use it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Work that reports how far it is (0..1), whether it is done and its error (empty: none).
class ILoading {
public:
  virtual ~ILoading() = default;
  virtual float Progress() const = 0;
  virtual bool IsDone() const = 0;
  virtual std::string Error() const = 0;
};

// A named piece of progress: an asynchronous operation (its progress and done flag read
// when asked), or a progress and done flag set by hand.
struct ProgressItme {
  std::string name{};
  float progress = 0;
  bool isDone = false;
  std::string error{};
  std::function<float()> operationProgress{};
  std::function<bool()> operationDone{};

  float Progress() const { return operationProgress ? operationProgress() : progress; }
  bool IsDone() const { return operationDone ? operationDone() : isDone; }
};

class ProgressControl {
public:
  void AddTask(std::shared_ptr<ILoading> task);
  // Adds the item, or replaces the one of the same name.
  ProgressItme& AddItem(ProgressItme item);
  ProgressItme* GetItem(const std::string& name);
  // A hand-set item's progress (made when missing).
  void SetItem(const std::string& name, float progress);
  void SetItemDone(const std::string& name, const std::string& error = "");
  // Forgets the finished tasks and items.
  void Clean();
  // Forgets everything.
  void Dispose();

  float Progress() const;
  bool IsDone() const;
  // The first error of a task or item, empty when none failed.
  std::string Error() const;
  std::size_t Count() const { return tasks_.size() + items_.size(); }

private:
  std::vector<std::shared_ptr<ILoading>> tasks_;
  std::vector<ProgressItme> items_;
};
