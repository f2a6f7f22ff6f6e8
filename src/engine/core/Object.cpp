/*
 * Owns an object's components, the first being the transform made in the constructor, and leaves
 * activation and lifecycle work to the world.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

Object::Object(World& w, std::string name, bool rect)
    : world_(&w), name_(std::move(name)), life_(std::make_shared<Liveness>()) {
  std::unique_ptr<Transform> t;
  if (rect) t = std::make_unique<RectTransform>();
  else t = std::make_unique<Transform>();
  // The transform does not go through Attach, so its links are set by hand, and it counts as
  // awoken from the start.
  t->isTransform_ = true;
  t->object_ = this;
  t->awoken_ = true;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

Object::~Object() {
  life_->alive = false;
  // Every token dies before the first component is destroyed.
  for (auto& c : components_) c->life_->alive = false;
}

RectTransform* Object::rectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

void Object::SetActive(bool on) {
  if (destroyed()) return;
  world_->SetActiveInternal(this, on);
}

Component* Object::Attach(std::unique_ptr<Component> c) {
  Component* p = c.get();
  p->object_ = this;
  components_.push_back(std::move(c));
  world_->HierarchyChanged();
  // Comes last, when the component is already linked and listed.
  world_->OnComponentAdded(p);
  return p;
}

void Object::RemoveComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& u) { return u.get() == c; });
  // Erasing destroys the component, so c dangles afterwards.
  if (it != components_.end()) components_.erase(it);
  world_->HierarchyChanged();
}

int Object::sceneHandle() const {
  // Only the root's scene counts, so children follow it.
  const Transform* r = transform_->root();
  return r->gameObject()->scene_;
}

}  // namespace engine
