/*
 * Checks the random helpers: weighted buckets, ranges with exclusions, picks from a list, and
 * draws without repeats. Exact results are tested with given draws, while the rest uses a fixed
 * seed and many draws, so a run can be repeated. Empty input has to give a fallback value instead
 * of failing.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "audio/RandomMaster.h"
#include "audio/RandomNoRepeat.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using VXO::Common::RandomMaster;
using VXO::Common::RandomNoRepeat;

TEST(RandomMaster, RateBucketsLayPercentagesEndToEnd) {
  // Bucket 0 covers 0 up to 30 and bucket 1 covers 30 up to 60. The remaining 40 percent yields
  // index 2, one past the last rate.
  const std::vector<float> rates{30, 30};
  const std::pair<float, int> cases[] = {{0, 0}, {29.99f, 0}, {30, 1}, {45, 1}, {59.99f, 1}, {60, 2}, {99.9f, 2}, {100, 2}};
  for (auto [v, bucket] : cases) EXPECT_EQ(RandomMaster::RateIndex(rates, v), bucket) << "draw " << v;
  EXPECT_EQ(RandomMaster::RateIndex({}, 10), 0);
  // Bucket 0 has no width, so even a draw of 0 passes on to bucket 1.
  EXPECT_EQ(RandomMaster::RateIndex({0, 50}, 0), 1);  // an empty bucket is never chosen
}

TEST(RandomMaster, DrawsFollowTheRates) {
  engine::Random::Seed(3);
  int counts[3] = {};
  int chances = 0;
  for (int i = 0; i < 20000; ++i) {
    ++counts[RandomMaster::RandomRate(std::vector<float>{30, 30})];
    // The single-rate form answers yes or no, so the sum counts the hits: about a quarter of the
    // draws.
    chances += RandomMaster::RandomRate(25.0f);
  }
  EXPECT_NEAR(counts[0] / 20000.0, 0.3, 0.02);
  EXPECT_NEAR(counts[1] / 20000.0, 0.3, 0.02);
  EXPECT_NEAR(counts[2] / 20000.0, 0.4, 0.02);
  EXPECT_NEAR(chances / 20000.0, 0.25, 0.02);
}

TEST(RandomMaster, RangeExceptNeverGivesAnExcludedValueAndCannotHang) {
  engine::Random::Seed(5);
  std::set<int> seen;
  // The upper bound is exclusive. The doubled 3 and the 9 outside the range must do no harm, which
  // leaves 0, 2 and 4.
  for (int i = 0; i < 500; ++i) seen.insert(RandomMaster::RandomRangeExcept(0, 5, {1, 3, 3, 9}));
  EXPECT_EQ(seen, (std::set<int>{0, 2, 4}));
  engine::Log::Clear();
  // With nothing left to choose, the lower bound is returned and the error is logged.
  EXPECT_EQ(RandomMaster::RandomRangeExcept(2, 4, {2, 3}), 2);
  EXPECT_EQ(RandomMaster::RandomRangeExcept(4, 4, {}), 4);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "every value from 2 to 3 is excluded"));
}

TEST(RandomMaster, RandomInListChoosesEveryElementAndNoneFromAnEmptyList) {
  engine::Random::Seed(7);
  const std::vector<int> items{4, 5, 6};
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(RandomMaster::RandomInList(items));
  EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
  // An empty list gives the type's empty value, here a null pointer.
  EXPECT_EQ(RandomMaster::RandomInList(std::vector<const char*>{}), nullptr);
}

TEST(RandomNoRepeat, EachCycleHandsOutEveryItemOnceThenStartsAgain) {
  engine::Random::Seed(11);
  RandomNoRepeat<int> r({1, 2, 2, 3});  // a repeated item is handed out as often as it is listed
  for (int cycle = 0; cycle < 3; ++cycle) {
    // A multiset keeps both 2s, where a set would hide one.
    std::multiset<int> got;
    for (int i = 0; i < 4; ++i) got.insert(r.Random());
    EXPECT_EQ(got, (std::multiset<int>{1, 2, 2, 3})) << "cycle " << cycle;
    // The working list is empty after the fourth draw, so refilling waits for the next one.
    EXPECT_TRUE(r.ListTemp().empty());
  }
  RandomNoRepeat<int> none(std::vector<int>{});
  engine::Log::Clear();
  EXPECT_EQ(none.Random(), 0);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "RandomNoRepeat: no items"));
}
