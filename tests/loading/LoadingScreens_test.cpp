/*
 * Steps a headless world frame by frame to check the two loading screens, the choice between them
 * and the row of cycling dots. The tests play the part of the save component: they set
 * IsLoadLevelComplete by hand, which lets a screen whose pen has arrived begin its fade, and then
 * watch IsGameStart, which the screen sets when it ends. Each fixture builds its screen in code
 * with round distances and speeds, so expected positions and times can be worked out by hand.
 * Fields are filled after AddComponent but before the first step, so no frame runs on a half-built
 * screen.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "LoadingFixture.h"
#include "data/DataManager.h"
#include "data/DataStatusGame.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "loading/Loading.h"
#include "loading/LoadingScreens.h"
#include "loading/LoadingV2.h"
#include "loading/TheFirstLoading.h"
#include "play/CustomPath.h"

namespace {

using engine::Object;
using engine::Vec3;

// The game controller and the save component stand by, not running: the tests set the flag the
// screens wait for, and read the flag and the record the screens write.
class ScreenTest : public LoadingFixture {
 protected:
  // The standby object is switched off before the components are added, so neither gets a frame of
  // its own. That is why the controller is registered and DataManager::Ins is set by hand here.
  void SetUp() override {
    LoadingFixture::SetUp();
    Object* standby = World().CreateObject("Standby");
    standby->SetActive(false);
    gm = standby->AddComponent<GameManager>();
    dm = standby->AddComponent<DataManager>();
    gm->Register();
    DataManager::Ins = dm;
  }
  engine::World& World() { return h->world(); }
  Object* Make(const char* name, Vec3 at = {}, Object* parent = nullptr) {
    Object* o = World().CreateObject(name, parent ? parent->transform() : nullptr, true);
    o->transform()->SetPosition(at);
    return o;
  }
  LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }
  // Gives the image a picture only it holds, and hands back a watch on it.
  std::weak_ptr<engine::Sprite> Picture(engine::Image* image) {
    auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(4, 4, engine::Color{1, 0, 0, 1}));
    image->sprite = sprite;
    // The local owner dies on return, which leaves the image as the only one, so the watch expires
    // as soon as the image drops its sprite.
    return sprite;
  }

  GameManager* gm = nullptr;
  DataManager* dm = nullptr;
};

class LoadingTest : public ScreenTest {
 protected:
  // A pen 3 units left of its end at 3 units a second: it arrives after 1 s.
  Loading* MakeLoading(int images, Vec3 penAt = {-3, 0, 0}) {
    screen = Make("Loading");
    pen = Make("Pen", penAt, screen);
    pen->transform()->SetRotation(engine::Quat::Euler({0, 0, 30}));
    // The line starts at a different x and y from the pen, so a test can tell that it takes over
    // the pen's x and keeps its own height of 2.
    fill = Make("LoadingFill", {-5, 2, 0}, screen);
    Object* end = Make("End", {0, 0, 0}, screen);
    auto* l = screen->AddComponent<Loading>();
    l->Pen = pen;
    l->LoadingFill = fill;
    l->EndPosLoading = end->transform();
    l->Speed = 3;
    for (int i = 0; i < images; ++i) l->ObjHideLoading.push_back(Make("Picture", {}, screen)->AddComponent<engine::Image>());
    return l;
  }
  Object *screen = nullptr, *pen = nullptr, *fill = nullptr;
};

TEST_F(LoadingTest, ThePenTravelsWithTheLineThenWaitsForTheSaveComponentAndFadesAllPicturesTogether) {
  // Starts from a count other than 0, so the reset on arrival can be seen.
  Record().CountNumberOpenApp() = 3;
  Loading* l = MakeLoading(3);
  h->StepSeconds(0.5f);
  // Half a second at 3 units a second covers 1.5 of the 3 units: -3 + 1.5 = -1.5. The tolerance
  // leaves room for a frame of travel.
  EXPECT_NEAR(pen->transform()->position().x, -1.5f, 0.06f);
  EXPECT_NEAR(fill->transform()->position().x, pen->transform()->position().x, 0.06f);  // a frame behind
  EXPECT_EQ(fill->transform()->position().y, 2);
  EXPECT_TRUE(engine::Tween::IsTweening(pen->transform()));  // rocking
  EXPECT_FALSE(l->isLoaded);
  // Brings the total to 1.05 s, just past the arrival at 1 s.
  h->StepSeconds(0.55f);
  EXPECT_TRUE(l->isLoaded);
  EXPECT_NEAR(pen->transform()->position().x, 0, 1e-4f);
  EXPECT_NEAR(fill->transform()->position().x, 0, 1e-4f);
  EXPECT_FALSE(engine::Tween::IsTweening(pen->transform()));
  EXPECT_TRUE(h->LogContains("Show Open Ads "));
  EXPECT_EQ(Record().CountNumberOpenApp(), 0);

  h->StepSeconds(2);  // the save component is not running yet
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_EQ(l->ObjHideLoading[0]->color.a, 1);
  dm->IsLoadLevelComplete = true;
  // The flag is polled every 0.2 s, so where the set falls between two checks decides how far the
  // fade has come. The bounds on the alpha are wide for that reason.
  h->StepSeconds(0.2f + 0.15f);  // the next check, then half the fade
  float a = l->ObjHideLoading[0]->color.a;
  EXPECT_GT(a, 0.05f);
  EXPECT_LT(a, 0.95f);
  // Compared exactly: the pictures must share one progress, not run fades that drift apart.
  for (auto& image : l->ObjHideLoading) EXPECT_EQ(image->color.a, a);
  EXPECT_FALSE(gm->IsGameStart);
  EXPECT_TRUE(h->StepUntil([&] { return !screen->activeSelf(); }, 0.3f));
  EXPECT_TRUE(gm->IsGameStart);
  for (auto& image : l->ObjHideLoading) EXPECT_EQ(image->color.a, 0);
}

// With the flag set beforehand the first check passes and only the 0.3 s fade remains. The 0.4 s
// limit would not cover another 0.2 s wait as well.
TEST_F(LoadingTest, APenStartingAtTheEndArrivesOnTheFirstFrameAndWaitsOnlyForTheSaveComponent) {
  dm->IsLoadLevelComplete = true;
  Loading* l = MakeLoading(1, {0, 0, 0});
  h->Step();
  EXPECT_TRUE(l->isLoaded);
  EXPECT_TRUE(h->StepUntil([&] { return gm->IsGameStart; }, 0.4f));
  EXPECT_FALSE(screen->activeSelf());
}

// With nothing to fade, arrival, the start of play and the hiding all fall in the one frame
// stepped here.
TEST_F(LoadingTest, WithoutPicturesToFadeTheScreenHidesAtOnceAndSaysWhy) {
  dm->IsLoadLevelComplete = true;
  MakeLoading(0, {0, 0, 0});
  h->Step();
  EXPECT_TRUE(gm->IsGameStart);
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_EQ(LogCount("ObjHideLoading lists no picture"), 1u);
}

// Letting go reaches the whole tree of the ended screen, even a picture missing from
// ObjHideLoading, and the inactive loading screen beside it. The neighbour under the same
// container carries no loading component and must keep its picture.
TEST_F(LoadingTest, TheEndedScreenAndTheHiddenOneBesideItLetGoOfTheirPicturesOthersKeepTheirs) {
  Object* container = Make("Screens");
  Loading* l = MakeLoading(2, {0, 0, 0});
  // MakeLoading builds the screen at the root; moving it makes the other two objects its siblings.
  screen->transform()->SetParent(container->transform());
  Object* hidden = Make("LoadingV2", {}, container);
  hidden->SetActive(false);
  hidden->AddComponent<LoadingV2>();
  Object* neighbour = Make("Neighbour", {}, container);
  std::weak_ptr<engine::Sprite> faded = Picture(l->ObjHideLoading[0].get()),
                                unfaded = Picture(Make("Decor", {}, screen)->AddComponent<engine::Image>()),
                                other = Picture(Make("Sky", {}, hidden)->AddComponent<engine::Image>()),
                                kept = Picture(neighbour->AddComponent<engine::Image>());
  h->Step();
  EXPECT_FALSE(faded.expired()) << "held while the screen shows";
  dm->IsLoadLevelComplete = true;
  ASSERT_TRUE(h->StepUntil([&] { return gm->IsGameStart; }, 1));
  EXPECT_TRUE(faded.expired());
  EXPECT_TRUE(unfaded.expired());
  EXPECT_TRUE(other.expired());
  EXPECT_FALSE(kept.expired());
}

class LoadingV2Test : public ScreenTest {
 protected:
  // A straight route of 3 units along x: at 1.5 units a second the pen needs 2 s.
  LoadingV2* MakeLoadingV2(Object* screenObject) {
    Object* route = Make("Route", {}, screenObject);
    // Anchors and handles all lie on y = 1. The first Out at -0.5 and the second In at 0.5 split
    // the way from -1.5 to 1.5 into equal thirds.
    for (float x : {-1.5f, 1.5f}) {
      Object* anchor = Make("Anchor", {x, 1, 0}, route);
      Make("In", {x - 1, 1, 0}, anchor);
      Make("Out", {x + 1, 1, 0}, anchor);
    }
    auto* path = route->AddComponent<VXO::ActionLib::CustomPath>();
    // The lengths are filled in by hand: one entry for the single segment between the two anchors,
    // and the same 3 as the total.
    path->pathLengths = {3};
    path->totalLength = 3;
    // Well off the route, so that being placed at its start shows as a jump.
    pen = Make("Pen", {5, 5, 0}, screenObject);
    tip = Make("Tip", {}, screenObject);
    auto* l = screenObject->AddComponent<LoadingV2>();
    group = screenObject->AddComponent<engine::CanvasGroup>();
    l->trans = pen->transform();
    l->path = path;
    l->LoadingFill = tip->AddComponent<engine::Image>();
    return l;
  }
  Object *pen = nullptr, *tip = nullptr;
  engine::CanvasGroup* group = nullptr;
};

TEST_F(LoadingV2Test, IdArtUITest2ShowsTheSecondScreenWhoseJourneyAndFadeKeepThePensIdle) {
  Record().IdArtUITest() = 2;
  Object* first = Make("Loading");
  first->AddComponent<Loading>();
  Object* second = Make("LoadingV2");
  // Switched off before its component is added, so the journey cannot begin until the choice turns
  // it on.
  second->SetActive(false);
  LoadingV2* l = MakeLoadingV2(second);
  // Chosen before the first step, so the first screen's bare Loading, which has no pen or end
  // point, is never stepped.
  ShowLoadingScreen(Record().IdArtUITest(), first, second);
  EXPECT_FALSE(first->activeSelf());
  ASSERT_TRUE(second->activeSelf());
  dm->IsLoadLevelComplete = true;

  h->Step();
  EXPECT_NEAR(pen->transform()->position().x, -1.5f, 0.1f);  // placed at the route's start
  h->StepSeconds(1);
  EXPECT_NEAR(pen->transform()->position().x, 0, 0.35f);
  EXPECT_EQ(tip->transform()->position(), pen->transform()->position());
  EXPECT_EQ(l->count, 1);
  // The flag is already set, so the fade follows arrival directly and the first drop in alpha
  // marks the arrival time.
  ASSERT_TRUE(h->StepUntil([&] { return group->alpha < 1; }, 3));
  float arrived = engine::Time::time();
  EXPECT_NEAR(pen->transform()->position().x, 1.5f, 1e-4f);
  EXPECT_NEAR(arrived, 2.0f, 0.05f);  // the route's length / 1.5, nothing lost between segments
  EXPECT_FALSE(gm->IsGameStart);  // fading: the pens still ignore presses
  ASSERT_TRUE(h->StepUntil([&] { return gm->IsGameStart; }, 0.5f));
  EXPECT_NEAR(engine::Time::time() - arrived, 0.15f, 0.05f);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(second->activeSelf());
}

TEST_F(LoadingV2Test, TheSecondScreenLetsGoOfItsPicturesAndTheFirstOnesWhenItEnds) {
  Object* container = Make("Screens");
  Object* first = Make("Loading", {}, container);
  first->AddComponent<Loading>();
  Object* second = Make("LoadingV2", {}, container);
  second->SetActive(false);
  MakeLoadingV2(second);
  std::weak_ptr<engine::Sprite> own = Picture(Make("Sky", {}, second)->AddComponent<engine::Image>()),
                                firsts = Picture(Make("Sky", {}, first)->AddComponent<engine::Image>());
  // The choice hides the first screen but leaves its pictures loaded; they go together with the
  // second screen's own when that one ends.
  ShowLoadingScreen(2, first, second);
  dm->IsLoadLevelComplete = true;
  h->Step();
  EXPECT_FALSE(firsts.expired()) << "let go only when the screen shown ends";
  ASSERT_TRUE(h->StepUntil([&] { return gm->IsGameStart; }, 3));
  EXPECT_TRUE(own.expired());
  EXPECT_TRUE(firsts.expired());
}

TEST_F(LoadingV2Test, ScreenChoiceFollowsTheRecord) {
  // Only 1 picks the first screen; 0 falls to the second just as 2 does. New objects each round
  // keep one choice from affecting the next.
  for (int id : {1, 2, 0}) {
    SCOPED_TRACE(id);
    Object* first = Make("Loading");
    Object* second = Make("LoadingV2");
    ShowLoadingScreen(id, first, second);
    EXPECT_EQ(first->activeSelf(), id == 1);
    EXPECT_EQ(second->activeSelf(), id != 1);
  }
}

class DotsTest : public ScreenTest {};

// The row has six states, one to five dots and then none, each lasting 0.5 s, which makes the 3 s
// cycle. At 5.25 s the cycle is 2.25 s in, so all five show, as they do at 2.25 s.
TEST_F(DotsTest, FiveDotsCycleInThreeSeconds) {
  Object* row = Make("Dots");
  auto* dots = row->AddComponent<TheFirstLoading>();
  for (int i = 0; i < 5; ++i) dots->Dot.push_back(Make("Dot", {}, row));
  auto shown = [&] {
    int n = 0;
    for (auto& d : dots->Dot) n += d->activeSelf();
    return n;
  };
  // Starts the cycle, so the times in the table count from this frame.
  h->Step();
  // (time since the first frame, dots shown); each check sits mid-way between two changes.
  const std::pair<float, int> table[] = {{0.25f, 1}, {0.75f, 2}, {1.25f, 3}, {1.75f, 4}, {2.25f, 5},
                                         {2.75f, 0}, {3.25f, 1}, {5.25f, 5}, {5.75f, 0}, {6.25f, 1}};
  float t = 0;
  for (auto [at, count] : table) {
    h->StepSeconds(at - t);
    t = at;
    SCOPED_TRACE(at);
    EXPECT_EQ(shown(), count);
  }
  // The count alone does not tell which dot is lit; after a wrap it must be the first.
  EXPECT_TRUE(dots->Dot[0]->activeSelf());
}

TEST_F(DotsTest, AnEmptyDotListWaitsAFrameEachRoundAndSaysSoOnce) {
  Object* row = Make("Dots");
  row->AddComponent<TheFirstLoading>();
  // Thirty frames give the loop many rounds, yet the message must appear once.
  h->Step(30);  // would never return without a wait
  EXPECT_EQ(LogCount("the Dot list is empty"), 1u);
}

}  // namespace
