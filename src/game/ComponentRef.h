#pragma once
// A designer reference to a component named by its registered type, for the classes above the
// game controller that it points at but may not include (the buttons, the bonus controller). It
// reads and writes exactly as engine::Ref<T> does ({"$ref": id, "component": "DoneButton"}), so
// switching a field to engine::Ref<T> changes no object file. Unlike a
// Ref<engine::Component> it never falls back to another component of the object: a reference to
// an object without a component of that name stays empty.
#include <algorithm>
#include <cstddef>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/FieldVisitor.h"

template <size_t N>
struct ComponentTypeName {
  char value[N];
  constexpr ComponentTypeName(const char (&s)[N]) { std::copy_n(s, N, value); }
};

template <ComponentTypeName Name>
class ComponentRef {
 public:
  static constexpr const char* kTypeName = Name.value;

  engine::Component* get() const { return ref_.get(); }
  // The component as its class, once that class exists; null when empty or of another class.
  template <class T> T* as() const { return dynamic_cast<T*>(ref_.get()); }
  explicit operator bool() const { return bool(ref_); }
  engine::Object* gameObject() const { return ref_ ? ref_->gameObject() : nullptr; }
  // Shows or hides the referenced component's object; nothing when empty.
  void SetActive(bool on) const {
    if (engine::Object* o = gameObject()) o->SetActive(on);
  }
  // Points at c when it is a component of this name; false (and empty) otherwise.
  bool Set(engine::Component* c) {
    if (c && c->TypeName() == kTypeName) {
      ref_ = c;
      return true;
    }
    ref_.reset();
    return c == nullptr;
  }
  void reset() { ref_.reset(); }
  bool operator==(const ComponentRef& o) const { return ref_ == o.ref_; }

  void VisitField(engine::FieldVisitor& v, const char* name) {
    Slot slot(*this);
    v.Reference(name, slot);
  }

 private:
  struct Slot final : engine::RefSlot {
    ComponentRef& owner;
    explicit Slot(ComponentRef& o) : owner(o) {}
    engine::Object* TargetObject() const override { return owner.gameObject(); }
    engine::Component* TargetComponent() const override { return owner.get(); }
    bool Assign(engine::Object* o, const std::string& componentType) override {
      owner.reset();
      if (!o) return true;
      if (!componentType.empty() && componentType != kTypeName) return false;
      for (auto& c : o->components())
        if (!c->destroyed() && c->TypeName() == kTypeName) return owner.Set(c.get());
      return false;
    }
    bool AssignComponent(engine::Component* c) override { return owner.Set(c) && c; }
    void Clear() override { owner.reset(); }
    bool ReferencesObject() const override { return false; }
    const std::type_info& TargetType() const override { return typeid(engine::Component); }
  };
  engine::Ref<engine::Component> ref_;
};
