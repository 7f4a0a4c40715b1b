/*
 * Stores listener chains in one map ordered by enumeration type and value, which the templates in
 * the header reach through SendTo, AddTo, RemoveFrom and CountOf.
 */
#include "ui/Message.h"

#include "platform/core/Host.h"

namespace {

// Its constructor runs at program start and registers the clearing of the map for every host
// reset.
struct ResetHook {
  ResetHook() { engine::OnHostReset([] { Message::Clear(); }); }
} resetHook;

}  // namespace

std::map<Message::Key, Message::Chain>& Message::_list() {
  // Created on first use, so listeners can be added even during static initialization.
  static std::map<Key, Chain> list;
  return list;
}

void Message::SendTo(const Key& key, const std::any& param) {
  auto it = _list().find(key);
  if (it == _list().end()) return;
  // A copy: a listener may remove the last entry of this key, which erases it from the map.
  const Chain chain = it->second;
  chain.Invoke(param);
}

void Message::AddTo(const Key& key, const Listener& listener) {
  // Returning here keeps an empty listener from creating a key with nothing to call.
  if (!listener) return;
  _list()[key].Add(listener);
}

void Message::RemoveFrom(const Key& key, const Listener& listener) {
  auto it = _list().find(key);
  if (it == _list().end()) return;
  it->second.Remove(listener);
  if (it->second.Empty()) _list().erase(it);
}

std::size_t Message::CountOf(const Key& key) {
  auto it = _list().find(key);
  return it == _list().end() ? 0 : it->second.Count();
}

void Message::Clear() { _list().clear(); }
