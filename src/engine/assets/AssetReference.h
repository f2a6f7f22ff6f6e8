#pragma once
// A designer field naming a template in the resource folder, written in object files as
// {"$asset": "Levels/level_03"} (the file <ResourcesRoot>/Levels/level_03.prefab.json). Loading
// is asynchronous through the world's AssetLoader; a request made while one is under way returns
// that same load, and a reference that loaded keeps its template until released.
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/reflect/FieldVisitor.h"

namespace engine {

class AssetReference {
 public:
  AssetReference() = default;
  explicit AssetReference(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  bool RuntimeKeyIsValid() const { return !path_.empty(); }

  // The running load, the finished one, or a new one (also after a failure). A reference without a
  // path, or with no world to load in, gives a handle that has already failed.
  AssetLoadHandle LoadAssetAsync();
  const AssetLoadHandle& OperationHandle() const { return handle_; }
  void ReleaseAsset() { handle_ = {}; }

  void VisitField(FieldVisitor& v, const char* name);

 private:
  std::string path_;
  AssetLoadHandle handle_;
};

}  // namespace engine
