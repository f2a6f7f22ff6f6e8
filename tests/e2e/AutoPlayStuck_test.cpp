// The automatic player gives up on a game that makes no progress: after 60 s of game time with
// nothing moving on, the run ends stuck and says what it was waiting for.
#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "engine/testing/Harness.h"

namespace {

TEST(AutoPlayStuck, NoProgressForSixtySecondsOfGameTimeEndsTheRunSayingWhere) {
  engine::testing::Harness h;  // a world without a game: nothing will ever start
  tracetint::AutoPlayer player(h.world(), {.levels = 1, .seed = 1});
  h.StepSeconds(59);
  ASSERT_TRUE(player.playing());
  h.StepSeconds(2);
  ASSERT_EQ(player.state(), tracetint::AutoPlayer::State::Stuck);
  EXPECT_NE(player.stuckAt().find("waiting for the game controller"), std::string::npos) << player.stuckAt();
  const std::string summary = player.Summary();
  EXPECT_NE(summary.find("0 of 1 levels finished"), std::string::npos) << summary;
  EXPECT_NE(summary.find("stuck"), std::string::npos) << summary;
  EXPECT_EQ(summary.find('\n'), std::string::npos) << "one line";
}

}  // namespace
