/*
 * Gives a scene object typed component queries on top of an owning list of components. A component
 * enters through AddComponent and Attach; queries then walk that list with dynamic_cast and, for
 * child or parent searches, follow the transform links. The constructor is private and World is a
 * friend, so World builds objects and writes their flags directly. The shared life token lets a
 * handle outlive the object and still read it as gone.
 */
#pragma once
// A scene object: name, active flag, a transform (plain or UI rectangle) and components.
// Objects are created and owned by their World; children are reached through the transform.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;
class RectTransform;
class World;

class Object {
 public:
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  Transform* transform() const { return transform_; }
  RectTransform* rectTransform() const;  // null for a plain transform
  World& world() const { return *world_; }
  const LifeToken& life() const { return life_; }
  bool destroyed() const { return !life_->alive; }
  // True once World has queued the object for destruction; until the teardown itself destroyed()
  // stays false and queries keep working.
  bool destroyPending() const { return destroyPending_; }
  int layer = 0;
  std::string tag;

  // The raw pointer is taken first, since c is empty once it has been moved into Attach.
  template <class T, class... A> T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* p = c.get();
    Attach(std::move(c));
    return p;
  }
  // Adds a component made elsewhere (the registry's factories).
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  // Returns the first match in list order. T may be a base class or interface, since the match is
  // a dynamic_cast; a component whose token is already dead is skipped even while it still sits in
  // the list.
  template <class T> T* GetComponent() const {
    for (auto& c : components_)
      if (auto p = dynamic_cast<T*>(c.get()); p && c->life()->alive) return p;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto p = dynamic_cast<T*>(c.get()); p && c->life()->alive) out.push_back(p);
    return out;
  }
  // Searches this object and its descendants in hierarchy order.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Scene this object's root belongs to ("DontDestroyOnLoad" once marked).
  int sceneHandle() const;

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  Object(World& w, std::string name, bool rect);
  Component* Attach(std::unique_ptr<Component> c);
  void RemoveComponent(Component* c);

  World* world_;
  std::string name_;
  LifeToken life_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  // Equals activeSelf_ combined with the parent's activeInHierarchy_. World::PropagateActive
  // updates a whole subtree together, so do not write it alone.
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  int scene_ = 0;  // meaningful on roots
};

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

// Depth first, own components before children. Without includeInactive an inactive object ends the
// search of its whole branch, as everything below it is inactive too.
template <class T> T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto p = GetComponent<T>()) return p;
  for (Transform* c : transform_->children())
    if (auto p = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return p;
  return nullptr;
}

template <class T> std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* p : GetComponents<T>()) out.push_back(p);
  for (Transform* c : transform_->children()) {
    auto sub = c->gameObject()->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

// Starts at this object itself and ignores active flags on the way up.
template <class T> T* Object::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (auto p = t->gameObject()->GetComponent<T>()) return p;
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
