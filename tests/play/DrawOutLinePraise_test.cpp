// The optional connector line of a template: it follows the pen after a finished path, and a
// release close to its first point bursts into the particle effect and a word of praise. Also the
// start marker and the pen's heading.
#include "TracingFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/assets/AssetReference.h"
#include "engine/core/Paths.h"
#include "engine/render/LineRenderer.h"

namespace drawoutline_test {
namespace {

namespace fs = std::filesystem;

class TracingPraise : public TracingFixture {
 protected:
  void SetUp() override {
    TracingFixture::SetUp();
    assets_ = fs::temp_directory_path() / ("tracetint-praise-" + std::to_string(::getpid()));
    fs::create_directories(assets_ / "Resources/Effects");
    for (const char* name : {"Burst", "Great"})
      std::ofstream(assets_ / "Resources/Effects" / (std::string(name) + ".prefab.json"))
          << R"({"objects": [{"id": 1, "name": ")" << name << R"(", "active": true}]})";
    engine::Paths::SetAssetsRoot(assets_.string());
    gm->EffectParticle = engine::AssetReference("Effects/Burst");
    gm->EffectText = {engine::AssetReference("Effects/Great")};
    penParent = h->world().CreateObject("Pens");
    pen->SetParent(penParent->transform());
  }
  void TearDown() override {
    TracingFixture::TearDown();
    fs::remove_all(assets_);
  }

  // Traces the single path (0,0)-(7,0) and holds until the fling has settled at (6, 0).
  engine::LineRenderer* TraceWithLine(Vec3 firstPoint) {
    MakeLevel({{0, 7, 70}});
    auto* line = h->world().CreateObject("OutLine", levelObj->transform())->AddComponent<engine::LineRenderer>();
    line->SetPositions({firstPoint, firstPoint});
    draw->outDrawLine = line;
    PressAt({0, 2, 0});
    EXPECT_TRUE(h->StepUntil([&] { return nextSteps() == 1; }));
    h->StepSeconds(0.8f);
    return line;
  }
  engine::Object* ChildNamed(engine::Object* parent, const std::string& name) {
    for (engine::Transform* c : parent->transform()->children())
      if (c->gameObject()->name() == name) return c->gameObject();
    return nullptr;
  }

  // The effects load on a worker thread: frames are stepped until they land or real time is up.
  bool StepRealUntil(const std::function<bool()>& done, float seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      h->Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  engine::Object* penParent = nullptr;
  fs::path assets_;
};

TEST_F(TracingPraise, LineFollowsThePenAndAReleaseNearItsStartBurstsIntoPraise) {
  engine::LineRenderer* line = TraceWithLine({6.3f, 0.2f, 0});
  ExpectNear(line->GetPosition(1), {6, 0, 0});
  EXPECT_FLOAT_EQ(line->GetPosition(1).z, -10);
  Release();
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_FALSE(draw->outDrawLine);
  ASSERT_TRUE(StepRealUntil([&] { return ChildNamed(draw->gameObject(), "Burst") && ChildNamed(penParent, "Great"); }, 2));
  engine::Object* burst = ChildNamed(draw->gameObject(), "Burst");
  ExpectNear(burst->transform()->position(), {6, 0, 0});
  EXPECT_EQ(burst->transform()->rotation(), engine::Quat::Identity());
  ExpectNear(ChildNamed(penParent, "Great")->transform()->position(), {6, 0, 0});
}

TEST_F(TracingPraise, ReleaseFarFromTheLineKeepsItAndSpawnsNothing) {
  engine::LineRenderer* line = TraceWithLine({0, 5, 0});
  Release();
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_FALSE(draw->outDrawLine) << "the line is let go in either case";
  EXPECT_FALSE(StepRealUntil([&] { return ChildNamed(draw->gameObject(), "Burst") || ChildNamed(penParent, "Great"); }, 0.3f));
  EXPECT_EQ(ChildNamed(draw->gameObject(), "Burst"), nullptr);
  EXPECT_EQ(ChildNamed(penParent, "Great"), nullptr);
}

TEST_F(TracingPraise, StartMarkerAppearsOnThePathStartAndSwells) {
  MakeLevel({{2, 7, 70}});
  gm->StartDrawLine->gameObject()->SetActive(false);
  draw->ShowStartPoint();
  EXPECT_TRUE(gm->StartDrawLine->gameObject()->activeSelf());
  ExpectNear(gm->StartDrawLine->position(), {2, 0, 0});
  auto* img = gm->StartDrawLine->gameObject()->GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(img->color.a, 0);
  float largest = 0;
  for (int i = 0; i < 24; ++i) {
    h->Step();
    largest = std::max(largest, gm->StartDrawLine->localScale().x);
  }
  EXPECT_NEAR(img->color.a, 1, 1e-4f);
  EXPECT_NEAR(largest, 1.2f, 1e-3f);
  h->StepSeconds(0.3f);
  EXPECT_NEAR(gm->StartDrawLine->localScale().x, 1.0f, 1e-4f);
}

TEST_F(TracingPraise, PenLeansSlowlyTowardsTheHeadingOfThePath) {
  // Along y = 0 to the right the heading is 0 degrees: the pen leans towards -90.
  MakeLevel({{1, 8, 70}});
  pen->SetEulerAngles({0, 0, -60});
  PressAt({0, 2, 0});
  ASSERT_TRUE(h->StepUntil([&] { return nextSteps() == 1; }));
  // Six pieces (0 to 4, then the finish), each 1 % of the way: -60 -> about -61.7.
  const float z = engine::DeltaAngle(0, pen->eulerAngles().z);
  EXPECT_LT(z, -61.0f);
  EXPECT_GT(z, -62.5f);
}

}  // namespace
}  // namespace drawoutline_test
