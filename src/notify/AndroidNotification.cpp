/*
 * The one effect here is the log line of Register. No state is kept, so the calls may come in any
 * order, and the unnamed repeat flag does not appear in the log.
 */
#include "notify/AndroidNotification.h"

#include "platform/core/Log.h"

void AndroidNotification::Register(int id, const std::string& name, const std::string& title,
                                   const std::string& content, engine::DateTime triggerTime, bool) {
  engine::Log::Info("AndroidNotification:id:" + std::to_string(id) + ",name:" + name + ",title:" + title +
                    ",content:" + content + ",time:" + triggerTime.ToIso());
}

void AndroidNotification::Unregister(int) {}
void AndroidNotification::ClearAll() {}
int AndroidNotification::GetClickNoticationType() { return 0; }
void AndroidNotification::ClearClickNoticationType() {}
