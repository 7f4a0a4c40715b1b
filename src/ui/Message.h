#pragma once
// The message bus: listeners keyed by an enumeration value, each called with one untyped
// payload. Keys compare by enumeration type and value, so MsgType 13 and value 13 of any
// other enumeration are different keys. Sending is synchronous, on the main thread, and
// passes a listener's exception on to the sender. A host reset empties the bus.
//
//   Message::AddListener(MsgType::GAME_PLAY_STATE, onPlayState);
//   Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_PAUSE);

#include <any>
#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "platform/core/Delegate.h"

class Message {
public:
  using Listener = engine::Delegate<void(const std::any&)>;

  // Calls the key's listeners in the order they were added; nothing happens for a key
  // nobody listens to. A listener may add or remove listeners while it is called; that
  // applies from the next send.
  template <class E>
  static void Send(E type, std::any param = {}) {
    SendTo(KeyOf(type), param);
  }
  // Appends the listener to the key's chain; a listener added twice runs twice.
  template <class E>
  static void AddListener(E type, const Listener& listener) {
    AddTo(KeyOf(type), listener);
  }
  // Removes the last occurrence of the listener; the key goes once its chain is empty.
  template <class E>
  static void RemoveListener(E type, const Listener& listener) {
    RemoveFrom(KeyOf(type), listener);
  }

  // Whether anyone listens to the key, and how many listener entries it has.
  template <class E>
  static bool HasListener(E type) {
    return CountOf(KeyOf(type)) > 0;
  }
  template <class E>
  static std::size_t ListenerCount(E type) {
    return CountOf(KeyOf(type));
  }

  // Drops every key and listener.
  static void Clear();

private:
  struct Key {
    std::type_index type;
    std::int64_t value;
    friend bool operator<(const Key& a, const Key& b) {
      if (a.type != b.type) return a.type < b.type;
      return a.value < b.value;
    }
  };

  using Chain = engine::MulticastDelegate<void(const std::any&)>;

  // The listener chains by key (one map for the program).
  static std::map<Key, Chain>& _list();

  template <class E>
  static Key KeyOf(E type) {
    static_assert(std::is_enum_v<E>, "message keys are enumeration values");
    return Key{std::type_index(typeid(E)), static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(type))};
  }

  static void SendTo(const Key& key, const std::any& param);
  static void AddTo(const Key& key, const Listener& listener);
  static void RemoveFrom(const Key& key, const Listener& listener);
  static std::size_t CountOf(const Key& key);
};
