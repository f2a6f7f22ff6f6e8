// The skin chooser's markers as the controller refreshes them from the record, and the offerable
// skins it prunes.
#include <gtest/gtest.h>

#include "SkinsFixture.h"

namespace skins_test {
namespace {

struct MarkerCase {
  const char* name;
  std::vector<int32_t> unlocked, waiting;
  int32_t current;
  std::vector<bool> lock, get, choose;
  std::vector<int> offered;
};

class SkinMarkers : public SkinsFixture, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(SkinMarkers, FollowTheRecord) {
  const MarkerCase& c = GetParam();
  Record().IDPenSkinHasUnlock() = c.unlocked;
  Record().IDPenSkinWaitUnlock() = c.waiting;
  Record().IDCurrentPenSkin() = c.current;
  Begin();
  EXPECT_EQ(Showing(&ButtonPenSkin::Lock), c.lock);
  EXPECT_EQ(Showing(&ButtonPenSkin::Get), c.get);
  EXPECT_EQ(Showing(&ButtonPenSkin::IsChoose), c.choose);
  EXPECT_EQ(Offered(), c.offered);
  game->LoadDataSkin();
  EXPECT_EQ(Offered(), c.offered) << "a second refresh removes nothing more";
}

INSTANTIATE_TEST_SUITE_P(
    Record, SkinMarkers,
    ::testing::Values(
        MarkerCase{"FirstStart", {0}, {}, 0, {false, true, true, true}, {false, false, false, false},
                   {true, false, false, false}, {1, 2, 3}},
        MarkerCase{"GiftTakenOneWaiting", {0, 1}, {3}, 1, {false, false, true, false}, {false, false, false, true},
                   {false, true, false, false}, {2}},
        // A record without the unlocked key loads an empty list: even waiting skins stay locked.
        MarkerCase{"NoUnlockedKey", {}, {2}, 0, {true, true, true, true}, {false, false, false, false},
                   {true, false, false, false}, {0, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skins_test
