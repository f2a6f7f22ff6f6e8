#pragma once
// One list of designer fields per type drives reading object files, cloning templates, writing
// JSON records and debug dumps:
//
//   void Fields(engine::FieldVisitor& v) override { v("IDLevel", IDLevel); v("Speed", Speed); }
//
// Supported field types: bool, integers, float, double, std::string, Vec2, Vec3, Quat, Color, Rect,
// enums (as integers), Ref<T> to objects, transforms and components, records with a Fields
// member, std::vector of any of these, and types with a VisitField(FieldVisitor&, name) member
// (sprites, clips and asset references describe themselves that way).
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Component;
class FieldVisitor;

// Type-erased access to a Ref<T> field.
struct RefSlot {
  virtual ~RefSlot() = default;
  virtual Object* TargetObject() const = 0;        // the referenced object (or the component's)
  virtual Component* TargetComponent() const = 0;  // null for object references
  // Points the reference at the object itself, its transform or a component of the wanted type
  // on it (the named type when given). False when the object has no such component.
  virtual bool Assign(Object* o, const std::string& componentType) = 0;
  // Points the reference at exactly this component (one of several of a type); false when the
  // component is not of the referenced type.
  virtual bool AssignComponent(Component* c) = 0;
  virtual void Clear() = 0;
  virtual bool ReferencesObject() const = 0;  // Ref<Object> rather than a component
  virtual const std::type_info& TargetType() const = 0;
};

// Type-erased access to a std::vector field.
struct ListSlot {
  virtual ~ListSlot() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t n) = 0;
  // Visits element i as a nameless field.
  virtual void VisitElement(FieldVisitor& v, size_t i) = 0;
};

// Type-erased access to a nested record.
struct RecordSlot {
  virtual ~RecordSlot() = default;
  virtual void VisitFields(FieldVisitor& v) = 0;
};

// A value stored as a path to an asset ("$sprite", "$asset", "$clip", ...).
struct AssetSlot {
  virtual ~AssetSlot() = default;
  virtual const char* Kind() const = 0;      // the JSON key, e.g. "$sprite"
  virtual std::string Path() const = 0;      // empty when none
  virtual bool SetPath(const std::string& path) = 0;  // false (and logged by caller) if missing
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  // name is null for list elements.
  virtual void Value(const char* name, bool& v) = 0;
  virtual void Value(const char* name, int64_t& v) = 0;
  virtual void Value(const char* name, double& v) = 0;
  // Floats arrive here so writers can print them in their shortest float form.
  virtual void Value(const char* name, float& v) {
    double d = v;
    Value(name, d);
    v = float(d);
  }
  virtual void Value(const char* name, std::string& v) = 0;
  virtual void Value(const char* name, Vec2& v) = 0;
  virtual void Value(const char* name, Vec3& v) = 0;
  virtual void Value(const char* name, Quat& v) = 0;
  virtual void Value(const char* name, Color& v) = 0;
  virtual void Value(const char* name, Rect& v) = 0;
  virtual void Reference(const char* name, RefSlot& r) = 0;
  virtual void List(const char* name, ListSlot& l) = 0;
  virtual void Record(const char* name, RecordSlot& r) = 0;
  virtual void Asset(const char* name, AssetSlot& a) = 0;
  // A read integer does not fit its field; the field keeps its value.
  virtual void OutOfRange(const char* name, int64_t v) {
    Log::Errorf("field '{}': {} does not fit; kept its value", name ? name : "", v);
  }

  template <class T> void operator()(const char* name, T& value);
};

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using type = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using type = T; };
template <class T> concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };
template <class T> concept HasVisitField = requires(T& t, FieldVisitor& v) { t.VisitField(v, ""); };

template <class T> struct TypedRefSlot final : RefSlot {
  Ref<T>& ref;
  explicit TypedRefSlot(Ref<T>& r) : ref(r) {}
  Object* TargetObject() const override;
  Component* TargetComponent() const override;
  bool Assign(Object* o, const std::string& componentType) override;
  bool AssignComponent(Component* c) override;
  void Clear() override { ref.reset(); }
  bool ReferencesObject() const override { return std::is_same_v<T, Object>; }
  const std::type_info& TargetType() const override { return typeid(T); }
};

