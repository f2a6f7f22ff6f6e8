/*
 * Starts a template load through the current world's loader and keeps the handle, so repeated
 * requests share one operation. For field visitors, a slot object exposes the path and drops the
 * handle when the path changes, so a load of the old asset is not returned for the new one.
 */
#include "engine/assets/AssetReference.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

AssetLoadHandle AssetReference::LoadAssetAsync() {
  if (handle_.valid() && !(handle_.isDone() && handle_.status() == AsyncStatus::Failed)) return handle_;
  World* w = World::Current();
  if (path_.empty() || !w) {
    Log::Errorf("Asset reference '{}' cannot load: {}", path_, path_.empty() ? "it names no asset" : "no world");
    // This operation is born finished, so OnCompleted on its handle runs the callback at once.
    auto op = std::make_shared<AssetLoadOperation>();
    op->path = path_;
    op->done = true;
    op->status = AsyncStatus::Failed;
    handle_ = AssetLoadHandle(op);
    return handle_;
  }
  handle_ = w->GetSystem<AssetLoader>().LoadTemplate(path_);
  return handle_;
}

namespace {
struct AssetPathSlot final : AssetSlot {
  std::string& path;
  AssetLoadHandle& handle;
  AssetPathSlot(std::string& p, AssetLoadHandle& h) : path(p), handle(h) {}
  const char* Kind() const override { return "$asset"; }
  std::string Path() const override { return path; }
  bool SetPath(const std::string& p) override {
    if (p != path) handle = {};
    if (p.empty()) {
      path.clear();
      return true;
    }
    std::error_code ec;
    // The text tests come first, so a refused path does not reach the disk. With ec, a file system
    // error counts as no file instead of throwing.
    if (p.find("..") != std::string::npos || p.front() == '/' ||
        !std::filesystem::is_regular_file(Template::FileOf(p), ec)) {
      path.clear();
      return false;  // the reader logs the unknown asset with the field's place
    }
    path = p;
    return true;
  }
};
}  // namespace

void AssetReference::VisitField(FieldVisitor& v, const char* name) {
  AssetPathSlot slot(path_, handle_);
  v.Asset(name, slot);
}

}  // namespace engine
