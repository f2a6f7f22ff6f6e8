// The real game drawn in software while the automatic player plays: keeping still frames instead
// of drawing them shows exactly what drawing every frame shows, and a press shows on screen in
// the frame that handles it.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "AutoPlayFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "play/PenOutline.h"

namespace autoplay_test {
namespace {

// A quarter of the reference size each way keeps a drawn play-through quick.
constexpr int kWidth = 270, kHeight = 480;

// Each run starts from forgotten saves and draws through the world's render system at the small
// size, so two runs with one seed can be compared picture by picture.
class DrawnPlay : public AutoPlay {
 protected:
  void SetUp() override {
    AutoPlay::SetUp();
    engine::Screen::SetSize(kWidth, kHeight);
  }
  void TearDown() override {
    AutoPlay::TearDown();
    // The screen size is static state that outlives the fixture, so later tests would otherwise
    // run at 270 by 480.
    engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);
  }
  // The returned reference belongs to the current harness's world and must not be used after
  // another launch.
  engine::RenderSystem& LaunchDrawn(tracetint::AutoPlayOptions options, bool skipStillFrames) {
    ForgetSaves();
    Launch(options);
    auto& render = h->world().GetSystem<engine::RenderSystem>();
    render.skipStillFrames = skipStillFrames;
    return render;
  }
  // Every frame's picture, as a hash, until the player has finished its level and the game has
  // rested a while after it.
  std::vector<size_t> PlayedFrames(uint64_t seed, bool skipStillFrames, long long& drawn) {
    // The braces set levels to 1 and the seed; album and bonus chances keep their defaults, so
    // detours may be part of the compared run.
    engine::RenderSystem& render = LaunchDrawn({1, seed}, skipStillFrames);
    std::vector<size_t> frames;
    auto shoot = [&] {
      engine::PixelImage img = render.Capture();
      // Hashes are compared only within one process, which is all std::hash promises, and they
      // spare keeping thousands of full pictures.
      frames.push_back(std::hash<std::string_view>{}(
          std::string_view(reinterpret_cast<const char*>(img.rgba.data()), img.rgba.size())));
    };
    // At most 7200 steps, so a player that never finishes still ends the loop and fails the state
    // check below.
    for (int i = 0; i < 60 * 120 && player->playing(); ++i) {
      h->Step();
      shoot();
    }
    // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
    // form.
    EXPECT_EQ(player->state(), tracetint::AutoPlayer::State::Finished) << player->Summary();
    for (int i = 0; i < 180; ++i) {
      h->Step();
      shoot();
    }
    drawn = render.framesDrawn();
    return frames;
  }
  // Counts differing pixels in a square around a point, clipped to the picture: radius 12 gives at
  // most 24 by 24, and a point far outside gives 0. Both pictures must have the same size, since
  // one index serves both.
  static long long DifferentPixels(const engine::PixelImage& a, const engine::PixelImage& b, engine::Vec2 at,
                                   int radius) {
    long long n = 0;
    for (int y = std::max(0, int(at.y) - radius); y < std::min(a.height, int(at.y) + radius); ++y)
      for (int x = std::max(0, int(at.x) - radius); x < std::min(a.width, int(at.x) + radius); ++x) {
        // Pointer y runs up while rows are stored from the top: in a 270 by 480 picture, point
        // (10, 0) is in row 479, at byte (479 * 270 + 10) * 4 = 517360.
        size_t i = (size_t(a.height - 1 - y) * size_t(a.width) + size_t(x)) * 4;
        n += std::memcmp(&a.rgba[i], &b.rgba[i], 4) != 0;
      }
    return n;
  }
};

TEST_F(DrawnPlay, KeepingStillFramesShowsWhatDrawingEveryFrameShows) {
  for (uint64_t seed : {1u, 4u}) {
    SCOPED_TRACE(seed);
    long long drawnKept = 0, drawnAll = 0;
    const std::vector<size_t> kept = PlayedFrames(seed, true, drawnKept);
    const std::vector<size_t> all = PlayedFrames(seed, false, drawnAll);
    // Must stop here on a mismatch, because the loop below indexes both lists by the first one's
    // length.
    ASSERT_EQ(kept.size(), all.size()) << "the two runs went different ways";
    for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i], all[i]) << "frame " << i + 1 << " differs";
    EXPECT_EQ(drawnAll, (long long)all.size());
    EXPECT_LT(drawnKept, drawnAll) << "no frame was kept: the comparison shows nothing";
    std::printf("seed %llu: %lld of %zu frames drawn\n", (unsigned long long)seed, drawnKept, kept.size());
  }
}

TEST_F(DrawnPlay, APressShowsInTheFrameThatHandlesIt) {
  tracetint::AutoPlayOptions straight{1, 3};
  straight.albumChance = straight.bonusChance = 0;
  engine::RenderSystem& render = LaunchDrawn(straight, true);
  engine::Camera* camera = nullptr;
  // Reads the camera when called, so it may be used only after the null check in the loop.
  auto toScreen = [&](engine::Vec3 world) { return camera->WorldToScreenPoint(world).xy(); };
  bool sawTrace = false, sawFill = false;
  engine::PixelImage before = render.Capture();
  for (int i = 0; i < 60 * 120 && player->playing() && !(sawTrace && sawFill); ++i) {
    const int presses = player->counts().presses;
    h->Step();
    camera = engine::Camera::main();
    GameManager* gm = GameManager::Ins.get();
    if (!camera || !gm || player->counts().presses == presses) {
      before = render.Capture();
      continue;
    }
    // The player pressed after this frame: the next frame handles the press.
    before = render.Capture();
    PenOutline* outlinePen = gm->PenDrawOutline.get();
    engine::Object* pen = outlinePen ? outlinePen->gameObject() : nullptr;
    // What the player is doing is read before the next step, which may already change it.
    const bool tracing = player->doing().starts_with("tracing") && gm->IsDrawOutline() && pen && !sawTrace;
    const bool filling = player->doing().starts_with("rubbing") && gm->CanFillColor && !sawFill;
    const engine::Vec3 penBefore = pen ? pen->transform()->position() : engine::Vec3{};
    h->Step();
    const engine::PixelImage after = render.Capture();
    // The button must still be down after the step; otherwise this press is passed over and a
    // later one is checked.
    if (tracing && engine::Input::GetMouseButton(0)) {
      sawTrace = true;
      const engine::Vec3 penAfter = pen->transform()->position();
      EXPECT_NE(penAfter, penBefore) << "the pen waited a frame for the press";
      // Looks around the pen's new position, so a change elsewhere on screen cannot satisfy the
      // check.
      EXPECT_GT(DifferentPixels(before, after, toScreen(penAfter), 12), 0) << "the pen moved, the picture did not";
    }
    if (filling && engine::Input::GetMouseButton(0)) {
      sawFill = true;
      const engine::Vec2 at = engine::Input::mousePosition().xy();
      EXPECT_GT(DifferentPixels(before, after, at, 6), 0) << "the press uncovered nothing in its own frame";
    }
    before = after;
  }
  // The picture checks run only inside the branches above, so without these two a run that never
  // reached them would pass.
  EXPECT_TRUE(sawTrace) << "no press moved the tracing pen in the frame that handled it";
  EXPECT_TRUE(sawFill) << "no press uncovered the picture in the frame that handled it";
}

}  // namespace
}  // namespace autoplay_test
