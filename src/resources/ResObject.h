#pragma once
// A loaded object of any kind, as the resource layer hands it out: a shared pointer to the
// object together with its exact type and its name. The kinds in use are engine::Texture,
// engine::AudioClip, TextAsset, TemplateAsset, AssetsManifest, DependencyManifest and
// BundleArchive. As<T>() gives the object only when it is exactly a T.

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

class ResObject {
public:
  ResObject() = default;
  template <class T>
  ResObject(std::shared_ptr<T> object, std::string name)
      : object_(std::move(object)), type_(object_ ? &typeid(T) : nullptr), name_(std::move(name)) {}

  template <class T>
  bool Is() const {
    return type_ && *type_ == typeid(T);
  }
  template <class T>
  std::shared_ptr<T> As() const {
    return Is<T>() ? std::static_pointer_cast<T>(object_) : nullptr;
  }

  explicit operator bool() const { return object_ != nullptr; }
  const std::string& name() const { return name_; }
  // The demangled type name of the object, "null" when there is none.
  std::string TypeName() const;
  // A short description for log lines: "<name> (<type>)" or "null".
  std::string ToString() const;
  void reset() { *this = ResObject(); }

  friend bool operator==(const ResObject& a, const ResObject& b) { return a.object_ == b.object_; }

private:
  std::shared_ptr<void> object_;
  const std::type_info* type_ = nullptr;
  std::string name_;
};
