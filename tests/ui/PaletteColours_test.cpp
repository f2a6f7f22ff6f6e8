// The colours a fill step offers, over many draws: one button the true colour, the others pool
// colours that do not repeat each other, and a pool too small for that repeats instead of
// drawing forever. In the first level the hand points at the true colour.
#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteCache.h"
#include "PaletteFixture.h"
#include "tutorial/TutorialManager.h"

namespace palette_test {
namespace {

using Palette = PaletteFixture;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

std::vector<Color> Offered(const std::vector<ButtonChooseColor*>& buttons) {
  std::vector<Color> out;
  for (auto* b : buttons) out.push_back(b->color);
  return out;
}
size_t CountOf(const std::vector<Color>& v, Color c) { return size_t(std::count(v.begin(), v.end(), c)); }

TEST_F(Palette, TwoPoolButtonsNeverRepeatEachOther) {
  StartLevel(3);
  level->LevelContent.RandomColors = {kRed, kGreen, kBlue};
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    engine::Random::Seed(seed);
    level->LevelContent.TrueColor = {{0.5f, 0.5f, 0.5f, 1}, kBlue};
    level->TrueColor.clear();
    gm->SetButtonColor();
    std::vector<Color> offered = Offered(buttons);
    ASSERT_EQ(CountOf(offered, {0.5f, 0.5f, 0.5f, 1}), 1u) << "seed " << seed;
    std::vector<Color> pool;
    for (Color c : offered)
      if (!(c == Color{0.5f, 0.5f, 0.5f, 1})) pool.push_back(c);
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_FALSE(pool[0] == pool[1]) << "seed " << seed;
    EXPECT_TRUE(palette->checkDuplicateColor.empty() && palette->checkDuplicateSetButtonColor.empty());
  }
}

// A pool of the true colour and one other: the other is offered once, the true colour twice.
TEST_F(Palette, PoolHoldingTheTrueColourOffersItTwice) {
  StartLevel(2);
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    engine::Random::Seed(seed);
    level->LevelContent.TrueColor = {kRed, kBlue};
    level->LevelContent.RandomColors = {kRed, kGreen};
    gm->SetButtonColor();
    const std::vector<Color> offered = Offered(buttons);
    EXPECT_EQ(CountOf(offered, kRed), 2u) << "seed " << seed;
    EXPECT_EQ(CountOf(offered, kGreen), 1u) << "seed " << seed;
  }
  EXPECT_FALSE(engine::Log::Contains("distinct pool colour")) << "two distinct colours are enough";
}

TEST_F(Palette, LastTrueColourIsOfferedAndStaysInTheContent) {
  StartLevel(1);
  EXPECT_TRUE(level->TrueColor.empty());
  ASSERT_EQ(level->LevelContent.TrueColor.size(), 1u);
  const Color last = level->LevelContent.TrueColor[0];
  EXPECT_EQ(CountOf(Offered(buttons), last), 1u);
  gm->SetButtonColor();
  EXPECT_EQ(level->LevelContent.TrueColor, std::vector<Color>{last});
  EXPECT_TRUE(level->TrueColor.empty());
}

// Too few distinct pool colours for the buttons: the draw would never end. The colours repeat
// and the authoring error is reported once for the level.
TEST_F(Palette, TooSmallPoolRepeatsColoursAndSaysSoOnce) {
  struct Case {
    const char* name;
    std::vector<Color> pool;
    Color other;  // what the non-true buttons show
  };
  const Case cases[] = {
      {"one colour", {kGreen}, kGreen},
      {"one colour twice", {kGreen, kGreen}, kGreen},
      {"empty", {}, kRed},
  };
  StartLevel(3);
  engine::Log::Clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int round = 0; round < 3; ++round) {
      level->LevelContent.TrueColor = {kRed, kBlue};
      level->LevelContent.RandomColors = c.pool;
      gm->SetButtonColor();
      const std::vector<Color> offered = Offered(buttons);
      EXPECT_GE(CountOf(offered, kRed), 1u);
      EXPECT_EQ(CountOf(offered, kRed) + CountOf(offered, c.other) - (c.other == kRed ? CountOf(offered, kRed) : 0),
                buttons.size());
    }
  }
  size_t reports = 0;
  for (const auto& line : engine::Log::Lines())
    reports += line.text.find("distinct pool colour") != std::string::npos && line.level == engine::LogLevel::Error;
  EXPECT_EQ(reports, 1u);
}

class PaletteHand : public PaletteFixture {
 protected:
  void SetUp() override {
    PaletteFixture::SetUp();
    engine::Paths::SetAssetsRoot(TRACETINT_BINARY_DIR "/assets");
    engine::Resources::Clear();  // the fixture's set-up read resources from the folder it had
  }
  VXO::Tutorial::TutorialManager* Hand() const { return VXO::Tutorial::TutorialManager::Existing(); }
  bool HandShown() const { return Hand() && Hand()->pointerTrans && Hand()->pointerTrans->gameObject()->activeInHierarchy(); }
};

TEST_F(PaletteHand, FirstLevelPointsAtTheTrueColourOnceThePanelIsUp) {
  StartLevel(2, 0);
  EXPECT_EQ(Hand(), nullptr) << "nothing points while the panel rises";
  ShowPalette();
  ASSERT_NE(Hand(), nullptr) << "the tutorial resources are not baked in " << TRACETINT_BINARY_DIR;
  ASSERT_TRUE(h->StepUntil([&] { return HandShown(); }, 12));
  const ButtonChooseColor* right = ButtonWith(StepColor());
  ASSERT_NE(right, nullptr);
  EXPECT_LT(Distance(Hand()->pointerTrans->position(), right->transform()->position()), 1e-3f);
}

// With the true colour also drawn from the pool, two buttons match; the hand is started on each
// in turn, so the last matching button keeps it.
TEST_F(PaletteHand, FirstLevelHandEndsOnTheLastMatchingButtonWhenTheTrueColourRepeats) {
  StartLevel(2, 0);
  level->LevelContent.TrueColor = {kRed, kBlue};
  level->LevelContent.RandomColors = {kRed, kGreen};
  level->TrueColor.clear();
  gm->SetButtonColor();
  ShowPalette();
  ASSERT_NE(Hand(), nullptr);
  ASSERT_TRUE(h->StepUntil([&] { return HandShown(); }, 12));
  const ButtonChooseColor* lastRed = nullptr;
  for (auto* b : buttons)
    if (b->image->color == kRed) lastRed = b;
  ASSERT_NE(lastRed, nullptr);
  EXPECT_LT(Distance(Hand()->pointerTrans->position(), lastRed->transform()->position()), 1e-3f);
}

TEST_F(PaletteHand, OtherLevelsShowNoHand) {
  StartLevel(2, 1);
  ShowPalette();
  EXPECT_EQ(Hand(), nullptr);
}

}  // namespace
}  // namespace palette_test
