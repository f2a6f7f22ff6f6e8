/*
 * Keeps a tree of poses and derives world matrices lazily. Setters store a local value and call
 * MarkDirty, which flags the subtree; the next LocalToWorld rebuilds from the parent chain and
 * caches the result. A clean transform therefore has clean ancestors, and code that relinks or
 * changes a pose has to preserve that. RectTransform plugs in through ComputeLocalPosition and
 * StoreLocalPosition, so its position follows its anchors. SetParent also moves objects in and out
 * of the World's root lists and refreshes their active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldVisitor.h"

namespace engine {

Transform::Transform() = default;
Transform::~Transform() = default;

Vec3 Transform::localPosition() const { return ComputeLocalPosition(); }

void Transform::SetLocalPosition(Vec3 p) {
  StoreLocalPosition(p);
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q.Normalized();
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::MarkDirty() const {
  // A dirty transform's children are dirty too, so the walk stops at one already marked.
  if (dirty_) { ++version_; return; }
  dirty_ = true;
  ++version_;
  for (Transform* c : children_) c->MarkDirty();
}

// Reading the matrix first cleans this transform and its ancestors. Otherwise MarkDirty would stop
// at a dirty ancestor, and later changes there would not reach this counter.
unsigned Transform::version() const {
  LocalToWorld();
  return version_;
}

const Mat4& Transform::LocalToWorld() const {
  if (dirty_) {
    Mat4 local = Mat4::TRS(ComputeLocalPosition(), localRotation_, localScale_);
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
  Quat q = localRotation_;
  // Parents multiply from the left: grandparent * parent * local.
  for (Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

void Transform::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* t = parent_; t; t = t->parent_) s = Vec3::Scale(s, t->localScale_);
  return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // Read before relinking, since these values come from the old parent chain.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  World& w = world();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    w.RemoveRoot(gameObject());
  }
  parent_ = parent;
  w.HierarchyChanged();
  if (parent_) parent_->children_.push_back(this);
  else w.AddRoot(gameObject(), w.activeScene().handle);
  if (worldPositionStays) {
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    // Local scale is world scale over parent scale: 2 under a parent of 4 gives 0.5. Where the
    // parent's axis is near zero, the world value is kept instead of dividing.
    auto safe = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
    localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * wr).Normalized() : wr;
    dirty_ = false;  // force MarkDirty to walk
    MarkDirty();
    SetPosition(wp);
  } else {
    dirty_ = false;
    MarkDirty();
  }
  bool parentActive = !parent_ || parent_->gameObject()->activeInHierarchy();
  // Passes the object's own activeSelf unchanged, so only the part inherited from the new parent
  // is updated.
  if (gameObject()->activeInHierarchy() != (parentActive && gameObject()->activeSelf()))
    w.SetActiveInternal(gameObject(), gameObject()->activeSelf());
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
  }
  const auto& roots = world().Roots(gameObject()->sceneHandle());
  auto it = std::find(roots.begin(), roots.end(), gameObject());
  return it == roots.end() ? 0 : int(it - roots.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The index counts places after removal: moving A to 1 in A, B, C leaves B, C and gives B, A, C.
  // SetAsLastSibling passes 3 there, clamped to 2.
  i = std::clamp(i, 0, int(sib.size()));
  sib.insert(sib.begin() + i, this);
  world().HierarchyChanged();
}

void Transform::SetAsLastSibling() { if (parent_) SetSiblingIndex(int(parent_->children_.size())); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Takes the first matching child at each level and does not go back to try a namesake. An empty
// path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

// Visits copies, then applies only changed values through the setters, so the rotation is
// normalized and the caches are marked.
void Transform::Fields(FieldVisitor& v) {
  Vec3 p = localPosition_;
  Quat r = localRotation_;
  Vec3 s = localScale_;
  v("localPosition", p);
  v("localRotation", r);
  v("localScale", s);
  if (!(p == localPosition_)) SetLocalPosition(p);
  if (!(r == localRotation_)) SetLocalRotation(r);
  if (!(s == localScale_)) SetLocalScale(s);
}

// RectTransform ----------------------------------------------------------------------------

Rect RectTransform::ParentRect() const {
  if (auto pr = dynamic_cast<const RectTransform*>(parent())) return pr->rect();
  return rect();  // a root rectangle is its own reference
}

// With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 800 * 0.5 +
// 20 = 420. Equal anchors make sizeDelta the size itself.
Vec2 RectTransform::size() const {
  const RectTransform* pr = dynamic_cast<const RectTransform*>(parent());
  if (!pr) return sizeDelta_;
  Rect r = pr->rect();
  return {r.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, r.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

void RectTransform::SetSize(Vec2 s) {
  Vec2 cur = size();
  // The anchor part is fixed, so the whole difference goes into sizeDelta: from 420 to 500 adds
  // 80.
  SetSizeDelta(sizeDelta_ + (s - cur));
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The point in the parent's space from which anchoredPosition is measured: the pivot's place
// between the two anchors. In a parent rectangle from -400 to 400, anchors 0.25 and 0.75 lie at
// -200 and 200, so pivot 0.5 gives 0.
Vec2 RectTransform::AnchorReference() const {
  const RectTransform* pr = dynamic_cast<const RectTransform*>(parent());
  if (!pr) return {};
  Rect r = pr->rect();
  Vec2 amin{r.x + r.width * anchorMin_.x, r.y + r.height * anchorMin_.y};
  Vec2 amax{r.x + r.width * anchorMax_.x, r.y + r.height * anchorMax_.y};
  return {Lerp(amin.x, amax.x, pivot_.x), Lerp(amin.y, amax.y, pivot_.y)};
}

Vec3 RectTransform::ComputeLocalPosition() const {
  Vec2 ref = AnchorReference();
  return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition_.z};
}

// Inverse of ComputeLocalPosition: x and y go into anchoredPosition_, and z alone is kept in
// localPosition_.
void RectTransform::StoreLocalPosition(Vec3 p) {
  Vec2 ref = AnchorReference();
  anchoredPosition_ = {p.x - ref.x, p.y - ref.y};
  localPosition_.z = p.z;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = rect();
  const Mat4& m = LocalToWorld();
  out[0] = m.MultiplyPoint({r.x, r.y, 0});
  out[1] = m.MultiplyPoint({r.x, r.y + r.height, 0});
  out[2] = m.MultiplyPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = m.MultiplyPoint({r.x + r.width, r.y, 0});
}

void RectTransform::Fields(FieldVisitor& v) {
  Transform::Fields(v);
  v("anchorMin", anchorMin_);
  v("anchorMax", anchorMax_);
  v("pivot", pivot_);
  v("sizeDelta", sizeDelta_);
  v("anchoredPosition", anchoredPosition_);
  // The rectangle's fields are visited directly, past their setters, so the mark has to come here.
  MarkDirty();
}

}  // namespace engine
