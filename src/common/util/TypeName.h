#pragma once
// Readable C++ type names for log lines and diagnostics ("VXO::Observer::EventKey::RecycleDots").
#include <string>
#include <typeinfo>

namespace VXO {

std::string DemangledName(const std::type_info& type);
// The name without its namespaces and enclosing classes ("RecycleDots").
std::string ShortName(const std::string& fullName);

template <class T> std::string FullTypeName() { return DemangledName(typeid(T)); }
template <class T> std::string ShortTypeName() { return ShortName(DemangledName(typeid(T))); }

}  // namespace VXO
