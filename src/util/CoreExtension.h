#pragma once
// CoreExtension: lookups in std::map / std::unordered_map-like dictionaries that never
// insert and never throw.
//
//   if (const Level* level = CoreExtension::TryGet(&levels, id)) ...
//   int stars = CoreExtension::TryGet(starsByLevel, id, 0);

namespace CoreExtension {

// The value stored under key; nullptr when the dictionary is null, empty or lacks the key.
template <class M, class K>
const typename M::mapped_type* TryGet(const M* dict, const K& key) {
  if (!dict || dict->empty()) return nullptr;
  auto it = dict->find(key);
  return it == dict->end() ? nullptr : &it->second;
}

template <class M, class K>
typename M::mapped_type* TryGet(M* dict, const K& key) {
  if (!dict || dict->empty()) return nullptr;
  auto it = dict->find(key);
  return it == dict->end() ? nullptr : &it->second;
}

// A copy of the value stored under key, else defaultValue.
template <class M, class K, class D>
typename M::mapped_type TryGet(const M& dict, const K& key, D&& defaultValue) {
  auto it = dict.find(key);
  if (it == dict.end()) return typename M::mapped_type(static_cast<D&&>(defaultValue));
  return it->second;
}

}  // namespace CoreExtension
