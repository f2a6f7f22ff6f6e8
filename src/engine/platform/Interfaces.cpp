// The machine's network interfaces, for Network::Classify (the browser's variant is in web/).
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Reachability.h"

namespace engine {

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

}  // namespace engine
