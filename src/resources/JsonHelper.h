#pragma once
// JSON text to objects and back (nlohmann::json with the types' to_json/from_json).
// Deserialised objects are shared: the same text read as the same type gives the same
// object from a process-wide cache, so callers must not change it. Entries are never
// evicted; each use stamps the entry's last-use time.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Owner.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/JsonRead.h"

class JsonHelper {
public:
  template <class T>
  static std::shared_ptr<const T> DeserializeObject(const std::string& json) {
    Key key{std::type_index(typeid(T)), json};
    if (auto hit = Lookup(key)) return std::static_pointer_cast<const T>(hit);
    auto object = Parse<T>(json);
    if (object) Store(std::move(key), object);
    return object;
  }
  // Parses on the worker pool; the callback runs on the main thread while `owner` lives.
  template <class T>
  static void DeserializeObjectAsync(const std::string& json, engine::OwnerHandle owner,
                                     std::function<void(std::shared_ptr<const T>)> callback) {
    Key key{std::type_index(typeid(T)), json};
    if (auto hit = Lookup(key)) {
      if (callback) callback(std::static_pointer_cast<const T>(hit));
      return;
    }
    engine::WorkerPool::Run([json] { return Parse<T>(json); }, std::move(owner),
                            [key = std::move(key), callback](std::shared_ptr<const T> object) mutable {
                              if (object) {
                                if (auto hit = Lookup(key)) object = std::static_pointer_cast<const T>(hit);
                                else Store(std::move(key), object);
                              }
                              if (callback) callback(object);
                            });
  }
  template <class T>
  static std::string SerializeObject(const T& object) {
    return nlohmann::json(object).dump();
  }

  // Seconds since start of the entry's last use, or a negative value when not cached.
  template <class T>
  static double LastUseTime(const std::string& json) {
    return LastUse(Key{std::type_index(typeid(T)), json});
  }

private:
  // Keyed by the type and the whole text, so two texts never share an entry.
  using Key = std::pair<std::type_index, std::string>;

  template <class T>
  static std::shared_ptr<const T> Parse(const std::string& json) {
    try {
      return std::make_shared<const T>(engine::ParseJson(json).get<T>());
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("JsonHelper.DeserializeObject: ") + e.what());
      return nullptr;
    }
  }
  static std::shared_ptr<const void> Lookup(const Key& key);
  static void Store(Key key, std::shared_ptr<const void> object);
  static double LastUse(const Key& key);
};
