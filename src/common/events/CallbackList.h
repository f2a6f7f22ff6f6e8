#pragma once
// An ordered list of listeners, as event channels and the relay's subscriber lists keep them:
// a listener added twice is called twice, and removing takes out its last occurrence only.
// Invoke calls the listeners present when it starts, so a listener may add or remove listeners
// (itself included) while being called.
#include <algorithm>
#include <vector>

#include "common/events/Callback.h"

namespace VXO {

template <class Sig> class CallbackList;

template <class... A>
class CallbackList<void(A...)> {
 public:
  using Listener = Callback<void(A...)>;

  // Empty callbacks are not kept: they could never be called or told apart.
  void Add(Listener l) {
    if (l) items_.push_back(std::move(l));
  }
  // Removes the last occurrence of the listener; false when it is not in the list.
  bool Remove(const Listener& l) {
    auto it = std::find(items_.rbegin(), items_.rend(), l);
    if (it == items_.rend()) return false;
    items_.erase(std::next(it).base());
    return true;
  }
  void Clear() { items_.clear(); }
  void Invoke(A... a) const {
    if (items_.empty()) return;
    const std::vector<Listener> snapshot = items_;
    for (const Listener& l : snapshot) l(a...);
  }
  size_t Count() const { return items_.size(); }
  size_t Count(const Listener& l) const { return size_t(std::count(items_.begin(), items_.end(), l)); }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<Listener> items_;
};

}  // namespace VXO
