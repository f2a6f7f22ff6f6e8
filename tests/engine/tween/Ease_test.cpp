/*
 * Samples easing curves through EaseValue and compares them with known values and shapes. Two
 * tables drive the broad checks: kAll for the values at and near the ends, kMonotone for the
 * curves that must also rise without turning back. The back, elastic and flash curves overshoot or
 * turn back, so they are left out of kMonotone and have tests of their own.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {

// A curve missing from this table is not checked at its ends. One that overshoots or turns back
// belongs here but not in kMonotone.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc, Ease::InBack,    Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,   Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce, Ease::Flash};

// Curves that never leave 0..1 and never turn back.
constexpr Ease kMonotone[] = {Ease::Linear,     Ease::InSine,    Ease::OutSine,   Ease::InOutSine, Ease::InQuad,
                              Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic,
                              Ease::InQuart,    Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,  Ease::OutQuint,
                              Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,   Ease::InOutExpo, Ease::InCirc,
                              Ease::OutCirc,    Ease::InOutCirc};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : kAll) {
    SCOPED_TRACE(engine::EaseName(e));
    EXPECT_EQ(EaseValue(e, 0), 0.0f);
    EXPECT_EQ(EaseValue(e, 1), 1.0f);
    // Just inside the ends the curves stay close to them (no jump at the boundary).
    EXPECT_NEAR(EaseValue(e, 1e-4f), 0.0f, 0.02f);
    // The tolerance has to allow for the circular curves, which are steepest at one end: InCirc at
    // 1 - 1e-4 is about 1 - sqrt(2e-4) = 0.986, already 0.014 short of 1.
    EXPECT_NEAR(EaseValue(e, 1 - 1e-4f), 1.0f, 0.02f);
  }
}

TEST(Ease, SmoothCurvesRiseSteadilyInsideZeroToOne) {
  for (Ease e : kMonotone) {
    SCOPED_TRACE(engine::EaseName(e));
    float prev = 0;
    for (int i = 1; i <= 100; ++i) {
      float v = EaseValue(e, float(i) / 100);
      // The slack admits float rounding where a curve is nearly flat and neighbouring samples
      // almost agree.
      EXPECT_GE(v, prev - 1e-6f);
      EXPECT_LE(v, 1.0f + 1e-6f);
      prev = v;
    }
  }
}

TEST(Ease, ReferenceValues) {
  struct Case { Ease e; float t; float want; };
  // These can be worked by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InExpo at 0.5 is 2 to
  // the power -5 = 0.03125.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},     {Ease::OutQuad, 0.5f, 0.75f},   {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutQuart, 0.5f, 0.9375f}, {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EaseName(c.e));
    EXPECT_NEAR(EaseValue(c.e, c.t), c.want, 1e-5f);
  }
}

TEST(Ease, BackAndElasticOvershoot) {
  // Starting at 0, inBackLow moves only if the curve really dips below its start.
  float outBackPeak = 0, inBackLow = 0, outElasticPeak = 0;
  for (int i = 1; i < 100; ++i) {
    float t = float(i) / 100;
    outBackPeak = std::max(outBackPeak, EaseValue(Ease::OutBack, t));
    inBackLow = std::min(inBackLow, EaseValue(Ease::InBack, t));
    outElasticPeak = std::max(outElasticPeak, EaseValue(Ease::OutElastic, t));
  }
  EXPECT_GT(EaseValue(Ease::OutBack, 0.6f), 1.0f);
  EXPECT_NEAR(outBackPeak, 1.1f, 0.01f);  // the classic 10% swing of overshoot 1.70158
  // InBack is OutBack turned about its middle, so it dips as far below 0 as OutBack swings above
  // 1.
  EXPECT_NEAR(inBackLow, -0.1f, 0.01f);
  EXPECT_GT(outElasticPeak, 1.0f);
  engine::EaseParams bigger;
  bigger.overshoot = 3;
  EXPECT_GT(EaseValue(Ease::OutBack, 0.6f, bigger), EaseValue(Ease::OutBack, 0.6f));
}

TEST(Ease, FlashBlinksBetweenTheEndsAndStopsOnTheEnd) {
  // Two flashes: up in the first third, down in the second, up again in the last.
  EXPECT_NEAR(EaseValue(Ease::Flash, 1.0f / 6), 0.5f, 1e-5f);
  EXPECT_NEAR(EaseValue(Ease::Flash, 1.0f / 3), 1.0f, 1e-5f);
  // 0.5 is 1.5 legs of a third each, so the curve is halfway down the second leg.
  EXPECT_NEAR(EaseValue(Ease::Flash, 0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(EaseValue(Ease::Flash, 2.0f / 3), 0.0f, 1e-5f);
  EXPECT_NEAR(EaseValue(Ease::Flash, 5.0f / 6), 0.5f, 1e-5f);
  engine::EaseParams once;
  // One flash leaves a single rising leg, so the value is t itself.
  once.flashes = 1;
  EXPECT_NEAR(EaseValue(Ease::Flash, 0.3f, once), 0.3f, 1e-6f);
}

}  // namespace
