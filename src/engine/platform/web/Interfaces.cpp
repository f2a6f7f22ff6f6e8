// In the browser the page sees no interfaces, only whether the browser is online; that answer
// (kept current by its online and offline events) stands as one interface, so Network::Classify
// reads it like any other.
#include <emscripten.h>

#include "engine/platform/Reachability.h"

namespace engine {

std::vector<NetworkInterface> Network::ReadInterfaces() {
  const bool online = EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
  return {NetworkInterface{"browser", online, online, false, online}};
}

}  // namespace engine
