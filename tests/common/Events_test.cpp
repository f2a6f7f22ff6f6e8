/*
 * Checks the three layers that carry events: Callback, which gives a callable an identity that can
 * be compared; event channels, which keep an ordered list of callbacks; and EventDispatcher, which
 * files callbacks under an integer key or a parameter type. Removal in the upper two relies on
 * Callback equality, so those rules are tested first. The layers differ over duplicates: a channel
 * calls a callback as often as it was added, while the dispatcher keeps one entry per key or type.
 * Channels are local to their tests, but the dispatcher is shared by the process and has to be
 * emptied after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Frames.h"
#include "common/events/EventChannelSO.h"
#include "common/observer/EventDispatcher.h"
#include "common/util/LoadSource.h"
#include "engine/core/Paths.h"

using namespace VXO;
using namespace VXO::Events;
using namespace VXO::Observer;

namespace {
// Writes calls down in the order they arrive, so one comparison checks order, number and passed
// value together.
struct Listener {
  std::vector<std::string> calls;
  void Ping() { calls.push_back("ping"); }
  void Pong() { calls.push_back("pong"); }
  void Flag(bool b) { calls.push_back(b ? "true" : "false"); }
  void Value(const std::any& v) { calls.push_back(std::to_string(std::any_cast<int>(v))); }
};

int freeCalls = 0;
void FreeListener() { ++freeCalls; }
}  // namespace

TEST(Callback, IdentityFollowsObjectAndMemberFreeFunctionTokenOrCopy) {
  Listener a, b;
  auto ping = Callback<void()>::Bind(&a, &Listener::Ping);
  EXPECT_EQ(ping, Callback<void()>::Bind(&a, &Listener::Ping));
  EXPECT_NE(ping, Callback<void()>::Bind(&a, &Listener::Pong));
  EXPECT_NE(ping, Callback<void()>::Bind(&b, &Listener::Ping));
  EXPECT_EQ(Callback<void()>(&FreeListener), Callback<void()>(&FreeListener));
  int token = 0;
  // The two lambdas are distinct and could not be matched by themselves; the shared token address
  // is what makes the callbacks equal.
  EXPECT_EQ(Callback<void()>::WithToken(&token, [] {}), Callback<void()>::WithToken(&token, [] {}));
  auto lambda = [] {};
  // A copy keeps the identity of the callback it came from, while wrapping the same lambda again
  // makes a new one. A caller who wants to remove a lambda later must therefore keep the callback
  // it added.
  Callback<void()> own(lambda), copy = own;
  EXPECT_EQ(own, copy);
  EXPECT_NE(own, Callback<void()>(lambda));
}

TEST(Callback, BoundComponentIsSkippedOnceDestroyed) {
  struct Counter : engine::Component {
    int* hits = nullptr;
    void Hit() { ++*hits; }
  };
  common_test::Frames f;
  int hits = 0;
  auto* c = f.world.CreateObject("c")->AddComponent<Counter>();
  c->hits = &hits;
  auto cb = Callback<void()>::Bind(c, &Counter::Hit);
  cb();
  EXPECT_EQ(hits, 1);
  f.world.DestroyImmediate(c->gameObject());
  cb();  // must not call into the freed component
  EXPECT_EQ(hits, 1);
}

TEST(EventChannel, DoubleAddCallsTwiceAndRemoveTakesTheLastOccurrence) {
  VoidEventChannelSO channel;
  Listener l;
  auto ping = Callback<void()>::Bind(&l, &Listener::Ping);
  auto pong = Callback<void()>::Bind(&l, &Listener::Pong);
  channel.AddEvent(ping);
  channel.AddEvent(pong);
  channel.AddEvent(ping);
  channel.RaiseEvent();
  EXPECT_EQ(l.calls, (std::vector<std::string>{"ping", "pong", "ping"}));
  l.calls.clear();
  // A freshly bound callback removes the stored one, since equality goes by object and member.
  // From ping, pong, ping the last entry goes, leaving ping, pong.
  channel.RemoveEvent(Callback<void()>::Bind(&l, &Listener::Ping));
  channel.RaiseEvent();
  EXPECT_EQ(l.calls, (std::vector<std::string>{"ping", "pong"}));
  l.calls.clear();
  channel.RemoveEvent(ping);
  channel.RemoveEvent(ping);  // absent now: nothing
  channel.RaiseEvent();
  EXPECT_EQ(l.calls, (std::vector<std::string>{"pong"}));
  channel.RemoveAllEvents();
  l.calls.clear();
  channel.RaiseEvent();
  EXPECT_TRUE(l.calls.empty());
}

TEST(EventChannel, ValueChannelsPassTheValueAndAListenerMayRemoveItselfWhileRaised) {
  BoolEventChannelSO flags;
  Listener l;
  flags.AddEvent(Callback<void(bool)>::Bind(&l, &Listener::Flag));
  flags.RaiseEvent(false);
  EXPECT_EQ(l.calls, (std::vector<std::string>{"false"}));

  IntEventChannelSO ints;
  std::vector<int> got;
  // Declared before it is assigned so that the lambda can capture it by reference and hand itself
  // to RemoveEvent. It must outlive the raises below.
  Callback<void(int32_t)> once;
  once = Callback<void(int32_t)>([&](int32_t v) {
    got.push_back(v);
    ints.RemoveEvent(once);
  });
  Callback<void(int32_t)> always([&](int32_t v) { got.push_back(v * 10); });
  ints.AddEvent(once);
  ints.AddEvent(always);
  // Raising 4 gives 4 from the first listener, which then removes itself, and still 40 from the
  // second, so a removal during a raise does not skip the next listener. Raising 5 gives 50 alone.
  ints.RaiseEvent(4);
  ints.RaiseEvent(5);
  EXPECT_EQ(got, (std::vector<int>{4, 40, 50}));
}

TEST(EventChannel, ChannelAssetsLoadedTwiceAreTheSameChannel) {
  std::string saved = engine::Paths::AssetsRoot();
  engine::Paths::SetAssetsRoot(TRACETINT_SOURCE_DIR "/tests/common/fixtures");
  auto a = VXO::Common::LoadSource::LoadObject<VoidEventChannelSO>("Ad closed");
  auto b = VXO::Common::LoadSource::LoadObject<VoidEventChannelSO>("Ad closed");
  auto none = VXO::Common::LoadSource::LoadObject<VoidEventChannelSO>("No such channel");
  // The cache and the assets root are shared by the process, so both are put back before the first
  // ASSERT, which could leave the test early. The loaded channels outlive the clearing because a
  // and b hold them.
  engine::Resources::Clear();
  engine::Paths::SetAssetsRoot(saved);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_FALSE(none);
  int heard = 0;
  b->AddEvent(Callback<void()>([&] { ++heard; }));
  a->RaiseEvent();
  EXPECT_EQ(heard, 1);
}

// The dispatcher is process-wide: each test leaves it as it found it.
class Dispatcher : public ::testing::Test {
 protected:
  EventDispatcher& d = EventDispatcher::Instance();
  void TearDown() override {
    // The integer keys used by these tests are removed one by one because RemoveAllListener clears
    // only typed listeners. A test that uses a new key has to add it here, or its listeners, bound
    // to locals that are gone, stay registered.
    for (int key : {5, 7, 9}) d.RemoveListener(key);
    d.RemoveAllListener();
  }
};

TEST_F(Dispatcher, RegisteringTheSameCallbackTwiceUnderOneKeyCallsItOnce) {
  Listener l;
  d.RegisterListener(9, EventDispatcher::ObjectListener::Bind(&l, &Listener::Value));
  d.RegisterListener(9, EventDispatcher::ObjectListener::Bind(&l, &Listener::Value));
  d.Dispatch(9, std::any(3));
  EXPECT_EQ(l.calls, (std::vector<std::string>{"3"}));
  EXPECT_EQ(d.IntEventObserver().LogPrefix(), "9");
}

TEST_F(Dispatcher, ReregisteringKeepsTheListenerItsPlaceInTheOrder) {
  std::vector<std::string> order;
  Callback<void()> a([&] { order.push_back("a"); }), b([&] { order.push_back("b"); });
  d.RegisterListener(7, a);
  d.RegisterListener(7, b);
  // Registering again neither adds a second entry nor moves the first to the end, which would have
  // given b, a.
  d.RegisterListener(7, a);
  d.Dispatch(7);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Dispatcher, AVoidCallbackIsRemovedByTheSameCallbackUnderItsKey) {
  Listener l;
  d.RegisterListener(5, Callback<void()>::Bind(&l, &Listener::Ping));
  d.RegisterListener(5, Callback<void()>::Bind(&l, &Listener::Pong));
  d.RemoveListener(7, Callback<void()>::Bind(&l, &Listener::Ping));  // other key: stays
  d.RemoveListener(5, Callback<void()>::Bind(&l, &Listener::Ping));
  // A callback without parameters is also reached by a dispatch that carries a value; the value is
  // dropped.
  d.Dispatch(5, std::any(1));
  EXPECT_EQ(l.calls, (std::vector<std::string>{"pong"}));
  d.RemoveListener(5);
  l.calls.clear();
  d.Dispatch(5);
  EXPECT_TRUE(l.calls.empty());
}

TEST_F(Dispatcher, DispatchToAKeyWithoutListenersDoesNothing) {
  Listener l;
  d.RegisterListener(5, Callback<void()>::Bind(&l, &Listener::Ping));
  d.Dispatch(7, std::any(2));
  EXPECT_TRUE(l.calls.empty());
  EXPECT_EQ(d.IntEventObserver().ListenerCount(7), 0u);
}

TEST_F(Dispatcher, RemoveAllListenerClearsTypedListenersAndKeepsIntegerKeys) {
  Listener l;
  int recycled = 0;
  Callback<void()> recycle([&] { ++recycled; });
  d.RegisterListener<EventKey::RecycleDots>(recycle);
  d.RegisterListener(5, Callback<void()>::Bind(&l, &Listener::Ping));
  d.RemoveAllListener();
  d.Dispatch<EventKey::RecycleDots>();
  d.Dispatch(5);
  EXPECT_EQ(recycled, 0);
  EXPECT_EQ(l.calls, (std::vector<std::string>{"ping"}));
}

TEST_F(Dispatcher, TypedListenersGetTheRecordOrADefaultOneAndAreRemovedByCallback) {
  struct Scored : IEventParams {
    // The -1 marks a record made by default, so it can be told apart from the 12 that is sent.
    int points = -1;
  };
  std::vector<int> got;
  int bare = 0;
  Callback<void(const Scored&)> onScore([&](const Scored& s) { got.push_back(s.points); });
  Callback<void()> onAny([&] { ++bare; });
  d.RegisterListener<Scored>(onScore);
  d.RegisterListener<Scored>(onScore);
  d.RegisterListener<Scored>(onAny);
  Scored s;
  s.points = 12;
  d.Dispatch(s);
  // Dispatching the type without a record builds a default one, hence -1 as the second value. The
  // bare callback hears both dispatches, so it stands at 2; it reaches 3 once onScore is removed
  // and stays there when the whole type is cleared.
  d.Dispatch<Scored>();
  EXPECT_EQ(got, (std::vector<int>{12, -1}));
  EXPECT_EQ(bare, 2);
  EXPECT_NE(d.ParamsEventObserver().LogPrefix().find("Scored"), std::string::npos);
  d.RemoveListener<Scored>(onScore);
  d.Dispatch<Scored>();
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(bare, 3);
  d.RemoveListener<Scored>();
  d.Dispatch<Scored>();
  EXPECT_EQ(bare, 3);
}
