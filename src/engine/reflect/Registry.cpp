/*
 * Keeps two process-wide tables, one to make components by name and one to turn a type back into
 * its name. Add fills both; Create, Has and Names read the first, NameOf the second.
 */
#include "engine/reflect/Registry.h"

#include <map>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
struct Tables {
  std::map<std::string, Registry::ComponentFactory, std::less<>> byName;
  std::unordered_map<std::type_index, std::string> names;
};
// Filled from static initialisers in any order, so built on first use.
Tables& T() {
  static Tables t;
  return t;
}
}  // namespace

void Registry::Add(std::string name, std::type_index type, ComponentFactory f) {
  auto& t = T();
  if (t.byName.count(name)) Log::Warningf("Registry: component type '{}' registered twice", name);
  // Must come before the next line, which moves name away. A repeated name replaces the earlier
  // factory after the warning.
  t.names[type] = name;
  t.byName[std::move(name)] = std::move(f);
}

std::unique_ptr<Component> Registry::Create(std::string_view name) {
  auto& t = T();
  auto it = t.byName.find(name);
  if (it == t.byName.end()) return nullptr;
  return it->second();
}

bool Registry::Has(std::string_view name) { return T().byName.find(name) != T().byName.end(); }

const std::string* Registry::NameOf(std::type_index type) {
  auto& t = T();
  auto it = t.names.find(type);
  // The pointer leads into the table, so registering the type again changes the text behind it.
  return it == t.names.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::Names() {
  std::vector<std::string> out;
  for (auto& [n, f] : T().byName) out.push_back(n);
  return out;
}

}  // namespace engine
