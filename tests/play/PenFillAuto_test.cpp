// The automatic fill pen on a straight path from (-4, 0) to (4, 0) stored as 100 long (five
// pieces of 1.6 world units), moving the controller's fill pen while the pointer is held.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"
#include "play/CustomPath.h"
#include "play/LevelManager.h"
#include "play/PenControl.h"
#include "play/PenFillAuto.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"
#include "PlayScene.h"
#include "ui/DoneButton.h"

namespace {

using engine::Vec3;
using VXO::ActionLib::CustomPath;

class AutoFillPen : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Clear();
    h = std::make_unique<engine::testing::Harness>();
    auto& w = h->world();
    play_test::AddMainCamera(w);
    gm = play_test::AddIdleController(w);
    gm->IsAutoPenFillColor = true;
    gm->Card = play_test::AddReadyCard(w);
    gm->Scratch = w.CreateObject("Scratch")->AddComponent<ScratchCardManager>();
    auto* doneObj = w.CreateObject("DoneBtn");
    doneObj->SetActive(false);
    gm->DoneBtn = doneObj->AddComponent<DoneButton>();
    pen = w.CreateObject("PenFillColor")->transform();
    pen->SetPosition({0, -6, 0});
    gm->PenFillColor = pen;

    // The level's controller never starts here: its start would clear the switch.
    auto* levelObj = w.CreateObject("Level");
    levelObj->SetActive(false);
    level = levelObj->AddComponent<LevelManager>();
    level->isCompleAction = true;
    gm->_idCurrentLevel = level;
    path = StraightPath(w.CreateObject("AutoPath")->transform(), 100);
    auto* autoObj = w.CreateObject("PenFillAuto");
    autoPen = autoObj->AddComponent<PenFillAuto>();
    autoPen->LevelManagers = level;
    autoPen->path = {path};
    level->Penfillauto = autoPen;
    h->Step();  // Start
  }
  void TearDown() override {
    GameManager::Ins.reset();
    h.reset();
  }

  CustomPath* StraightPath(engine::Transform* obj, float storedLength) {
    auto& w = h->world();
    const float xs[] = {-4, 4};
    for (int i = 0; i < 2; ++i) {
      auto* a = w.CreateObject("Anchor", obj);
      a->transform()->SetLocalPosition({xs[i], 0, 0});
      w.CreateObject("HandleIn", a->transform())->transform()->SetLocalPosition({i == 1 ? -8.0f / 3 : 0, 0, 0});
      w.CreateObject("HandleOut", a->transform())->transform()->SetLocalPosition({i == 0 ? 8.0f / 3 : 0, 0, 0});
    }
    auto* p = obj->gameObject()->AddComponent<CustomPath>();
    p->pathLengths = {storedLength};
    p->totalLength = storedLength;
    return p;
  }

  void Press() {
    h->PressWorld({0, 0, 0});
    h->Step();
  }
  bool DoneShowing() const { return VXO::ObjectOf(gm->DoneBtn)->activeSelf(); }

  std::unique_ptr<engine::testing::Harness> h;
  GameManager* gm = nullptr;
  engine::Transform* pen = nullptr;
  LevelManager* level = nullptr;
  CustomPath* path = nullptr;
  PenFillAuto* autoPen = nullptr;
};

// Stored as 100 long: five pieces of 1.6 world units. Stored as 2000: a hundred pieces, each far
// shorter than a frame's travel, as on a real level; the pen keeps its speed all the same.
class AutoFillPenPieces : public AutoFillPen, public ::testing::WithParamInterface<int> {};

TEST_P(AutoFillPenPieces, HeldPressTravelsThePathAtTwentyUnitsASecondThenShowsTheWholeRegionAndTheDoneButton) {
  const int pieces = GetParam();
  path->totalLength = 20.0f * float(pieces);
  path->pathLengths = {path->totalLength};
  Press();
  EXPECT_EQ(autoPen->totalPoint, pieces);
  // 0.2 s back onto the path (fraction -1/5, just before its start), then 8 units at 20 a second.
  ASSERT_TRUE(h->StepUntil([&] { return gm->Card->InputEnabled; }, 0.3f)) << "the surface follows once on the path";
  EXPECT_NEAR(h->world().time(), 0.2f, 0.02f);
  EXPECT_FALSE(level->isCompleAction);
  const float onPath = h->world().time();
  float lastX = pen->position().x;
  int lastOrder = autoPen->Order;
  while (!DoneShowing() && h->world().time() < 2) {
    h->Step();
    EXPECT_NEAR(pen->position().y, 0, 1e-3f);
    EXPECT_GE(pen->position().x, lastX - 1e-4f) << "the pen only moves forward";
    if (!DoneShowing()) {
      EXPECT_GE(autoPen->Order, lastOrder);
    }
    lastX = pen->position().x;
    lastOrder = autoPen->Order;
  }
  ASSERT_TRUE(DoneShowing());
  EXPECT_NEAR(h->world().time() - onPath, 8.0f / 20, 2 * engine::testing::Harness::kFrame);
  EXPECT_NEAR(pen->position().x, 4, 1e-3f);
  EXPECT_EQ(autoPen->Order, 0);
  EXPECT_FALSE(gm->Card->InputEnabled);
  EXPECT_FALSE(gm->Scratch->gameObject()->activeSelf());
  EXPECT_EQ(autoPen->path.size(), 1u) << "the done button moves the finished path, not the pen";

  // The done button now shows: holding on does not start the path again.
  const Vec3 at = pen->position();
  h->StepSeconds(0.5f);
  EXPECT_EQ(pen->position().x, at.x);
  EXPECT_EQ(autoPen->Order, 0);
}