template <class T> struct TypedListSlot final : ListSlot {
  std::vector<T>& list;
  explicit TypedListSlot(std::vector<T>& l) : list(l) {}
  size_t Size() const override { return list.size(); }
  void Resize(size_t n) override { list.resize(n); }
  void VisitElement(FieldVisitor& v, size_t i) override;
};

template <class T> struct TypedRecordSlot final : RecordSlot {
  T& rec;
  explicit TypedRecordSlot(T& r) : rec(r) {}
  void VisitFields(FieldVisitor& v) override { rec.Fields(v); }
};
}  // namespace detail

template <class T> void FieldVisitor::operator()(const char* name, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    Value(name, value);
  } else if constexpr (std::is_enum_v<T>) {
    int64_t tmp = int64_t(value);
    Value(name, tmp);
    value = T(tmp);
  } else if constexpr (std::is_integral_v<T>) {
    int64_t tmp = int64_t(value);
    Value(name, tmp);
    // A value the field cannot hold keeps the old one rather than wrapping around.
    if (tmp < int64_t(std::numeric_limits<T>::min()) ||
        (std::is_unsigned_v<T> ? uint64_t(tmp) > uint64_t(std::numeric_limits<T>::max())
                               : tmp > int64_t(std::numeric_limits<T>::max())))
      OutOfRange(name, tmp);
    else
      value = T(tmp);
  } else if constexpr (std::is_same_v<T, float>) {
    Value(name, value);
  } else if constexpr (std::is_floating_point_v<T>) {
    double tmp = double(value);
    Value(name, tmp);
    value = T(tmp);
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                       std::is_same_v<T, Quat> || std::is_same_v<T, Color> || std::is_same_v<T, Rect>) {
    Value(name, value);
  } else if constexpr (detail::IsRef<T>::value) {
    detail::TypedRefSlot<typename detail::IsRef<T>::type> slot(value);
    Reference(name, slot);
  } else if constexpr (detail::IsVector<T>::value) {
    detail::TypedListSlot<typename detail::IsVector<T>::type> slot(value);
    List(name, slot);
  } else if constexpr (detail::HasVisitField<T>) {
    value.VisitField(*this, name);
  } else if constexpr (detail::HasFields<T>) {
    detail::TypedRecordSlot<T> slot(value);
    Record(name, slot);
  } else {
    static_assert(sizeof(T) == 0, "field type not supported by FieldVisitor");
  }
}

template <class T> void detail::TypedListSlot<T>::VisitElement(FieldVisitor& v, size_t i) {
  if constexpr (std::is_same_v<T, bool>) {
    bool b = list[i];  // vector<bool> hands out proxies
    v(nullptr, b);
    list[i] = b;
  } else {
    v(nullptr, list[i]);
  }
}

}  // namespace engine

#include "engine/core/Object.h"

namespace engine::detail {

template <class T> Object* TypedRefSlot<T>::TargetObject() const {
  T* p = ref.get();
  if (!p) return nullptr;
  if constexpr (std::is_same_v<T, Object>) return p;
  else return p->gameObject();
}

template <class T> Component* TypedRefSlot<T>::TargetComponent() const {
  if constexpr (std::is_same_v<T, Object>) return nullptr;
  else return ref.get();
}

template <class T> bool TypedRefSlot<T>::Assign(Object* o, const std::string& componentType) {
  if (!o) { ref.reset(); return true; }
  if constexpr (std::is_same_v<T, Object>) {
    (void)componentType;
    ref = Ref<T>(o);
    return true;
  } else {
    if (!componentType.empty()) {
      for (auto& c : o->components())
        if (c->TypeName() == componentType) {
          if (auto p = dynamic_cast<T*>(c.get())) { ref = Ref<T>(p); return true; }
        }
    }
    T* p = o->GetComponent<T>();
    if (!p) return false;
    ref = Ref<T>(p);
    return true;
  }
}

template <class T> bool TypedRefSlot<T>::AssignComponent(Component* c) {
  if constexpr (std::is_same_v<T, Object>) {
    if (!c) return false;
    ref = Ref<T>(c->gameObject());
    return true;
  } else {
    auto p = dynamic_cast<T*>(c);
    if (!p) return false;
    ref = Ref<T>(p);
    return true;
  }
}

}  // namespace engine::detail
