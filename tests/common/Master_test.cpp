/*
 * Exercises the static helpers of Master, from text formatting to object, canvas and input
 * queries. The time converters share one table of inputs and expected texts, while tests that need
 * objects build a fresh Frames world, so what one test creates stays out of the next. Object and
 * component helpers act at once and are checked straight after the call. Pointer state depends on
 * frames, so that test steps the world between sending an event and reading the answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "Frames.h"
#include "common/util/Master.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using VXO::Common::Master;
using namespace common_test;

// The converters have the same signature, so a plain function pointer lets them share one table.
// The name is kept as text as well, because a function pointer can't print its own name in a
// failure message.
struct TimeCase {
  std::string (*fn)(int64_t);
  const char* name;
  int64_t value;
  const char* text;
};

// The inputs sit on both sides of the points where a unit appears, such as 59 and 60 or 86399 and
// 86400. ConvertSecond adds larger units only when they are reached: 3661 is 3600 + 60 + 1 and
// gives "01:01:01", and 90061 is 86400 + 3661 and gives "1d 01:01:01". A negative input reads as
// zero.
TEST(Master, TimeTexts) {
  // ConvertMinute takes minutes, not seconds, and leaves out units that are zero. 3001 is 2 * 1440
  // + 2 * 60 + 1, hence "2d 2h 1m", while 1441 skips the hours and gives "1d 1m". ConvertSecond2
  // stays at two fields, so 61 and 3661 give the same text.
  const TimeCase cases[] = {
      {Master::ConvertSecond, "ConvertSecond", 0, "00"},
      {Master::ConvertSecond, "ConvertSecond", 59, "59"},
      {Master::ConvertSecond, "ConvertSecond", 60, "01:00"},
      {Master::ConvertSecond, "ConvertSecond", 61, "01:01"},
      {Master::ConvertSecond, "ConvertSecond", 3599, "59:59"},
      {Master::ConvertSecond, "ConvertSecond", 3661, "01:01:01"},
      {Master::ConvertSecond, "ConvertSecond", 86399, "23:59:59"},
      {Master::ConvertSecond, "ConvertSecond", 86400, "1d 00:00:00"},
      {Master::ConvertSecond, "ConvertSecond", 90061, "1d 01:01:01"},
      {Master::ConvertSecond, "ConvertSecond", -5, "00"},
      {Master::ConvertSecond2, "ConvertSecond2", 61, "01:01"},
      {Master::ConvertSecond2, "ConvertSecond2", 3661, "01:01"},
      {Master::ConvertSecond2, "ConvertSecond2", 7, "00:07"},
      {Master::ConvertSecondWithPara, "ConvertSecondWithPara", 7, "7s"},
      {Master::ConvertSecondWithPara, "ConvertSecondWithPara", 125, "02m 05s"},
      {Master::ConvertSecondWithPara, "ConvertSecondWithPara", 3725, "01h 02m 05s"},
      {Master::ConvertSecondWithPara, "ConvertSecondWithPara", 86399, "23h 59m 59s"},
      {Master::ConvertSecondWithPara, "ConvertSecondWithPara", 86400, "> 2 days"},
      {Master::ConvertMinute, "ConvertMinute", 5, "5m"},
      {Master::ConvertMinute, "ConvertMinute", 60, "1h"},
      {Master::ConvertMinute, "ConvertMinute", 61, "1h 1m"},
      {Master::ConvertMinute, "ConvertMinute", 1439, "23h 59m"},
      {Master::ConvertMinute, "ConvertMinute", 1440, "1d"},
      {Master::ConvertMinute, "ConvertMinute", 1500, "1d 1h"},
      {Master::ConvertMinute, "ConvertMinute", 1441, "1d 1m"},
      {Master::ConvertMinute, "ConvertMinute", 3001, "2d 2h 1m"},
  };
  // EXPECT lets the loop go on after a mismatch, and the streamed text tells which call failed,
  // for example ConvertMinute(1441).
  for (const TimeCase& c : cases) EXPECT_EQ(c.fn(c.value), c.text) << c.name << "(" << c.value << ")";
}

// The colour is passed as bare hex digits; the helper puts the # in front.
TEST(Master, ColorRichTextWrapsTheText) {
  EXPECT_EQ(Master::ColorRichText("Level 3", "FF0000"), "<color=#FF0000>Level 3</color>");
}

// Two objects share the name "target": one a grandchild under the first branch, the other a direct
// child of the root. Depth-first order has to reach the deeper one first, where a level-by-level
// search would return the other. The starting object counts as a candidate too.
TEST(Master, GetChildByNameSearchesDepthFirstIncludingInactiveAndItself) {
  Frames f;
  engine::Object* root = f.world.CreateObject("root");
  engine::Object* a = f.world.CreateObject("a", root->transform());
  engine::Object* deep = f.world.CreateObject("target", a->transform());
  engine::Object* later = f.world.CreateObject("target", root->transform());
  // Switching off the branch also takes the deep target out of play, so a search that skipped
  // inactive objects would return the later one.
  a->SetActive(false);
  EXPECT_EQ(Master::GetChildByName(root->transform(), "target"), deep);
  EXPECT_EQ(Master::GetChildByName(root->transform(), "root"), root);
  EXPECT_EQ(Master::GetChildByName(later->transform(), "target"), later);
  EXPECT_EQ(Master::GetChildByName(root->transform(), "none"), nullptr);
  // A null start gives null, so callers may pass on a failed lookup.
  EXPECT_EQ(Master::GetChildByName(nullptr, "root"), nullptr);
}

TEST(Master, FindAllObjectsOfTypeIncludesInactiveOnesOfTheActiveScene) {
  struct Tag : engine::Component {};
  Frames f;
  engine::Object* root = f.world.CreateObject("root");
  engine::Object* hidden = f.world.CreateObject("hidden", root->transform());
  Tag* t1 = root->AddComponent<Tag>();
  Tag* t2 = hidden->AddComponent<Tag>();
  hidden->SetActive(false);
  engine::Object* kept = f.world.CreateObject("kept");
  kept->AddComponent<Tag>();
  // This takes the object out of the active scene, which is why its Tag is missing from the
  // expected result.
  f.world.DontDestroyOnLoad(kept);
  // Comparing whole vectors fixes the order as well: the parent's component comes before its
  // child's.
  EXPECT_EQ(Master::FindAllObjectsOfType<Tag>(), (std::vector<Tag*>{t1, t2}));
}

// Image and SpriteRenderer are both accepted. The starting alphas differ from the requested ones,
// so a call that did nothing would show up.
TEST(Master, ChangeAlphaKeepsTheColour) {
  Frames f;
  auto* image = f.world.CreateObject("img", nullptr, true)->AddComponent<engine::Image>();
  image->color = {0.2f, 0.4f, 0.6f, 1};
  Master::ChangeAlpha(image, 0.25f);
  EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
  auto* sprite = f.world.CreateObject("spr")->AddComponent<engine::SpriteRenderer>();
  sprite->color = {1, 0.5f, 0, 0.5f};
  Master::ChangeAlpha(sprite, 0);
  EXPECT_EQ(sprite->color, (engine::Color{1, 0.5f, 0, 0}));
}

// With two nested canvases the two lookups must give different answers; a single canvas could not
// tell them apart. The image's own object has no canvas, so both have to climb through its
// parents, and both give null when there is none above.
TEST(Master, CanvasLookupsFindTheOutermostAndInnermost) {
  Frames f;
  engine::Object* outer = f.world.CreateObject("outer", nullptr, true);
  engine::Object* inner = f.world.CreateObject("inner", outer->transform(), true);
  engine::Object* leaf = f.world.CreateObject("leaf", inner->transform(), true);
  auto* outerCanvas = outer->AddComponent<engine::Canvas>();
  auto* innerCanvas = inner->AddComponent<engine::Canvas>();
  auto* image = leaf->AddComponent<engine::Image>();
  EXPECT_EQ(Master::GetTopmostCanvas(image), outerCanvas);
  EXPECT_EQ(Master::GetNearestCanvas(image), innerCanvas);
  auto* loose = f.world.CreateObject("loose", nullptr, true)->AddComponent<engine::Image>();
  EXPECT_EQ(Master::GetTopmostCanvas(loose), nullptr);
  EXPECT_EQ(Master::GetNearestCanvas(loose), nullptr);
}

// A rectangle is positioned by its pivot, so changing the pivot alone would shift it. The helper
// must move the position by the same offset, after scale and rotation. Here a full pivot step
// across the width is worth 200 * 2 = 400 parent units, and one over the height 100 * 0.5 = 50,
// both turned by 30 degrees.
TEST(Master, SetPivotKeepsTheRectangleWhereItIs) {
  Frames f;
  engine::Object* parent = f.world.CreateObject("parent", nullptr, true);
  parent->rectTransform()->SetSizeDelta({400, 400});
  engine::Object* o = f.world.CreateObject("child", parent->transform(), true);
  auto* rt = o->rectTransform();
  rt->SetSizeDelta({200, 100});
  rt->SetAnchoredPosition({30, -20});
  // Uneven scale together with rotation exposes an offset worked out from the raw size or along
  // unrotated axes.
  rt->SetLocalScale({2, 0.5f, 1});
  rt->SetLocalEulerAngles({0, 0, 30});
  engine::Vec3 before[4], after[4];
  rt->GetWorldCorners(before);
  Master::SetPivot(rt, {0, 1});
  EXPECT_EQ(rt->pivot(), (engine::Vec2{0, 1}));
  rt->GetWorldCorners(after);
  for (int i = 0; i < 4; ++i) {
    // The corners pass through rotation in floats, so they come back close but not bit for bit
    // equal.
    EXPECT_NEAR(after[i].x, before[i].x, 1e-3f) << i;
    EXPECT_NEAR(after[i].y, before[i].y, 1e-3f) << i;
  }
}

// HasTouchScreen follows whether a pointer is held, not whether the device has a touch screen: it
// turns true after a press and false again after the release. The step after each event gives the
// input system a frame to take it in.
TEST(Master, PortraitAndPointerHeld) {
  Frames f;
  auto& input = f.world.GetSystem<engine::InputSystem>();
  engine::Screen::SetSize(1080, 1920);
  EXPECT_TRUE(Master::IsPortrait());
  engine::Screen::SetSize(1920, 1080);
  EXPECT_FALSE(Master::IsPortrait());
  engine::Screen::SetSize(1080, 1920);
  f.Step();
  EXPECT_FALSE(Master::HasTouchScreen());
  input.PointerDown({10, 10});
  f.Step();
  EXPECT_TRUE(Master::HasTouchScreen());
  input.PointerUp({10, 10});
  f.Step();
  EXPECT_FALSE(Master::HasTouchScreen());
}

// Bind builds a new listener object on each call, so removal has to match on the bound object and
// method, not on the identity of the listener.
TEST(Master, PointerRelayListenersAreRemovedByTheCallbackThatAddedThem) {
  struct Button : engine::Component {
    int downs = 0, ups = 0;
    void Down(const engine::PointerEventData&) { ++downs; }
    void Up(const engine::PointerEventData&) { ++ups; }
  };
  Frames f;
  engine::Object* o = f.world.CreateObject("button", nullptr, true);
  auto* relay = o->AddComponent<engine::PointerEventRelay>();
  auto* b = o->AddComponent<Button>();
  using L = Master::PointerListener;
  using engine::PointerEventType;
  Master::AddPointerRelayListener(relay, PointerEventType::PointerDown, L::Bind(b, &Button::Down));
  Master::AddPointerRelayListener(relay, PointerEventType::PointerUp, L::Bind(b, &Button::Up));
  EXPECT_TRUE(relay->HasEntry(PointerEventType::PointerDown));
  relay->Dispatch(PointerEventType::PointerDown, {});
  relay->Dispatch(PointerEventType::PointerUp, {});
  EXPECT_EQ(b->downs, 1);
  EXPECT_EQ(b->ups, 1);

  // Re-arming (remove, then add again) must not pile listeners up.
  Master::RemovePointerRelayListener(relay, PointerEventType::PointerDown, L::Bind(b, &Button::Down));
  // Up is registered for PointerUp only, so removing it from PointerDown must change nothing.
  Master::RemovePointerRelayListener(relay, PointerEventType::PointerDown, L::Bind(b, &Button::Up));  // not there
  Master::AddPointerRelayListener(relay, PointerEventType::PointerDown, L::Bind(b, &Button::Down));
  relay->Dispatch(PointerEventType::PointerDown, {});
  // One call came from the first dispatch and one from this. A listener left over from before the
  // removal would make it 3.
  EXPECT_EQ(b->downs, 2);
  EXPECT_EQ(relay->ListenerCount(PointerEventType::PointerDown), 1u);

  // Removing the listeners of a type drops its entry too, and a later dispatch of that type calls
  // nobody.
  Master::RemoveAllPointerRelayListener(relay, PointerEventType::PointerUp);
  EXPECT_FALSE(relay->HasEntry(PointerEventType::PointerUp));
  relay->Dispatch(PointerEventType::PointerUp, {});
  EXPECT_EQ(b->ups, 1);
}
