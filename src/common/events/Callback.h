#pragma once
// A callable with an identity, so listener lists can tell "the same callback" apart from another
// one that happens to do the same thing:
//
//   auto cb = VXO::Callback<void()>::Bind(this, &SpawnDotManager::RecycleDots);
//   list.Add(cb); ... list.Remove(VXO::Callback<void()>::Bind(this, &SpawnDotManager::RecycleDots));
//
// Two callbacks are the same listener when they bind the same object to the same member function,
// wrap the same free function, or carry the same explicit token. A callback made from a lambda is
// its own listener: its copies share its identity, nothing else does.
// A member function bound to a component is skipped once the component is destroyed, so a
// listener that forgot to remove itself cannot call into a dead object.
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"

namespace VXO {

struct CallbackId {
  enum class Kind : uint8_t { None, Own, Function, Member, Token };
  Kind kind = Kind::None;
  const void* object = nullptr;
  std::array<unsigned char, 16> code{};  // function or member-function pointer bytes, or a serial
  bool operator==(const CallbackId&) const = default;

  // A fresh identity no other callback has.
  static CallbackId Unique();
};

template <class Sig> class Callback;

template <class R, class... A>
class Callback<R(A...)> {
 public:
  Callback() = default;

  template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, Callback> && std::is_invocable_r_v<R, F&, A...> &&
             !std::is_pointer_v<std::decay_t<F>>)
  Callback(F fn) : fn_(std::move(fn)), id_(CallbackId::Unique()) {}

  Callback(R (*fn)(A...)) : fn_(fn) {
    if (!fn) return;
    id_.kind = CallbackId::Kind::Function;
    static_assert(sizeof(fn) <= sizeof(id_.code));
    std::memcpy(id_.code.data(), &fn, sizeof(fn));
  }

  // obj->*member; the pair is the identity.
  template <class C, class M>
    requires std::is_member_function_pointer_v<M>
  static Callback Bind(C* obj, M member) {
    Callback c;
    if (!obj || !member) return c;
    c.id_.kind = CallbackId::Kind::Member;
    c.id_.object = obj;
    static_assert(sizeof(M) <= sizeof(c.id_.code), "member pointer too large for an identity");
    std::memcpy(c.id_.code.data(), &member, sizeof(M));
    if constexpr (requires { { obj->life() } -> std::convertible_to<const engine::LifeToken&>; }) {
      engine::LifeToken life = obj->life();
      c.fn_ = [obj, member, life](A... a) -> R {
        if (!life || !life->alive) return R();
        return (obj->*member)(std::forward<A>(a)...);
      };
    } else {
      c.fn_ = [obj, member](A... a) -> R { return (obj->*member)(std::forward<A>(a)...); };
    }
    return c;
  }

  // Any callable under an explicit token: every callback with the same token is the same listener.
  template <class F> static Callback WithToken(const void* token, F fn) {
    CallbackId id;
    id.kind = CallbackId::Kind::Token;
    id.object = token;
    return WithId(id, std::move(fn));
  }

  // A callable carrying an identity taken from another callback (wrappers that must be removable
  // by the callback they wrap).
  template <class F> static Callback WithId(const CallbackId& id, F fn) {
    Callback c;
    c.fn_ = std::move(fn);
    c.id_ = id;
    return c;
  }

  R operator()(A... a) const {
    if (!fn_) return R();
    return fn_(std::forward<A>(a)...);
  }
  explicit operator bool() const { return bool(fn_); }
  const CallbackId& id() const { return id_; }
  bool operator==(const Callback& o) const { return id_ == o.id_; }

 private:
  std::function<R(A...)> fn_;
  CallbackId id_;
};

}  // namespace VXO
