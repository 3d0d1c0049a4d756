#pragma once
// Readable class names for log lines ("game::ProcedureStart", not a mangled name).
#include <string>
#include <typeindex>
#include <typeinfo>

namespace sl {

std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);

template <class T>
std::string TypeNameOf() {
  return TypeName(typeid(T));
}

}  // namespace sl
