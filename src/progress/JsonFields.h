#pragma once
// Reading stored records. Strictly (no Recovery): a member that is absent (or null) keeps
// the field's default, a member of the wrong type raises nlohmann::json::exception, and a
// record that is not a JSON object raises as well. Leniently (with a Recovery): a member that
// cannot be read keeps the field's default and is noted by its path
// ("games[0].worlds[1].levels[3].IsCompleted"), and everything else is still read.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/JsonField.h"

namespace progress_json {

// The members a lenient read could not use, with their reasons.
class Recovery {
public:
  void Bad(const std::string& member, const std::string& reason) { problems_.push_back(Path(member) + ": " + reason); }
  const std::vector<std::string>& Problems() const { return problems_; }

  // Members read inside `Scope` get "<member>." (or "<member>[i].") before their names.
  class Scope {
  public:
    Scope(Recovery* r, std::string segment) : r_(r) {
      if (r_) r_->prefix_.push_back(r_->Path(segment) + ".");
    }
    ~Scope() {
      if (r_) r_->prefix_.pop_back();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    Recovery* r_;
  };

private:
  std::string Path(const std::string& member) const { return (prefix_.empty() ? "" : prefix_.back()) + member; }
  std::vector<std::string> prefix_;
  std::vector<std::string> problems_;
};

inline void RequireObject(const nlohmann::json& j, const char* record) {
  if (!j.is_object()) {
    throw nlohmann::json::type_error::create(302, std::string(record) + " must be an object, not " + j.type_name(),
                                             &j);
  }
}

template <class T>
void ReadField(const nlohmann::json& j, const char* name, T& field, Recovery* recovery = nullptr) {
  if (!recovery) {
    util::ReadJsonField(j, name, field);
    return;
  }
  T read = field;
  try {
    util::ReadJsonField(j, name, read);
  } catch (const nlohmann::json::exception& e) {
    recovery->Bad(name, e.what());
    return;
  }
  field = std::move(read);
}

// A member holding one record, read by `read(json, record, recovery)`.
template <class T, class Reader>
void ReadRecord(const nlohmann::json& j, const char* name, T& field, Recovery* recovery, Reader read) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  if (recovery && !it->is_object()) {
    recovery->Bad(name, std::string("must be an object, not ") + it->type_name());
    return;
  }
  Recovery::Scope scope(recovery, name);
  read(*it, field, recovery);
}

// A member holding a list of records. Leniently, an entry that is not an object becomes
// `fallback(position)` (so that the positions of the others stay as they were).
template <class T, class Reader>
void ReadRecordList(const nlohmann::json& j, const char* name, std::vector<T>& list, Recovery* recovery, Reader read,
                    const std::function<T(std::size_t)>& fallback) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_array()) {
    if (!recovery) throw nlohmann::json::type_error::create(302, std::string(name) + " must be an array", &*it);
    recovery->Bad(name, std::string("must be an array, not ") + it->type_name());
    return;
  }
  std::vector<T> out;
  out.reserve(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& entry = (*it)[i];
    const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
    if (recovery && !entry.is_object()) {
      recovery->Bad(at, std::string("must be an object, not ") + entry.type_name());
      out.push_back(fallback(i));
      continue;
    }
    T record = recovery ? fallback(i) : T{};
    Recovery::Scope scope(recovery, at);
    read(entry, record, recovery);
    out.push_back(std::move(record));
  }
  list = std::move(out);
}

}  // namespace progress_json
