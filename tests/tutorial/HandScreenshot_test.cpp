// The real hand drawn headless mid-tap, written to <build>/tutorial_hand_click.png for a look.
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "engine/render/RenderSystem.h"
#include "../support/TestOutput.h"

using VXO::Tutorial::Gesture;

namespace {

// Centre x of the hand's skin-coloured pixels (#ffe3c9), or -1 when there are none.
float SkinCentreX(const engine::PixelImage& img, int* count) {
  double sum = 0;
  *count = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
      if (std::abs(p[0] - 0xff) < 8 && std::abs(p[1] - 0xe3) < 8 && std::abs(p[2] - 0xc9) < 8) {
        sum += x;
        ++*count;
      }
    }
  return *count ? float(sum / *count) : -1;
}

TEST_F(TutorialFixture, HandMidTapIsDrawnPressedOnItsPointAndMirrorsLeft) {
  auto& render = h.world().GetSystem<engine::RenderSystem>();
  render.clearColor = engine::Color::White();
  float centre[2];
  for (int i = 0; i < 2; ++i) {
    const bool isRight = i == 0;
    tut->StartPointer(engine::Vec3{0, 0, 0}, Gesture::Click, isRight);
    ASSERT_GT(SecondsUntilShown(), 0);
    // Into the press of the tap (0.3 to 0.45 s of the 0.8 s clip).
    h.StepSeconds(0.38f);
    auto* hand = tut->pointerAnim->Skeleton()->FindBone("hand");
    EXPECT_NEAR(hand->pose.position.x, 0, 1e-3f) << "pressed onto the point";
    engine::PixelImage img = render.Capture();
    ASSERT_EQ(img.width, 540);
    if (isRight) {
      ASSERT_TRUE(render.SaveScreenshot(test_support::OutputPath("tutorial_hand_click.png").string()));
    }
    int skin = 0;
    centre[i] = SkinCentreX(img, &skin);
    EXPECT_GT(skin, 2000) << "the palm and finger are drawn";
    Touch();
  }
  // The fingertip is at the screen's centre (x 270); the palm lies to its right, mirrored to its left.
  EXPECT_GT(centre[0], 290);
  EXPECT_LT(centre[1], 250);
}

}  // namespace