INSTANTIATE_TEST_SUITE_P(Pieces, AutoFillPenPieces, ::testing::Values(5, 100));

TEST_F(AutoFillPen, LiftingKeepsTheOrderAndTheNextPressComesBackToThePieceBeforeIt) {
  Press();
  ASSERT_TRUE(h->StepUntil([&] { return autoPen->Order == 2; }, 1));
  h->Release();
  h->Step();
  const Vec3 stopped = pen->position();
  h->StepSeconds(0.5f);
  EXPECT_EQ(autoPen->Order, 2);
  EXPECT_EQ(pen->position().x, stopped.x) << "the pen waits where the finger lifted";
  EXPECT_FALSE(gm->Card->InputEnabled);

  // The press brings the pen back in 0.2 s to the start of the piece before (fraction 1/5), then
  // piece 2 goes on from its own start.
  Press();
  h->Step(10);
  EXPECT_NEAR(pen->position().x, -4 + 1.6f, 0.3f);
  ASSERT_TRUE(h->StepUntil([&] { return gm->Card->InputEnabled; }, 0.1f));
  EXPECT_NEAR(pen->position().x, -4 + 3.2f, 1e-3f);
  EXPECT_EQ(autoPen->Order, 2);
  ASSERT_TRUE(h->StepUntil([&] { return DoneShowing(); }, 1));
  EXPECT_EQ(autoPen->Order, 0);
}

TEST_F(AutoFillPen, StaysIdleUnlessEveryConditionHolds) {
  const struct {
    const char* what;
    void (*set)(GameManager&, engine::Transform& pen);
  } cases[] = {
      {"switch off", [](GameManager& g, engine::Transform&) { g.IsAutoPenFillColor = false; }},
      {"game not started", [](GameManager& g, engine::Transform&) { g.IsGameStart = false; }},
      {"a UI button held", [](GameManager& g, engine::Transform&) { g.IsPressUIButton = true; }},
      {"fill pen hidden", [](GameManager&, engine::Transform& p) { p.gameObject()->SetActive(false); }},
      {"done button showing", [](GameManager& g, engine::Transform&) { VXO::SetActive(g.DoneBtn, true); }},
      {"press begun off the drawing area", [](GameManager& g, engine::Transform&) { g.isTrackingPressPen = false; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.set(*gm, *pen);
    Press();
    h->StepSeconds(1);
    EXPECT_EQ(pen->position().x, 0);
    EXPECT_EQ(pen->position().y, -6);
    EXPECT_EQ(autoPen->Order, 0);
    EXPECT_FALSE(gm->Card->InputEnabled);
  }
}

TEST_F(AutoFillPen, APathShorterThanOnePieceIsFilledAsOneWithOneLogLine) {
  path->totalLength = 10;
  path->pathLengths = {10};
  Press();
  EXPECT_EQ(autoPen->totalPoint, 1);
  ASSERT_TRUE(h->StepUntil([&] { return DoneShowing(); }, 1));
  EXPECT_NEAR(pen->position().x, 4, 1e-3f);
  h->Release();
  h->Step();
  Press();
  size_t lines = 0;
  for (const auto& l : engine::Log::Lines()) lines += l.text.find("shorter than one piece") != std::string::npos;
  EXPECT_EQ(lines, 1u);
}

// The game's fill pen sits on a physics body that the child's dragging leaves moving; the path,
// not the body, decides where the pen goes.
TEST_F(AutoFillPen, APenOnAMovingBodyStillFollowsThePath) {
  auto* body = pen->gameObject()->AddComponent<engine::Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetFixedRotation(true);
  pen->gameObject()->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
  pen->gameObject()->AddComponent<PenControl>();
  h->Step();
  body->SetVelocity({3, 3});
  Press();
  ASSERT_TRUE(h->StepUntil([&] { return autoPen->Order >= 2; }, 1));
  EXPECT_NEAR(pen->position().y, 0, 0.05f);
  ASSERT_TRUE(h->StepUntil([&] { return DoneShowing(); }, 1));
  EXPECT_NEAR(pen->position().x, 4, 0.05f);
  EXPECT_NEAR(pen->position().y, 0, 0.05f);
}

// What the rest of the level does to the pen: the fill pen's hiding resets its order, and a level
// starting clears the switch (undo giving a path back is pinned with the level's undo).
TEST_F(AutoFillPen, TheLevelsHandOversReachThePen) {
  Press();
  ASSERT_TRUE(h->StepUntil([&] { return autoPen->Order == 3; }, 1));
  h->Release();
  h->Step();
  pen->gameObject()->AddComponent<PenControl>();
  h->Step();
  gm->_isDrawOutline = false;
  pen->gameObject()->SetActive(false);
  EXPECT_EQ(autoPen->Order, 0) << "the fill pen hidden in the fill stage";

  level->gameObject()->SetActive(true);
  h->Step();
  EXPECT_FALSE(gm->IsAutoPenFillColor);
}

}  // namespace
