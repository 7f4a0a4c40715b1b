#pragma once
// The unqualified class name of a type ("AudioManager" for ::AudioManager or a::AudioManager).

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace util {

template <class T>
std::string TypeName() {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : typeid(T).name();
  std::free(demangled);
  auto template_start = name.find('<');
  auto scope = name.rfind("::", template_start);
  if (scope != std::string::npos) name = name.substr(scope + 2);
  return name;
}

}  // namespace util
