// The careless player on the real game scene: it reaches the buttons, repeats itself for a seed,
// and leaves a record from which the game starts again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../e2e/AutoPlayFixture.h"
#include "app/Monkey.h"

namespace {

using Soak = autoplay_test::AutoPlay;

// Only the careless player at the pointer: the fixture's automatic player steps aside.
std::unique_ptr<tracetint::Monkey> MonkeyInstead(std::unique_ptr<tracetint::AutoPlayer>& player,
                                                 engine::testing::Harness& h, uint64_t seed) {
  player.reset();
  return std::make_unique<tracetint::Monkey>(h.world(), seed);
}

std::vector<std::string> ErrorLines() {
  std::vector<std::string> out;
  for (const engine::LogLine& l : engine::Log::Lines())
    if (l.level == engine::LogLevel::Error) out.push_back(l.text);
  return out;
}

TEST_F(Soak, AfterThousandsOfCarelessFramesTheGameStartsAgainFromWhatItStored) {
  Launch();
  ASSERT_FALSE(HasFatalFailure());
  auto monkey = MonkeyInstead(player, *h, 11);
  h->Step(4000);
  const auto& c = monkey->counts();
  std::printf("%s\n", monkey->Summary().c_str());
  EXPECT_EQ(c.frames, 4000);
  EXPECT_GT(c.presses, 60);
  EXPECT_GT(c.sameFrameTaps, 5);
  EXPECT_GT(c.offScreen, 0);
  // Buttons come and go with the panels; it should have met many of them.
  EXPECT_GE(monkey->buttonsPressed().size(), 6u);
  EXPECT_LE(c.presses - c.releases, 1) << "at most the last press is held";
  EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
  ASSERT_NE(gm(), nullptr);

  // Closed in order, it stores a record the game starts again from.
  monkey.reset();
  Quit();
  Launch();
  ASSERT_FALSE(HasFatalFailure());
  player.reset();
  h->Step(600);
  ASSERT_NE(gm(), nullptr);
  EXPECT_TRUE(gm()->IsGameStart);
  EXPECT_NE(level(), nullptr) << "a level is on screen";
  EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

TEST_F(Soak, TheSameSeedPressesTheSameWayAndAnotherSeedDoesNot) {
  auto run = [this](uint64_t seed) {
    Launch();
    auto monkey = MonkeyInstead(player, *h, seed);
    h->Step(1500);
    std::string s = monkey->Summary();
    for (const auto& [name, n] : monkey->buttonsPressed()) s += " " + name + "=" + std::to_string(n);
    return s;
  };
  const std::string first = run(5);
  EXPECT_EQ(run(5), first);
  EXPECT_NE(run(6), first);
}

}  // namespace
