/*
 * Runs the 2D physics system inside a World and checks positions, velocities and contact notices
 * after whole 60 Hz steps. The fixture switches gravity off and builds circle bodies and a square
 * edge chain; a test then sets a velocity, lets StepSeconds run the world and reads the result
 * back from the transform or the body. Recorder components sit on one or both sides of a contact
 * and turn callbacks into strings, so one vector comparison covers the kind, the order, the
 * partner and the number of notices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactHandler2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Writes "kind:other" for every notification, "kind:-" when the other is gone.
struct Recorder : Component, ContactHandler2D {
  std::vector<std::string> seen;
  std::function<void(Collider2D*)> onEnter;
  static std::string Name(Collider2D* c) { return c ? c->gameObject()->name() : "-"; }
  void OnCollisionEnter2D(const Collision2D& c) override {
    // A collision is told from the receiver's side: otherCollider is on the object that holds this
    // Recorder, collider is the partner. Both sides of one contact therefore get mirrored data.
    EXPECT_EQ(c.otherCollider->gameObject(), gameObject());
    seen.push_back("enter:" + Name(c.collider));
    // Called after the line is stored, so an exit that the handler causes always comes after its
    // enter in seen.
    if (onEnter) onEnter(c.collider);
  }
  void OnCollisionExit2D(const Collision2D& c) override { seen.push_back("exit:" + Name(c.collider)); }
  void OnTriggerEnter2D(Collider2D* o) override { seen.push_back("trigger-enter:" + Name(o)); }
  void OnTriggerExit2D(Collider2D* o) override { seen.push_back("trigger-exit:" + Name(o)); }
};

class Physics2DTest : public ::testing::Test {
 protected:
  // Without gravity a free body's displacement is just velocity times time, which the expected
  // numbers below rely on.
  void SetUp() override { world_.GetSystem<Physics2D>().SetGravity({0, 0}); }
  void StepSeconds(float s) {
    // Adding 0.5 rounds to the nearest whole step, so a float product just under a whole number
    // loses none: 0.75 s gives 45 steps, 0.1 s gives 6.
    for (int i = 0; i < int(s * 60 + 0.5f); ++i) world_.Step(1.0f / 60);
  }
  // The position is set before the body is added, so the body starts there. The radius of 0.5
  // enters every contact position worked out below.
  Rigidbody2D* Ball(const char* name, Vec3 at, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    Object* o = world_.CreateObject(name);
    o->transform()->SetPosition(at);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    o->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    return rb;
  }
  // A closed square chain of half-size h around the origin.
  EdgeCollider2D* Walls(float h) {
    Object* o = world_.CreateObject("Walls");
    auto* e = o->AddComponent<EdgeCollider2D>();
    // The fifth point repeats the first, which closes the square with a fourth segment.
    e->SetPoints({{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}});
    return e;
  }
  World world_;
};

TEST_F(Physics2DTest, VelocityMovesDynamicAndKinematicBodies) {
  // Both types must end at start plus velocity times 1 s: (1 + 2, 1 - 1) = (3, 0).
  for (auto type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic}) {
    Rigidbody2D* rb = Ball("Pen", {1, 1, 7}, type);
    rb->SetVelocity({2, -1});
    StepSeconds(1.0f);
    Vec3 p = rb->transform()->position();
    EXPECT_NEAR(p.x, 3, 1e-3) << int(type);
    EXPECT_NEAR(p.y, 0, 1e-3) << int(type);
    EXPECT_FLOAT_EQ(p.z, 7) << "z is the object's own";
    // Removed at once, so the second type runs in an empty world.
    world_.DestroyImmediate(rb->gameObject());
  }
}

TEST_F(Physics2DTest, StaticBodyIgnoresVelocity) {
  Rigidbody2D* rb = Ball("Rock", {0, 0, 0}, RigidbodyType2D::Static);
  rb->SetVelocity({5, 0});
  StepSeconds(0.5f);
  // Compared exactly: a static body may not drift even by a rounding error.
  EXPECT_EQ(rb->transform()->position(), (Vec3{0, 0, 0}));
}

TEST_F(Physics2DTest, ObjectMovedByCodeTeleportsItsBody) {
  Rigidbody2D* rb = Ball("Pen", {0, 0, 0});
  rb->SetVelocity({1, 0});
  StepSeconds(0.5f);
  // Written to the transform, not to the body. The next steps must carry on from there: 10 + 1 *
  // 0.5 = 10.5, where a body that kept its own pose would end near x = 1.
  rb->transform()->SetPosition({10, 5, 0});
  StepSeconds(0.5f);
  EXPECT_NEAR(rb->position().x, 10.5f, 1e-3);
  EXPECT_NEAR(rb->position().y, 5, 1e-3);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4) << "a teleport keeps the velocity";
}

TEST_F(Physics2DTest, GravityDragAndFixedRotation) {
  auto& physics = world_.GetSystem<Physics2D>();
  physics.SetGravity({0, -10});
  // The four bodies start 5 units apart, so none of them meets a neighbour during the second.
  Rigidbody2D* falling = Ball("Falling", {0, 0, 0});
  Rigidbody2D* floating = Ball("Floating", {5, 0, 0});
  floating->SetGravityScale(0);
  Rigidbody2D* dragged = Ball("Dragged", {10, 0, 0});
  dragged->SetGravityScale(0);
  dragged->SetDrag(2);
  dragged->SetVelocity({4, 0});
  Rigidbody2D* spinning = Ball("Spinning", {15, 0, 0});
  spinning->SetGravityScale(0);
  spinning->SetFixedRotation(true);
  spinning->SetAngularVelocity(90);
  StepSeconds(1.0f);
  EXPECT_NEAR(falling->velocity().y, -10, 0.01);
  EXPECT_EQ(floating->transform()->position(), (Vec3{5, 0, 0}));
  // Exponential decay at rate 2 would leave 4 * e^-2, about 0.54, after one second. The band from
  // 0.1 to 1 leaves room for how the step integrates drag.
  EXPECT_LT(dragged->velocity().x, 1.0f);
  EXPECT_GT(dragged->velocity().x, 0.1f);
  EXPECT_FLOAT_EQ(spinning->transform()->eulerAngles().z, 0);
}

TEST_F(Physics2DTest, BallAgainstEdgeChainBeginsAndEndsOneContact) {
  struct Case { bool trigger; const char* enter; const char* exit; };
  // Solid and trigger contacts go through the same moves; they differ in the callbacks that fire
  // and in whether the ball is stopped.
  for (Case c : {Case{false, "enter", "exit"}, Case{true, "trigger-enter", "trigger-exit"}}) {
    SCOPED_TRACE(c.trigger ? "trigger" : "solid");
    EdgeCollider2D* walls = Walls(3);
    walls->SetTrigger(c.trigger);
    auto* wallLog = walls->gameObject()->AddComponent<Recorder>();
    Rigidbody2D* ball = Ball("Ball", {0, 0, 0});
    auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
    // Into the corner: both walls of the chain touch at once, still one contact.
    ball->SetVelocity({4, 4});
    // Free flight would reach (3, 3). The ball's rim meets the walls when its centre is at 3 - 0.5
    // = 2.5, after about 0.63 s, so the contact falls inside this run.
    StepSeconds(0.75f);
    EXPECT_EQ(ballLog->seen, std::vector<std::string>{std::string(c.enter) + ":Walls"});
    EXPECT_EQ(wallLog->seen, std::vector<std::string>{std::string(c.enter) + ":Ball"});
    // The stopped ball has to be sent back to end the contact. The trigger ball keeps its velocity
    // and leaves by itself, reaching (5, 5) at 1.25 s.
    if (!c.trigger) {
      Vec3 p = ball->transform()->position();
      EXPECT_LT(p.x, 2.6f) << "a solid chain stops the ball";
      ball->SetVelocity({-4, -4});
    }
    StepSeconds(0.5f);
    EXPECT_EQ(ballLog->seen.size(), 2u);
    ASSERT_EQ(wallLog->seen.size(), 2u);
    EXPECT_EQ(ballLog->seen.back(), std::string(c.exit) + ":Walls");
    EXPECT_EQ(wallLog->seen.back(), std::string(c.exit) + ":Ball");
    // Both objects go before the next case, so its logs hold only its own contacts.
    world_.DestroyImmediate(walls->gameObject());
    world_.DestroyImmediate(ball->gameObject());
  }
}

TEST_F(Physics2DTest, HandlersMayChangeTheWorldAndDisabledCollidersEndTheirContacts) {
  EdgeCollider2D* walls = Walls(2);
  Rigidbody2D* ball = Ball("Ball", {0, 0, 0});
  auto* log = ball->gameObject()->AddComponent<Recorder>();
  // Runs after the step, so switching a collider off here is safe.
  log->onEnter = [](Collider2D* other) { other->SetEnabled(false); };
  ball->SetVelocity({5, 0});
  // The rim touches at x = 2 - 0.5 = 1.5, after 0.3 s. That leaves time in this run for the exit
  // too, which comes from the disabled collider and not from the ball moving away.
  StepSeconds(0.5f);
  EXPECT_EQ(log->seen, (std::vector<std::string>{"enter:Walls", "exit:Walls"}));
  ball->SetVelocity({5, 0});  // the hit itself stopped the ball
  // From about 1.5, one second at speed 5 leads to about 6.5; walls still in force would hold the
  // ball below 2.
  StepSeconds(1.0f);
  EXPECT_GT(ball->transform()->position().x, 3) << "the ball goes through the switched-off walls";
  (void)walls;
}

TEST_F(Physics2DTest, DestroyedBodyEndsContactWithAnEmptyOther) {
  // The walls do the recording, as they outlive the ball and are the side that must hear of the
  // end.
  Walls(2)->gameObject()->AddComponent<Recorder>();
  Rigidbody2D* ball = Ball("Ball", {0, 0, 0});
  ball->SetVelocity({5, 0});
  StepSeconds(0.5f);
  auto* wallLog = world_.Find("Walls")->GetComponent<Recorder>();
  ASSERT_EQ(wallLog->seen, std::vector<std::string>{"enter:Ball"});
  world_.Destroy(ball->gameObject());
  StepSeconds(0.1f);
  // The exit arrives with a null collider, which Name writes as "-". A handler must check the
  // pointer before using it.
  EXPECT_EQ(wallLog->seen, (std::vector<std::string>{"enter:Ball", "exit:-"}));
}

TEST_F(Physics2DTest, ChildCollidersMoveWithTheirBody) {
  Object* root = world_.CreateObject("Pen");
  auto* rb = root->AddComponent<Rigidbody2D>();
  // The body sits on the root, which has no collider; the box is on a child 2 units ahead, so a
  // contact can only come through the child.
  Object* tip = world_.CreateObject("Tip", root->transform());
  tip->transform()->SetLocalPosition({2, 0, 0});
  tip->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  Walls(4)->gameObject()->AddComponent<Recorder>();
  EXPECT_EQ(tip->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);
  rb->SetVelocity({3, 0});
  // The box reaches the wall with the root at 4 - 2 - 0.25 = 1.75, after about 0.58 s; unhindered,
  // the root would get to 3.
  StepSeconds(1.0f);
  // The tip meets the wall at x = 4 while the body's own origin is still 2 units behind.
  EXPECT_NEAR(root->transform()->position().x, 4 - 2 - 0.25f, 0.05f);
  // The notice names the object that holds the collider, not the one that holds the body.
  EXPECT_EQ(world_.Find("Walls")->GetComponent<Recorder>()->seen, std::vector<std::string>{"enter:Tip"});
}

TEST_F(Physics2DTest, ConcavePolygonAndBadShapes) {
  // An L shape: the notch at the top right is empty.
  Object* l = world_.CreateObject("L");
  l->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});
  // At x = 3 the ball spans 2.5 to 3.5, clear of the tall arm that ends at x = 2. It lands on the
  // short arm's top at y = 2 with its centre at 2.5, after 1.75 s.
  Rigidbody2D* inNotch = Ball("InNotch", {3, 6, 0});
  inNotch->SetVelocity({0, -2});
  StepSeconds(2.0f);  // free fall would end at y = 2, the outline's hull would stop it at 4.5
  EXPECT_NEAR(inNotch->transform()->position().y, 2.5f, 0.05f) << "falls into the notch down to the short arm";
  EXPECT_NEAR(inNotch->transform()->position().x, 3, 1e-3);

  Log::Clear();
  Object* bad = world_.CreateObject("Flat");
  // Three points on one line enclose nothing, and the single point below makes no segment; each
  // must give its own warning.
  bad->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {2, 0}});
  bad->AddComponent<EdgeCollider2D>()->SetPoints({{1, 1}});
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no area"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "two distinct points"));
  // Nothing is checked afterwards: the point is that the world still steps with these two
  // colliders in it.
  StepSeconds(0.1f);
}

}  // namespace
}  // namespace engine
