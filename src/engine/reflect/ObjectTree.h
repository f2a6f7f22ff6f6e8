#pragma once
// The two halves of object files and cloning: trees of objects to an object-file document and
// back. ObjectFile.h describes the document.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/ObjectFile.h"

namespace engine {

class ObjectTree {
 public:
  // Gives the id to write for a referenced object outside the trees, or none to write null.
  using OutsideIds = std::function<std::optional<int64_t>(Object*)>;
  // Finds the object an id outside the document names; null when there is none.
  using OutsideObjects = std::function<Object*(int64_t id)>;

  // Ids are given in hierarchy order from 1. context starts every log line.
  static nlohmann::ordered_json Write(const std::vector<Object*>& roots, const std::string& context,
                                      const OutsideIds& outside = nullptr);
  // Builds the document's objects under parent inside one world build, so every Awake and OnEnable
  // runs once all objects, components and references are in place.
  static ObjectFileResult Build(World& w, const nlohmann::json& doc, const std::string& source, Transform* parent,
                                const OutsideObjects& outside = nullptr);
};

}  // namespace engine
