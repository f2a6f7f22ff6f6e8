/*
 * Reduces the interface list to one Reachability value and remembers it briefly, so frequent
 * callers do not cause a scan each time. One mutex guards the forced answer, the cached one and
 * its time. A forced answer wins and leaves the cache untouched.
 */
#include "engine/platform/Reachability.h"

#include <chrono>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::mutex gMutex;
std::optional<Reachability> gForced;
std::optional<Reachability> gCached;
std::chrono::steady_clock::time_point gCachedAt;
constexpr auto kCacheFor = std::chrono::milliseconds(500);

bool IsModem(const std::string& name) {
  for (const char* p : {"rmnet", "wwan", "ccmni", "pdp_ip"})
    if (name.rfind(p, 0) == 0) return true;
  return false;
}

}  // namespace

Reachability Network::Classify(const std::vector<NetworkInterface>& interfaces) {
  Reachability best = Reachability::None;
  for (auto& i : interfaces) {
    if (!i.up || !i.running || i.loopback || !i.hasAddress) continue;
    // A usable interface that is no modem decides at once; a modem only sets the fallback, so
    // rmnet0 followed by wlan0 gives LocalNetwork.
    if (!IsModem(i.name)) return Reachability::LocalNetwork;
    best = Reachability::Mobile;
  }
  return best;
}

Reachability Network::Current() {
  std::lock_guard lock(gMutex);
  if (gForced) return *gForced;
  auto now = std::chrono::steady_clock::now();
  if (!gCached || now - gCachedAt > kCacheFor) {
    gCached = Classify(ReadInterfaces());
    gCachedAt = now;
  }
  return *gCached;
}

void Network::Force(std::optional<Reachability> r) {
  std::lock_guard lock(gMutex);
  gForced = r;
}

std::optional<Reachability> Network::forced() {
  std::lock_guard lock(gMutex);
  return gForced;
}

}  // namespace engine
