#pragma once
// Classes by name. A class that may be picked by text (the text table class of a language,
// say) is registered under its name with the base it is created as; Create<Base>(name)
// then makes one. Registrations are kept for the whole process.
//
//   AssemblyHelper::Register<LangText, ChineseText>("ChineseText");
//   std::shared_ptr<LangText> text = AssemblyHelper::Create<LangText>("ChineseText");

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

class AssemblyHelper {
public:
  struct TypeInfo {
    std::string name;
    std::type_index type;
    std::type_index base;
  };

  template <class Base, class Derived>
  static void Register(const std::string& className) {
    static_assert(std::is_base_of_v<Base, Derived> || std::is_same_v<Base, Derived>);
    Add(className, TypeInfo{className, std::type_index(typeid(Derived)), std::type_index(typeid(Base))},
        [] { return std::static_pointer_cast<void>(std::shared_ptr<Base>(std::make_shared<Derived>())); });
  }

  // A new object of the class registered under `className` as a Base; nullptr when no class
  // of that name is registered as a Base. An empty name raises std::invalid_argument("Type
  // name is invalid.").
  template <class Base>
  static std::shared_ptr<Base> Create(const std::string& className) {
    auto made = Make(className, std::type_index(typeid(Base)));
    return std::static_pointer_cast<Base>(made);
  }
  // The registered class of that name (the last part of a dotted name also matches), or
  // nullptr. An empty name raises like Create.
  static const TypeInfo* GetType(const std::string& typeName);

private:
  static void Add(const std::string& className, TypeInfo info, std::function<std::shared_ptr<void>()> factory);
  static std::shared_ptr<void> Make(const std::string& className, std::type_index base);
};
