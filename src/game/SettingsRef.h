#pragma once
// A designer field naming a settings asset of the resource folder, written in object files as
// {"$settings": "Ad closed"}; the asset comes through the asset cache, so every holder of one
// name holds the same instance (event channels rely on that).
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/reflect/FieldVisitor.h"

template <class T>
class SettingsRef {
 public:
  SettingsRef() = default;
  explicit SettingsRef(std::shared_ptr<T> asset, std::string name = {}) : asset_(std::move(asset)), name_(std::move(name)) {}

  T* get() const { return asset_.get(); }
  T* operator->() const { return asset_.get(); }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::string& name() const { return name_; }

  void VisitField(engine::FieldVisitor& v, const char* field) {
    Slot slot(*this);
    v.Asset(field, slot);
  }

 private:
  struct Slot final : engine::AssetSlot {
    SettingsRef& owner;
    explicit Slot(SettingsRef& o) : owner(o) {}
    const char* Kind() const override { return "$settings"; }
    std::string Path() const override { return owner.name_; }
    bool SetPath(const std::string& path) override {
      owner.name_.clear();
      owner.asset_.reset();
      if (path.empty()) return true;
      auto asset = engine::Resources::Load<T>(path);
      if (!asset) return false;
      owner.asset_ = std::move(asset);
      owner.name_ = path;
      return true;
    }
  };
  std::shared_ptr<T> asset_;
  std::string name_;
};
