#pragma once
// Maps type names to factories for components (and, through the assets layer, settings assets),
// so object files can name the types they hold.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

class Registry {
 public:
  using ComponentFactory = std::function<std::unique_ptr<Component>()>;

  template <class T> static bool RegisterComponent(const char* name) {
    Add(name, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    return true;
  }
  static void Add(std::string name, std::type_index type, ComponentFactory f);
  // Null when no type of that name is registered.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  // The registered name of a type, or null.
  static const std::string* NameOf(std::type_index type);
  static std::vector<std::string> Names();
};

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Registers a component type under its written name: ENGINE_COMPONENT(LevelManager).
#define ENGINE_COMPONENT(T) \
  static const bool ENGINE_CONCAT(engineRegistered_, __COUNTER__) = ::engine::Registry::RegisterComponent<T>(#T)
