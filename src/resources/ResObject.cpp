/*
 * Describes a loaded object for log lines, as "null" when there is none.
 */
#include "resources/ResObject.h"

#include <cxxabi.h>

#include <cstdlib>

std::string ResObject::TypeName() const {
  if (!type_) return "null";
  int status = 0;
  char* demangled = abi::__cxa_demangle(type_->name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type_->name();
  // __cxa_demangle allocates with malloc, so the caller frees the result; null is fine here.
  std::free(demangled);
  return name;
}

std::string ResObject::ToString() const {
  if (!object_) return "null";
  return name_ + " (" + TypeName() + ")";
}
