#include "engine/platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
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
    if (!IsModem(i.name)) return Reachability::LocalNetwork;
    best = Reachability::Mobile;
  }
  return best;
}

std::vector<NetworkInterface> Network::ReadInterfaces() {
  std::vector<NetworkInterface> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) {
    Log::Warningf("Cannot list network interfaces: {}", std::strerror(errno));
    return out;
  }
  // getifaddrs lists one entry per address; fold them into one record per interface.
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    NetworkInterface* rec = nullptr;
    for (auto& r : out)
      if (r.name == a->ifa_name) rec = &r;
    if (!rec) {
      out.push_back({a->ifa_name});
      rec = &out.back();
    }
    rec->up = rec->up || (a->ifa_flags & IFF_UP);
    rec->running = rec->running || (a->ifa_flags & IFF_RUNNING);
    rec->loopback = rec->loopback || (a->ifa_flags & IFF_LOOPBACK);
    if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
      rec->hasAddress = true;
  }
  ::freeifaddrs(list);
  return out;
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
