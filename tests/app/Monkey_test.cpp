// The careless player on the real game scene: it reaches the buttons, repeats itself for a seed,
// and leaves a record from which the game starts again and a level is played to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/Monkey.h"
#include "data/DataStatusGame.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"
#include "../support/GameProcess.h"

namespace {

// The real game scene with the careless player at the pointer. Each launch starts from what a new
// process would have: the save folder (kept between launches of one test), and nothing else.
class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(TRACETINT_BINARY_DIR "/assets/Resources/Data Level.asset.json"))
        << "content is not baked in " << TRACETINT_BINARY_DIR;
  }
  void TearDown() override {
    monkey.reset();
    h.reset();
  }
  void Launch(uint64_t seed) {
    monkey.reset();
    h.reset();
    test_support::GlobalsGuard::ForgetProcess();
    engine::AudioDevice::UseNull();
    engine::Log::Clear();
    h = std::make_unique<engine::testing::Harness>();
    ASSERT_TRUE(h->LoadScene("SampleScene"));
    monkey = std::make_unique<tracetint::Monkey>(h->world(), seed);
  }
  // Closing the game: the record is stored on the way out.
  void Quit() { h->world().NotifyQuit(); }
  GameManager* gm() const { return GameManager::Ins.get(); }

  game_test::GameFolders folders_{"soak"};
  std::unique_ptr<engine::testing::Harness> h;
  std::unique_ptr<tracetint::Monkey> monkey;
};

std::vector<std::string> ErrorLines() {
  std::vector<std::string> out;
  for (const engine::LogLine& l : engine::Log::Lines())
    if (l.level == engine::LogLevel::Error) out.push_back(l.text);
  return out;
}

// A few thousand frames in the suite; TRACETINT_SOAK_FRAMES (and TRACETINT_SOAK_SEED) make it the
// long soak run by hand on the sanitizer build.
long long SoakFrames() {
  const char* v = std::getenv("TRACETINT_SOAK_FRAMES");
  return v && std::atoll(v) > 0 ? std::atoll(v) : 4000;
}
uint64_t SoakSeed() {
  const char* v = std::getenv("TRACETINT_SOAK_SEED");
  return v ? std::strtoull(v, nullptr, 10) : 11;
}

TEST_F(Soak, AfterThousandsOfCarelessFramesTheGameStartsAgainAndALevelIsFinished) {
  Launch(SoakSeed());
  ASSERT_FALSE(HasFatalFailure());
  const long long frames = SoakFrames();
  for (long long f = 0; f < frames; f += 1000) {
    h->Step(int(std::min(1000LL, frames - f)));
    if (frames > 10000 && (f / 1000) % 10 == 9) std::printf("%s\n", monkey->Summary().c_str());
  }
  const auto& c = monkey->counts();
  std::printf("%s\n", monkey->Summary().c_str());
  if (frames > 10000)
    for (const auto& [name, n] : monkey->buttonsPressed()) std::printf("  %s: %d presses\n", name.c_str(), n);
  EXPECT_EQ(c.frames, frames);
  EXPECT_GT(c.presses, 60);
  EXPECT_GT(c.sameFrameTaps, 5);
  EXPECT_GT(c.offScreen, 0);
  // Buttons come and go with the panels; it should have met many of them.
  EXPECT_GE(monkey->buttonsPressed().size(), 6u);
  EXPECT_LE(c.presses - c.releases, 1) << "at most the last press is held";
  EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
  ASSERT_NE(gm(), nullptr);

  // Closed in order and started again on what it stored, the game plays: the automatic player
  // finishes a level.
  monkey.reset();
  Quit();
  Launch(SoakSeed());
  ASSERT_FALSE(HasFatalFailure());
  monkey.reset();
  tracetint::AutoPlayer player(h->world(), tracetint::AutoPlayOptions{1, SoakSeed()});
  h->StepUntil([&] { return !player.playing(); }, 900);
  std::printf("%s\n", player.Summary().c_str());
  EXPECT_EQ(player.state(), tracetint::AutoPlayer::State::Finished) << player.doing() << " / " << player.stuckAt();
  EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

TEST_F(Soak, TheSameSeedPressesTheSameWayAndAnotherSeedDoesNot) {
  auto run = [this](uint64_t seed) {
    // Each run from a new player's start: what an earlier run stored would make it another game.
    monkey.reset();
    h.reset();
    std::filesystem::remove_all(folders_.storage());
    std::filesystem::create_directories(folders_.storage());
    Launch(seed);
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
