/*
 * Turns the compiler's mangled type names into readable ones through the C++ ABI demangler.
 */
#include "platform/framework/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace sl {

namespace {
std::string Demangle(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // A name that does not demangle is given back as it came.
  std::string out = (status == 0 && demangled) ? demangled : mangled;
  std::free(demangled);
  return out;
}
}  // namespace

std::string TypeName(const std::type_info& type) { return Demangle(type.name()); }
std::string TypeName(std::type_index type) { return Demangle(type.name()); }

}  // namespace sl
