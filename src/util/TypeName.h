#pragma once
// The unqualified class name of a type ("AudioManager" for ::AudioManager or a::AudioManager),
// of a static type or of an object's dynamic type.

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace util {

inline std::string TypeNameOf(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  std::free(demangled);
  auto template_start = name.find('<');
  auto scope = name.rfind("::", template_start);
  if (scope != std::string::npos) name = name.substr(scope + 2);
  return name;
}

template <class T>
std::string TypeName() {
  return TypeNameOf(typeid(T));
}

}  // namespace util
