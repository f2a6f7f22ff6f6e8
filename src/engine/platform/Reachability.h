#pragma once
// Whether the device can reach a network, read from the machine's interfaces: an interface that
// is up, has a carrier and an address and is not the loopback counts as a local network; a
// cellular modem interface (rmnet, wwan, ccmni, pdp_ip) counts as mobile data. --offline and
// --online force the answer.
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class Reachability { None, Mobile, LocalNetwork };

struct NetworkInterface {
  std::string name;
  bool up = false;
  bool running = false;   // carrier present
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address is assigned
};

class Network {
 public:
  // The forced answer when set, else the machine's (re-read at most twice a second).
  static Reachability Current();
  static bool IsReachable() { return Current() != Reachability::None; }
  static void Force(std::optional<Reachability> r);
  static std::optional<Reachability> forced();

  static Reachability Classify(const std::vector<NetworkInterface>& interfaces);
  static std::vector<NetworkInterface> ReadInterfaces();
};

}  // namespace engine
