#pragma once
// Position, rotation and scale relative to the parent, and the parent/child hierarchy.
// World values are derived from the parent chain and cached until something above changes.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
 public:
  Transform();
  ~Transform() override;

  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  Vec3 position() const { return LocalToWorld().Translation(); }
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  // Product of the scales up the chain (exact without rotated non-uniform parents).
  Vec3 lossyScale() const;

  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }
  Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocal().MultiplyPoint(p); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 TransformVector(Vec3 v) const { return LocalToWorld().MultiplyVector(v); }
  Vec3 InverseTransformVector(Vec3 v) const { return WorldToLocal().MultiplyVector(v); }

  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(size_t(i)); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Direct child by name, or a path "a/b/c"; inactive children included.
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;

  // Bumped on every change of this transform's world pose (also through a parent).
  unsigned version() const;

  void Fields(FieldVisitor& v) override;

 protected:
  // The rectangle transform computes its local position from its anchors.
  virtual Vec3 ComputeLocalPosition() const { return localPosition_; }
  virtual void StoreLocalPosition(Vec3 p) { localPosition_ = p; }
  void MarkDirty() const;
  Vec3 localPosition_{};

 private:
  friend class World;
  friend class Object;
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Mat4 world_;
  mutable bool dirty_ = true;
  mutable unsigned version_ = 0;
};

// A UI rectangle: anchors in the parent rectangle, a pivot and a size.
class RectTransform : public Transform {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchorMin(Vec2 v) { anchorMin_ = v; MarkDirty(); }
  void SetAnchorMax(Vec2 v) { anchorMax_ = v; MarkDirty(); }
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; MarkDirty(); }
  void SetPivot(Vec2 v) { pivot_ = v; MarkDirty(); }
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; MarkDirty(); }
  void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; MarkDirty(); }
  // Size of the rectangle after anchors: the parent's size times the anchor span plus sizeDelta.
  Vec2 size() const;
  void SetSize(Vec2 s);
  // The rectangle in local space (pivot at the origin).
  Rect rect() const;
  // The parent's rectangle (a canvas root without a rect parent uses its own size).
  Rect ParentRect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;

  void Fields(FieldVisitor& v) override;

 protected:
  Vec3 ComputeLocalPosition() const override;
  void StoreLocalPosition(Vec3 p) override;

 private:
  Vec2 AnchorReference() const;
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100}, anchoredPosition_{};
};

}  // namespace engine
