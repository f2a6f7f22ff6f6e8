/*
 * Checks how network interfaces are classified, that vibration pops are counted, and that SIGTERM
 * leads to a quit request and interrupts a blocked read. Reachability is tested on made-up
 * interface lists and forced values, so most of it does not depend on the machine. The forced
 * value, the pop count and the pending signal are process-wide, so the tests reset what they use.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Vibration.h"

namespace engine {
namespace {

// Gives an interface that meets every condition, so each bad variant below can fail exactly one.
NetworkInterface Up(const char* name) { return {name, true, true, false, true}; }

TEST(Reachability, ClassifiesInterfaces) {
  NetworkInterface lo{"lo", true, true, true, true};
  NetworkInterface down = Up("eth0");
  down.up = false;
  NetworkInterface noCarrier = Up("wlan0");
  noCarrier.running = false;
  NetworkInterface noAddress = Up("eth1");
  noAddress.hasAddress = false;
  struct Case { std::vector<NetworkInterface> list; Reachability want; };
  // Loopback never counts, though all its flags are set. With a mobile and a local interface both
  // usable, the local one wins, even when listed second.
  const Case cases[] = {
      {{}, Reachability::None},
      {{lo}, Reachability::None},
      {{lo, down, noCarrier, noAddress}, Reachability::None},
      {{lo, Up("eth0")}, Reachability::LocalNetwork},
      {{lo, Up("rmnet_data0")}, Reachability::Mobile},
      {{Up("rmnet0"), Up("wlan0")}, Reachability::LocalNetwork},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Network::Classify(cases[i].list), cases[i].want) << "case " << i;
}

TEST(Reachability, ForceOverridesTheMachine) {
  Network::Force(Reachability::None);
  EXPECT_EQ(Network::Current(), Reachability::None);
  EXPECT_FALSE(Network::IsReachable());
  Network::Force(Reachability::LocalNetwork);
  EXPECT_EQ(Network::Current(), Reachability::LocalNetwork);
  EXPECT_TRUE(Network::IsReachable());
  Network::Force(std::nullopt);
  EXPECT_FALSE(Network::forced().has_value());
  // The machine's real state is unknown here, so the answer is compared with a fresh
  // classification instead of a fixed value.
  EXPECT_EQ(Network::Current(), Network::Classify(Network::ReadInterfaces()));
}

TEST(Vibration, PopsAreCountedAndMissingDeviceIsLogged) {
  Log::Clear();
  Vibration::ResetCount();
  Vibration::Pop();
  Vibration::Pop();
  EXPECT_EQ(Vibration::popCount(), 2);
  // The log line can only be expected without a device; the count must be right either way.
  if (!Vibration::hasDevice()) {
    EXPECT_TRUE(Log::Contains("pops are not felt"));
  }
}

TEST(QuitSignal, TermRequestsAnOrderlyQuit) {
  World w;
  QuitSignal::Install();
  QuitSignal::Attach(w);
  w.Step(1.0f / 60);
  EXPECT_FALSE(w.quitRequested());
  std::raise(SIGTERM);  // handled: the process goes on
  EXPECT_TRUE(QuitSignal::Pending());
  w.Step(1.0f / 60);
  EXPECT_TRUE(w.quitRequested());
  // The pending mark would otherwise reach the next test's world.
  QuitSignal::Clear();
}

// A read that never returns on its own (a pipe stands in for a stuck file system) comes back when
// the quit signal arrives, so the game can go on to quit. Were the call restarted, only the byte
// written after three seconds would end it.
TEST(QuitSignal, EndsABlockedRead) {
  QuitSignal::Install();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // read returns -1, 0 or 1 here, so -2 can stand for "not back yet".
  std::atomic<ssize_t> got{-2};
  std::atomic<int> err{0};
  std::atomic<bool> reading{false};
  std::thread reader([&] {
    char c;
    reading = true;
    ssize_t n = ::read(fds[0], &c, 1);
    // errno belongs to this thread and later calls may overwrite it, so it is copied right after
    // the read.
    err = errno;
    got = n;
  });
  while (!reading) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // into the read
  ::pthread_kill(reader.native_handle(), SIGTERM);
  // At most 300 waits of 10 ms, about three seconds.
  for (int i = 0; i < 300 && got == -2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool ended = got != -2;
  // Releases a reader that is still blocked; otherwise join would wait for ever and the failure
  // would never be reported.
  if (!ended) (void)!::write(fds[1], "x", 1);
  reader.join();
  EXPECT_TRUE(ended) << "the read went on after the signal";
  EXPECT_EQ(got, -1);
  EXPECT_EQ(err, EINTR);
  EXPECT_TRUE(QuitSignal::Pending());
  QuitSignal::Clear();
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace engine
