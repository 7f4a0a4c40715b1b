#pragma once
// The notification operations of the game's own layer; AndroidNotification implements them.

#include <string>

#include "platform/core/Clock.h"

class INotification {
public:
  virtual ~INotification() = default;
  virtual void Register(int id, const std::string& name, const std::string& title, const std::string& content,
                        engine::DateTime triggerTime, bool repeat) = 0;
  virtual void Unregister(int id) = 0;
  virtual void ClearAll() = 0;
  virtual int GetClickNoticationType() = 0;
  virtual void ClearClickNoticationType() = 0;
};
