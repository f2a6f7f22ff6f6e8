#pragma once
// Keyed listener registries. Each key holds its listeners in registration order, one entry per
// listener identity (see Callback.h): registering the same callback again under a key replaces
// its entry in place, so a dispatch calls it once. A listener without arguments is stored as a
// wrapper carrying the identity of the callback it wraps, so that callback removes it.
// Dispatch calls the listeners present when it starts. LogPrefix labels the last key used, for
// diagnostics only.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/events/Callback.h"

namespace VXO::Observer {

template <class K, class V>
class EventObserver {
 public:
  using Listener = Callback<void(const V&)>;
  using VoidListener = Callback<void()>;

  virtual ~EventObserver() = default;

  void RegisterListener(const K& key, Listener callback) {
    if (!callback) return;
    CallbackId id = callback.id();
    AddByHashCode(key, id, std::move(callback));
  }
  void RegisterListener(const K& key, VoidListener callback) {
    if (!callback) return;
    AddByHashCode(key, callback.id(), Listener::WithId(callback.id(), [callback](const V&) { callback(); }));
  }
  void RemoveListener(const K& key, const Listener& callback) { RemoveByHashCode(key, callback.id()); }
  void RemoveListener(const K& key, const VoidListener& callback) { RemoveByHashCode(key, callback.id()); }
  void RemoveListener(const K& key) { RemoveByKey(key); }
  void RemoveAllListener() { observerDictionary.clear(); }

  void Dispatch(const K& key, const V& value) {
    auto it = observerDictionary.find(key);
    if (it == observerDictionary.end() || it->second.empty()) return;
    const std::vector<Entry> snapshot = it->second;
    for (const Entry& e : snapshot) e.second(value);
  }

  // Creates the key's entry list when missing, then sets the listener's entry.
  void AddByHashCode(const K& key, const CallbackId& hashCode, Listener action) {
    auto& entries = observerDictionary[key];
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == hashCode; });
    if (it != entries.end()) it->second = std::move(action);
    else entries.emplace_back(hashCode, std::move(action));
  }
  void RemoveByHashCode(const K& key, const CallbackId& hashCode) {
    auto it = observerDictionary.find(key);
    if (it == observerDictionary.end()) return;
    std::erase_if(it->second, [&](const Entry& e) { return e.first == hashCode; });
    if (it->second.empty()) observerDictionary.erase(it);
  }
  void RemoveByKey(const K& key) { observerDictionary.erase(key); }

  size_t ListenerCount(const K& key) const {
    auto it = observerDictionary.find(key);
    return it == observerDictionary.end() ? 0 : it->second.size();
  }

  const std::string& LogPrefix() const { return logPrefix_; }
  void SetLogPrefix(std::string prefix) { logPrefix_ = std::move(prefix); }

  using Entry = std::pair<CallbackId, Listener>;
  std::map<K, std::vector<Entry>> observerDictionary;

 private:
  std::string logPrefix_;
};

}  // namespace VXO::Observer
