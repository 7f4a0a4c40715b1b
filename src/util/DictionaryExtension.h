#pragma once
// DictionaryExtension: adding to std::map / std::unordered_map-like dictionaries.
//
//   DictionaryExtension::TryAdd(seen, id, true);
//   DictionaryExtension::AddOrReplace(params, "level", "3");
//   auto& counters = DictionaryExtension::TryGetInstance(countersByDay, day);

#include <memory>
#include <type_traits>
#include <utility>

namespace DictionaryExtension {

namespace detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsUniquePtr : std::false_type {};
template <class T, class D>
struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type {};

// A new value: default-constructed, or for an owning pointer a new default-constructed
// object behind it (a null pointer would not be an instance).
template <class V>
V NewInstance() {
  if constexpr (IsSharedPtr<V>::value) {
    return std::make_shared<typename V::element_type>();
  } else if constexpr (IsUniquePtr<V>::value) {
    return V(new typename V::element_type());
  } else {
    return V();
  }
}

}  // namespace detail

// Adds the entry only when key is absent; an existing entry stays unchanged. Returns whether
// it was added.
template <class M, class K, class V>
bool TryAdd(M& dict, K&& key, V&& value) {
  if (dict.find(key) != dict.end()) return false;
  dict.emplace(std::forward<K>(key), std::forward<V>(value));
  return true;
}

// Sets the entry, replacing an existing one. Returns the dictionary.
template <class M, class K, class V>
M& AddOrReplace(M& dict, K&& key, V&& value) {
  dict.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
  return dict;
}

// The value under key; when absent a new instance is stored under key first.
template <class M, class K>
typename M::mapped_type& TryGetInstance(M& dict, K&& key) {
  auto it = dict.find(key);
  if (it != dict.end()) return it->second;
  return dict.emplace(std::forward<K>(key), detail::NewInstance<typename M::mapped_type>()).first->second;
}

}  // namespace DictionaryExtension
