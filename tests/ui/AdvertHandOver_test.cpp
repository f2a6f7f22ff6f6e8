// The buttons' advert placements on the scene's hub with real channels: a full-screen placement
// replaces both listeners (undo's keeps the hidden one), counts the display and stores it; a
// rewarded placement grants, then closes; nothing is raised before two levels are played.
#include "FinishLevelFixture.h"
#include "ui/AdvertHandOver.h"

namespace finish_test {
namespace {

using Channel = VXO::Events::VoidEventChannelSO;

// Writes the callbacks of the advert placements into one ordered list, so a single comparison
// covers which listeners ran, how often and in what order. SetUp first gives the hub its channels,
// then marks two levels as played and adds a listener to the hidden channel; that listener's entry
// tells a placement that replaces it from one that keeps it.
class AdvertHandOverTest : public FinishLevelFixture {
 protected:
  void SetUp() override {
    FinishLevelFixture::SetUp();
    for (auto* c : {&hub->OnADInterHidden, &hub->OnADInterDisplayed, &hub->OnADReceiveReward,
                    &hub->OnADRewardDisplayed, &hub->OnADRewardHidden})
      *c = EventManager::Channel(std::make_shared<Channel>());
    Played({0, 1});
    hub->OnADInterHidden->AddEvent(VXO::Callback<void()>([this] { calls.push_back("earlier hidden"); }));
  }
  std::vector<std::string> calls;
};

TEST_F(AdvertHandOverTest, FullScreenReplacesBothListenersAndCountsTheDisplay) {
  EXPECT_TRUE(AdvertHandOver::RaiseInter([this] { calls.push_back("hidden"); }, [this] { calls.push_back("shown"); }));
  EXPECT_EQ(calls, (std::vector<std::string>{"hidden", "shown"}));
  EXPECT_EQ(Record().Total_interShow(), 1);
  // Drops the record held in memory, so the next Record() has to read what was stored.
  DataStatusGame::Unload();
  EXPECT_EQ(Record().Total_interShow(), 1) << "the count is stored";
}

TEST_F(AdvertHandOverTest, UndosPlacementKeepsTheHiddenListener) {
  // The second round shows that the display listener is replaced: if it were added, "shown" would
  // be written twice and the list would have five entries.
  for (int i = 1; i <= 2; ++i) EXPECT_TRUE(AdvertHandOver::RaiseInterKeepingHidden([this] { calls.push_back("shown"); }));
  EXPECT_EQ(calls, (std::vector<std::string>{"earlier hidden", "shown", "earlier hidden", "shown"}));
  EXPECT_EQ(Record().Total_interShow(), 2);
}

TEST_F(AdvertHandOverTest, NothingIsRaisedBeforeTwoLevelsArePlayed) {
  // Overrides the two levels from SetUp with one, just below the limit.
  Played({0});
  EXPECT_FALSE(AdvertHandOver::RaiseInter(nullptr, [this] { calls.push_back("shown"); }));
  EXPECT_FALSE(AdvertHandOver::RaiseInterKeepingHidden([this] { calls.push_back("shown"); }));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Record().Total_interShow(), 0);
}

TEST_F(AdvertHandOverTest, ARewardIsGrantedThenClosedWithOrWithoutAHub) {
  // The pass with the hub must come first, because the other destroys it for good.
  for (bool withHub : {true, false}) {
    SCOPED_TRACE(withHub);
    calls.clear();
    if (!withHub) {
      h->world().Destroy(hub->gameObject());
      h->Step();
      ASSERT_FALSE(EventManager::Ins);
    }
    AdvertHandOver::RaiseReward([this] { calls.push_back("displayed"); }, [this] { calls.push_back("grant"); },
                                [this] { calls.push_back("closed"); });
    // The grant comes first although the displayed callback is the first argument, and the order
    // is the same without a hub.
    EXPECT_EQ(calls, (std::vector<std::string>{"grant", "displayed", "closed"}));
  }
}

}  // namespace
}  // namespace finish_test
