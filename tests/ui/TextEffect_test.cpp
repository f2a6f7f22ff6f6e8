/*
 * Steps a word through its effect in simulated time: it rises, comes back to its starting height
 * up to one unit to either side, and ends tilted. Each run has its own harness, so no word is left
 * over from the last. A second test ends the effect early.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "ui/TextEffect.h"

namespace {

using VXO::UIExtend::TextEffect;

// The z tilt in degrees, in -180..180.
float Tilt(const engine::Transform* t) {
  float z = t->eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

TEST(TextEffect, HopsOneUnitLeftNotAtAllOrRightAndTiltsAwayFromTheHop) {
  std::set<int> hops;
  for (uint64_t seed = 1; seed <= 40 && hops.size() < 3; ++seed) {
    engine::testing::Harness h;
    // Seeded before the effect is added, so its random choice follows from the seed; the loop ends
    // once all three landings were seen.
    engine::Random::Seed(seed);
    engine::Object* word = h.world().CreateObject("Word");
    word->transform()->SetPosition({2, 3, 0});
    word->AddComponent<TextEffect>();
    h.StepSeconds(1.5f);
    EXPECT_GT(word->transform()->position().y, 3.5f) << "mid-arc";
    h.StepSeconds(1.6f);
    const engine::Vec3 p = word->transform()->position();
    const float dx = p.x - 2;
    const int hop = int(std::lround(dx));
    EXPECT_NEAR(dx, float(hop), 1e-3f);
    EXPECT_TRUE(hop >= -1 && hop <= 1) << hop;
    EXPECT_NEAR(p.y, 3, 1e-3f);
    // Landing in place shares the -30 of a hop to the right.
    EXPECT_NEAR(Tilt(word->transform()), hop < 0 ? 30.0f : -30.0f, 0.01f) << "hop " << hop;
    hops.insert(hop);
  }
  EXPECT_EQ(hops, (std::set<int>{-1, 0, 1}));
}

TEST(TextEffect, DestroyStopsTheWordWhereItIsAndRemovesIt) {
  engine::testing::Harness h;
  engine::Object* word = h.world().CreateObject("Word");
  auto* effect = word->AddComponent<TextEffect>();
  h.StepSeconds(0.5f);
  // The reference turns empty once the object is destroyed.
  const engine::Ref<engine::Object> ref = word;
  const engine::Vec3 at = word->transform()->position();
  effect->Destroy();
  EXPECT_EQ(word->transform()->position(), at) << "not completed";
  h.Step();
  EXPECT_FALSE(ref) << "gone at the end of the frame";
}

}  // namespace
