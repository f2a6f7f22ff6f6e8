#pragma once
// Weak handles between scene objects and components: a destroyed target reads as empty.
#include <memory>
#include <type_traits>

namespace engine {

// Shared by an object or component and every handle to it; cleared when it is destroyed.
struct Liveness {
  bool alive = true;
};
using LifeToken = std::shared_ptr<Liveness>;

class Object;
class Component;

// Implemented by Object and Component (Transform is a Component).
template <class T>
const LifeToken& LifeOf(const T* p) { return p->life(); }

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) { if (p) life_ = LifeOf(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.get()) { if (ptr_) life_ = o.token(); }

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { ptr_ = nullptr; life_.reset(); }
  const LifeToken& token() const { return life_; }
  // The pointer as stored, even when the target is gone (for identity checks only).
  T* raw() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
  LifeToken life_;
};

template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) { return Ref<T>(dynamic_cast<T*>(r.get())); }

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  size_t operator()(const engine::Ref<T>& r) const { return std::hash<const void*>()(r.raw()); }
};
