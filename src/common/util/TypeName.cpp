/*
 * Turns compiler type names into readable ones and cuts them down to the last name outside
 * template brackets.
 */
#include "common/util/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace VXO {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // When demangling fails, the raw name is returned, so callers still get text.
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortName(const std::string& fullName) {
  // Template arguments may hold "::" too; cut only at the outermost level.
  int depth = 0;
  size_t start = 0;
  // For "A::B<C::D>" start becomes 3 and the inner "::" is skipped at depth 1, giving "B<C::D>".
  for (size_t i = 0; i + 1 < fullName.size(); ++i) {
    char ch = fullName[i];
    if (ch == '<') ++depth;
    else if (ch == '>') --depth;
    else if (depth == 0 && ch == ':' && fullName[i + 1] == ':') start = i + 2;
  }
  return fullName.substr(start);
}

}  // namespace VXO
