#pragma once
// AndroidNotification: the notification layer of this build. It schedules nothing: Register
// only logs what it was asked ("AndroidNotification:id:...,name:...,title:...,content:...,
// time:..."), the other operations do nothing and no notification is ever clicked (0).

#include "notify/INotification.h"

class AndroidNotification : public INotification {
public:
  void Register(int id, const std::string& name, const std::string& title, const std::string& content,
                engine::DateTime triggerTime, bool repeat) override;
  void Unregister(int id) override;
  void ClearAll() override;
  int GetClickNoticationType() override;
  void ClearClickNoticationType() override;
};
