/*
 * Presses, pulses, disarms and re-arms the game's button classes in a stepped scene, and checks
 * their scale, their listeners and the order of what they log. The first tests walk one table of
 * expected values and build, step, tap and discard a button per row; the later ones pin down
 * behaviour of a single class or id. Input goes through the fixture's harness, and handlers write
 * to a shared log that is compared afterwards. A button must usually be stepped once before it is
 * tapped, because some classes register listeners or record their rest scale only at first
 * activation.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ButtonFixture.h"
#include "engine/render/Camera.h"

namespace button_test {
namespace {

using VXO::UIExtend::CustomButton;
using Registration = VXO::UIExtend::PressStyle::Registration;
using engine::PointerEventType;

constexpr float kTol = 1e-3f;

// Each class's departures as the child sees them, for a button whose scene scale is 0.5.
struct ClassRow {
  // Must match a string in MakeClass, so a new row needs a branch there too.
  const char* name;
  Registration registration;
  // Not always the scene scale: UIButton rests at 1.0 although its scene scale is 0.5.
  float rest;         // rest scale
  // Below 1 the button shrinks: ButtonPenSkin goes to 0.5 * 0.8 = 0.4. The pulse does not use this
  // factor.
  float pressFactor;  // pressed size / rest
  bool holdsPressFlag;
  // Compared as a whole, so order and repeats matter, not just which entries appear.
  Log tap;            // everything one tap writes
};

class PressFeedback : public ButtonFixture {
 protected:
  // Returns the button before any step has run, so a caller can still look at its state at
  // creation or set fields that first activation reads.
  CustomButton* MakeClass(const std::string& name) {
    if (name == "CustomButton") return Make<CustomButton>();
    if (name == "UIButton") return Make<UIButton>();
    if (name == "DoneButton") return Make<DoneButton>();
    if (name == "ButtonChooseColor") return Make<ButtonChooseColor>();
    if (name == "ButtonPenSkin") return Make<ButtonPenSkin>();
    if (name == "SwipePage") return Make<SwipePage>();
    if (name == "ButtonLevelImageGalley") return Make<ButtonLevelImageGalley>();
    if (name == "DoneButtonGalleyBonus") return Make<DoneButtonGalleyBonus>();
    ADD_FAILURE() << "no class " << name;
    return nullptr;
  }
  // Made, started and armed the way the game arms it.
  CustomButton* Armed(const ClassRow& row) {
    CustomButton* b = MakeClass(row.name);
    h->Step();
    // Only the ByOwner class gets this call. The others have registered by now, and a second
    // registration would run their handlers twice.
    if (row.registration == Registration::ByOwner) b->InitEvent();
    return b;
  }
  // Clears the log last, so entries written while the button goes away cannot leak into the next
  // row's comparison.
  void Discard(CustomButton* b) {
    h->world().Destroy(b->gameObject());
    h->Step();
    log.clear();
  }

  const std::vector<ClassRow> rows = {
      {"CustomButton", Registration::AtCreation, 0.5f, 1.2f, false,
       {"down", "up", "observer", "tutorial", "sound:pop", "onclick"}},
      {"UIButton", Registration::AtFirstActivation, 1.0f, 1.2f, true,
       {"sound:click", "tutorial", "up", "observer", "onclick", "action"}},
      {"DoneButton", Registration::AtCreation, 0.5f, 1.2f, false,
       {"down", "up", "observer", "onclick", "action", "dots"}},
      {"ButtonChooseColor", Registration::ByOwner, 0.5f, 1.2f, false,
       {"tutorial", "down", "up", "observer", "onclick", "sound:chime", "action"}},
      {"ButtonPenSkin", Registration::AtFirstActivation, 0.5f, 0.8f, true,
       {"down", "up", "observer", "sound:pop", "onclick", "action"}},
      {"SwipePage", Registration::AtCreation, 0.5f, 1.2f, false, {"down", "up", "observer", "onclick"}},
      {"ButtonLevelImageGalley", Registration::AtCreation, 0.5f, 0.9f, false,
       {"sound:click", "down", "up", "observer", "onclick", "action"}},
      {"DoneButtonGalleyBonus", Registration::AtCreation, 0.5f, 1.2f, false,
       {"down", "up", "observer", "onclick", "action", "dots"}},
  };
};

// The expected listener counts before and after the first step are 1 then 1 for AtCreation, 0 then
// 1 for AtFirstActivation, and 0 then 0 for ByOwner. The repeated 1 also shows that activation
// does not register a second time.
TEST_F(PressFeedback, EachClassRegistersWhenItsTableSays) {
  for (const ClassRow& row : rows) {
    SCOPED_TRACE(row.name);
    CustomButton* b = MakeClass(row.name);
    auto* relay = b->et.get();
    ASSERT_NE(relay, nullptr) << "the relay is found on the button's object";
    EXPECT_EQ(relay->ListenerCount(PointerEventType::PointerDown), row.registration == Registration::AtCreation ? 1u : 0u)
        << "at creation";
    h->Step();
    EXPECT_EQ(relay->ListenerCount(PointerEventType::PointerDown), row.registration == Registration::ByOwner ? 0u : 1u)
        << "after first activation";
    // Up and click must be registered together with down; a class that armed only some of them
    // would differ here.
    for (auto kind : {PointerEventType::PointerUp, PointerEventType::PointerClick})
      EXPECT_EQ(relay->ListenerCount(kind), relay->ListenerCount(PointerEventType::PointerDown));
    Discard(b);
  }
}

TEST_F(PressFeedback, EachClassGrowsOrShrinksWhilePressedAndSpringsBack) {
  for (const ClassRow& row : rows) {
    SCOPED_TRACE(row.name);
    CustomButton* b = Armed(row);
    // For example 0.5 * 1.2 = 0.6 for CustomButton, 1.0 * 1.2 = 1.2 for UIButton and 0.5 * 0.9 =
    // 0.45 for the album slot.
    const float pressed = row.rest * row.pressFactor;
    h->Press(At(b));
    h->Step();
    EXPECT_EQ(game->IsPressUIButton, row.holdsPressFlag);
    // Out-back: past the pressed size on the way, then settled on it at 0.25 s.
    float furthest = ScaleOf(b);
    // The overshoot exists only between frames of the tween, so the scale is sampled after every
    // step. A shrinking class overshoots downwards, hence the minimum for factors below 1.
    for (int f = 0; f < 15; ++f) {
      h->Step();
      furthest = row.pressFactor > 1 ? std::max(furthest, ScaleOf(b)) : std::min(furthest, ScaleOf(b));
    }
    // The kTol margin keeps a tween that merely arrives at the pressed size from counting as an
    // overshoot.
    EXPECT_TRUE(row.pressFactor > 1 ? furthest > pressed + kTol : furthest < pressed - kTol) << furthest;
    EXPECT_NEAR(ScaleOf(b), pressed, kTol);
    EXPECT_NEAR(b->transform()->localScale().y, pressed, kTol);

    h->Release();
    h->Step();
    EXPECT_FALSE(game->IsPressUIButton);
    // On its way back, not snapped (the album slot snaps to (1, 1, 1) on its click instead).
    const float first = ScaleOf(b);
    // The name is a const char*, so it is wrapped in a string to compare text instead of
    // addresses.
    if (row.name != std::string("ButtonLevelImageGalley")) {
      // Taking min and max lets one check serve both directions: between 0.5 and 0.6 for
      // CustomButton, between 0.4 and 0.5 for ButtonPenSkin.
      EXPECT_TRUE(std::min(pressed, row.rest) < first && first < std::max(pressed, row.rest)) << first;
    }
    h->StepSeconds(0.1f);
    EXPECT_NEAR(ScaleOf(b), row.rest, kTol) << "back at rest 0.1 s after the release";
    EXPECT_EQ(Entries(), row.tap);
    Discard(b);
  }
}

// One swing takes 0.4 s, so the scale is at rest after 0.4 s and at the top again after 0.8 s.
// ButtonPenSkin also peaks at 0.5 * 1.2 = 0.6, although a press shrinks it.
TEST_F(PressFeedback, EachClassPulsesBetweenOnePointTwoAndRest) {
  for (const ClassRow& row : rows) {
    SCOPED_TRACE(row.name);
    CustomButton* b = Armed(row);
    b->SetScaleLoop(true);
    EXPECT_NEAR(ScaleOf(b), row.rest * 1.2f, kTol) << "whatever the press factor";
    h->StepSeconds(0.4f);
    EXPECT_NEAR(ScaleOf(b), row.rest, 0.01f);
    h->StepSeconds(0.4f);
    EXPECT_NEAR(ScaleOf(b), row.rest * 1.2f, 0.01f);
    // Moves half a swing on, so that switching off has to jump back to rest at once, with no step
    // in between.
    h->StepSeconds(0.2f);
    b->SetScaleLoop(false);
    EXPECT_NEAR(ScaleOf(b), row.rest, kTol);
    h->StepSeconds(0.5f);
    EXPECT_NEAR(ScaleOf(b), row.rest, kTol) << "the pulse is gone";
    Discard(b);
  }
}

TEST_F(PressFeedback, RemoveEventDisarmsEachClassAndInitEventRearmsIt) {
  for (const ClassRow& row : rows) {
    SCOPED_TRACE(row.name);
    CustomButton* b = Armed(row);
    // Compared exactly later, because a disarmed button must not have its scale written by a press
    // tween at all.
    const float before = ScaleOf(b);
    b->RemoveEvent();
    Tap(b);
    h->StepSeconds(0.3f);
    EXPECT_EQ(Entries(), Log{});
    EXPECT_EQ(ScaleOf(b), before);
    EXPECT_TRUE(b->Interactable()) << "picture and ray-cast flag stay";
    EXPECT_FALSE(game->IsPressUIButton);
    // One call is enough after RemoveEvent. The full tap log must then appear exactly once, which
    // also shows that no old listener survived.
    b->InitEvent();
    Tap(b);
    EXPECT_EQ(Entries(), row.tap);
    Discard(b);
  }
}

// CustomButton is already registered at creation, and InitEvent adds to that without removing
// anything. Code that re-arms a button which may still be armed has to call RemoveEvent first.
TEST_F(PressFeedback, InitEventTwiceRunsEveryHandlerTwice) {
  CustomButton* b = Make<CustomButton>();
  h->Step();
  b->InitEvent();
  Tap(b);
  const Log& e = Entries();
  EXPECT_EQ(std::count(e.begin(), e.end(), "down"), 2);
  EXPECT_EQ(std::count(e.begin(), e.end(), "onclick"), 2);
  EXPECT_EQ(std::count(e.begin(), e.end(), "sound:pop"), 2);
}

TEST_F(PressFeedback, PressOnAPulseGrowsFromWhereItIsAndReleaseRestartsThePulse) {
  CustomButton* b = Make<CustomButton>();
  h->Step();
  b->SetScaleLoop(true);
  // Half of the 0.4 s swing from 0.6 down to 0.5, so the press catches the button strictly between
  // the two.
  h->StepSeconds(0.2f);
  h->Press(At(b));
  h->Step();
  const float atPress = ScaleOf(b);
  EXPECT_LT(atPress, 0.5f * 1.2f - 0.01f) << "mid-swing";
  EXPECT_GT(atPress, 0.5f);
  h->StepSeconds(0.25f);
  EXPECT_NEAR(ScaleOf(b), 0.6f, kTol);
  // Longer than a whole swing, so a pulse still running under the press would have pulled the
  // scale away from 0.6.
  h->StepSeconds(0.5f);
  EXPECT_NEAR(ScaleOf(b), 0.6f, kTol) << "no pulse while held";
  h->Release();
  h->Step();
  EXPECT_NEAR(ScaleOf(b), 0.6f, 0.01f) << "the pulse starts over from 1.2 times";
  h->StepSeconds(0.4f);
  EXPECT_NEAR(ScaleOf(b), 0.5f, 0.01f);
  h->StepSeconds(0.4f);
  EXPECT_NEAR(ScaleOf(b), 0.6f, 0.01f);
}

TEST_F(PressFeedback, PulseOffWhilePressedEndsAtRestWithoutASecondPulse) {
  CustomButton* b = Make<CustomButton>();
  h->Step();
  b->SetScaleLoop(true);
  h->Press(At(b));
  h->StepSeconds(0.1f);
  // Drops the scale to rest immediately, even though the pointer is still down.
  b->SetScaleLoop(false);
  EXPECT_NEAR(ScaleOf(b), 0.5f, kTol);
  h->Release();
  h->StepSeconds(0.2f);
  EXPECT_NEAR(ScaleOf(b), 0.5f, kTol);
  // The samples fall 0.2 s and 0.8 s after the release. A restarted pulse would be in mid-swing at
  // the first and back at 0.6 at the second, so either would reveal it.
  h->StepSeconds(0.6f);
  EXPECT_NEAR(ScaleOf(b), 0.5f, kTol);
}

TEST_F(PressFeedback, APulsingButtonStartsPulsingAtFirstActivation) {
  for (const char* name : {"CustomButton", "ButtonPenSkin", "ButtonLevelImageGalley"}) {
    SCOPED_TRACE(name);
    CustomButton* b = MakeClass(name);
    // Set before the first step, because the flag is picked up at first activation and
    // SetScaleLoop is not called here.
    b->scaleLoop = true;
    h->Step();
    EXPECT_NEAR(ScaleOf(b), 0.6f, 0.01f) << "from 1.2 times, whatever the press factor";
    h->StepSeconds(0.4f);
    EXPECT_NEAR(ScaleOf(b), 0.5f, 0.01f);
    Discard(b);
  }
}

TEST_F(PressFeedback, NotInteractableGreysTheButtonAndLetsTapsThrough) {
  auto* behind = Make<CustomButton>({0, 0}, 1.0f, "Behind");
  auto* front = Make<CustomButton>({0, 0}, 0.5f, "Front");
  // Replaces the usual callback, so the log tells which of the two overlapping buttons was
  // clicked: "behind" for this one, "onclick" for the front one.
  behind->OnClick.Clear();
  behind->OnClick.Add([this] { Note("behind"); });
  h->Step();
  front->SetInteractable(false);
  EXPECT_FALSE(front->Interactable());
  const engine::Color grey = front->image->color;
  EXPECT_NEAR(grey.r, 200.f / 255.f, 1e-6f);
  EXPECT_NEAR(grey.g, 200.f / 255.f, 1e-6f);
  EXPECT_NEAR(grey.b, 200.f / 255.f, 1e-6f);
  EXPECT_FLOAT_EQ(grey.a, 0.5f);
  Tap(front);
  const Log& e = Entries();
  EXPECT_NE(std::find(e.begin(), e.end(), "behind"), e.end());
  EXPECT_EQ(std::find(e.begin(), e.end(), "onclick"), e.end());

  log.clear();
  front->SetInteractable(true);
  EXPECT_EQ(front->image->color, front->normalColor);
  Tap(front);
  const Log& again = Entries();
  EXPECT_NE(std::find(again.begin(), again.end(), "onclick"), again.end());
  EXPECT_EQ(std::find(again.begin(), again.end(), "behind"), again.end());
}

TEST_F(PressFeedback, ManualInvokesRunTheCallbacksWithoutAPointer) {
  CustomButton* b = Make<CustomButton>();
  h->Step();
  // A click alone writes the last four entries of the CustomButton row; "down" and "up" belong to
  // the other two handlers, which also drive the scale.
  b->InvokeClickManual();
  EXPECT_EQ(Entries(), (Log{"observer", "tutorial", "sound:pop", "onclick"}));
  log.clear();
  b->InvokeDownManual();
  h->StepSeconds(0.25f);
  EXPECT_NEAR(ScaleOf(b), 0.6f, kTol);
  b->InvokeUpManual();
  h->StepSeconds(0.1f);
  EXPECT_NEAR(ScaleOf(b), 0.5f, kTol);
  EXPECT_EQ(Entries(), (Log{"down", "up"}));
}

TEST_F(PressFeedback, SwitchedOffSoundAndTutorialStopAreSkipped) {
  CustomButton* b = Make<CustomButton>();
  b->playSound = false;
  b->stopTutorial = false;
  b->scaleWhenClick = false;
  h->Step();
  Tap(b);
  // The CustomButton row without "tutorial" and "sound:pop"; the remaining entries keep their
  // order.
  EXPECT_EQ(Entries(), (Log{"down", "up", "observer", "onclick"}));
  EXPECT_NEAR(ScaleOf(b), 0.5f, kTol) << "no press tween";
}

// The UI delivers a press before Starts run, so a button shown the frame before a tap has not
// recorded its rest scale yet; it must not shrink to nothing.
TEST_F(PressFeedback, APressBeforeFirstActivationStillGrowsFromTheSceneScale) {
  CustomButton* b = Make<CustomButton>();
  h->Press(At(b));
  h->StepSeconds(0.3f);
  EXPECT_NEAR(ScaleOf(b), 0.6f, kTol);
  // The recorded rest must be the scene's 0.5 and not a size the press tween had already reached,
  // or the release would settle on the wrong scale.
  EXPECT_NEAR(b->scale.x, 0.5f, kTol);
  h->Release();
  h->StepSeconds(0.2f);
  EXPECT_NEAR(ScaleOf(b), 0.5f, kTol);
}

TEST_F(PressFeedback, RollBackIgnoresTapsUntilPointTwoSecondsOfRealTimeAfterTheRelease) {
  auto* b = Make<UIButton>();
  b->IDButton = "RollBack";
  h->Step();
  engine::Time::SetTimeScale(0);  // the wait counts real time
  Tap(b);
  EXPECT_EQ(std::count(Entries().begin(), Entries().end(), "action"), 1);
  Tap(b);
  h->StepSeconds(0.1f);
  EXPECT_EQ(std::count(Entries().begin(), Entries().end(), "action"), 1) << "a second tap at once is ignored";
  // Completes the 0.2 s wait, so the next tap counts. With the time scale at 0, a wait on scaled
  // time would never end.
  h->StepSeconds(0.1f);
  Tap(b);
  EXPECT_EQ(std::count(Entries().begin(), Entries().end(), "action"), 2);
}

TEST_F(PressFeedback, SettingStaysDisarmedAfterItsClickUntilItsOwnerRearmsIt) {
  auto* b = Make<UIButton>();
  b->IDButton = "Setting";
  h->Step();
  Tap(b);
  // Far beyond the 0.2 s that RollBack waits, to show that this id does not re-arm itself with
  // time.
  h->StepSeconds(1.0f);
  Tap(b);
  EXPECT_EQ(std::count(Entries().begin(), Entries().end(), "action"), 1);
  // Removing before adding keeps the handlers single, so the count goes from 1 to exactly 2.
  b->RemoveEvent();
  b->InitEvent();
  Tap(b);
  EXPECT_EQ(std::count(Entries().begin(), Entries().end(), "action"), 2);
}

TEST_F(PressFeedback, GetSkinPulsesEveryTimeItIsShown) {
  auto* b = Make<UIButton>();
  b->IDButton = "GetSkin";
  // The id is assigned after the object was made, so it is hidden and shown again to have the id
  // in place when it appears.
  b->gameObject()->SetActive(false);
  b->gameObject()->SetActive(true);
  h->Step();
  EXPECT_NEAR(ScaleOf(b), 1.2f, 0.02f) << "from 1.2 times the rest scale (1, 1, 1), one frame in";
  h->StepSeconds(0.4f);
  EXPECT_NEAR(ScaleOf(b), 1.0f, 0.01f);
  b->StopScaleBtnLoop();
  b->gameObject()->SetActive(false);
  b->gameObject()->SetActive(true);
  // No step runs after the object is shown, so the pulse must set its starting scale during
  // SetActive itself.
  EXPECT_NEAR(ScaleOf(b), 1.2f, kTol);
}

TEST_F(PressFeedback, AlbumSlotSnapsToUnitScaleBeforeItsAction) {
  auto* b = Make<ButtonLevelImageGalley>();
  h->Step();
  h->Press(At(b));
  // Long enough to settle at the pressed 0.45, so a scale of 1 at the action can only come from
  // the snap.
  h->StepSeconds(0.3f);
  h->Release();
  h->Step();
  EXPECT_EQ(b->scaleAtAction, (engine::Vec3{1, 1, 1}));
}

TEST_F(PressFeedback, ChooseColorTakesItsImageColourAndHidesItsBadgeWhenFirstShown) {
  auto* b = Make<ButtonChooseColor>();
  // Changed after creation, so the button has to read the image during the step below to see this
  // colour.
  b->image->color = {0.2f, 0.4f, 0.6f, 1};
  engine::Object* badge = h->world().CreateObject("Badge", b->transform(), true);
  b->IconRewardAds = badge;
  h->Step();
  EXPECT_EQ(b->color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_FALSE(badge->activeSelf());
}

TEST_F(PressFeedback, SwipePageRemembersTheWorldXOfThePress) {
  engine::Object* cam = h->world().CreateObject("Main Camera");
  // Set so that the button can find this camera when it turns the press position into world space.
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>();
  auto* b = Make<SwipePage>({300, 0});
  h->Step();
  Tap(b);
  // 1920 canvas units are 20 world units.
  EXPECT_NEAR(b->StartPoint.x, 300.0f * 20.0f / 1920.0f, 0.01f);
}


TEST_F(PressFeedback, ButtonsReadFromAnObjectFileAreTheOnesTheControllerPointsAt) {
  // The process id keeps test runs going on at the same time from sharing a file.
  const auto file = std::filesystem::temp_directory_path() / ("tracetint-buttons-" + std::to_string(::getpid()) + ".json");
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // loaded. The two buttons are 200 wide and 600 apart, so a press on one cannot hit the other.
  // The controller's references name an object id and a component type.
  std::ofstream(file) << R"({"objects": [
    {"id": 1, "name": "Canvas", "rect": true, "components": [{"type": "Canvas"}]},
    {"id": 2, "name": "RollBack", "rect": true, "parent": 1,
     "transform": {"sizeDelta": {"x": 200, "y": 200}, "anchoredPosition": {"x": -300, "y": 0}},
     "components": [{"type": "Image"}, {"type": "PointerEventRelay"},
                    {"type": "UIButton", "fields": {"IDButton": "RollBack", "playSound": false}}]},
    {"id": 3, "name": "Done", "rect": true, "parent": 1,
     "transform": {"sizeDelta": {"x": 200, "y": 200}, "anchoredPosition": {"x": 300, "y": 0}},
     "components": [{"type": "Image"}, {"type": "PointerEventRelay"}, {"type": "DoneButton"}]},
    {"id": 4, "name": "Controller", "components": [{"type": "GameManager", "fields": {
      "RollBackBtn": {"$ref": 2, "component": "UIButton"}, "DoneBtn": {"$ref": 3, "component": "DoneButton"}}}]}
  ]})";
  ASSERT_TRUE(h->LoadObjectFile(file.string()));
  std::filesystem::remove(file);
  auto* controller = h->Find("Controller")->GetComponent<GameManager>();
  // The cast checks that the reference resolved to the concrete class and not just to some button.
  auto* rollBack = dynamic_cast<UIButton*>(controller->RollBackBtn.get());
  ASSERT_NE(rollBack, nullptr);
  EXPECT_EQ(rollBack->IDButton, "RollBack");
  // Shows that the field was read from the file. The log expected below still starts with
  // "sound:click", so this flag does not silence the UIButton click sound.
  EXPECT_FALSE(rollBack->playSound);
  EXPECT_NE(dynamic_cast<DoneButton*>(controller->DoneBtn.get()), nullptr);
  h->Step();
  // This button was not built by Make, so the test adds its own listener to see where OnClick
  // falls in the order.
  rollBack->OnClick.Add([this] { Note("rollback"); });
  h->Press(At(rollBack));
  h->StepSeconds(0.25f);
  EXPECT_NEAR(ScaleOf(rollBack), 1.2f, kTol);
  EXPECT_TRUE(controller->IsPressUIButton);
  h->Release();
  h->Step();
  EXPECT_FALSE(controller->IsPressUIButton);
  // The undo action stops the tutorial hand too, after the listeners.
  EXPECT_EQ(Entries(), (Log{"sound:click", "tutorial", "observer", "rollback", "tutorial"}));
}


TEST_F(PressFeedback, AButtonWithoutARelayIsReportedAndIgnoresTaps) {
  // Built by hand because Make would supply a relay. The image and size are still there, so the
  // tap has something to land on.
  engine::Object* o = h->world().CreateObject("Bare", canvas->transform(), true);
  o->rectTransform()->SetSizeDelta({300, 300});
  o->AddComponent<engine::Image>();
  auto* b = o->AddComponent<UIButton>();
  b->OnClick.Add([this] { Note("onclick"); });
  // Checked before the first step: the report comes when the component is added.
  EXPECT_TRUE(h->LogContains("UIButton on 'Bare' needs a UI image and a pointer-event relay"));
  h->Step();
  Tap(b);
  // Disarming must also cope with there being no relay to remove listeners from.
  b->RemoveEvent();
  EXPECT_EQ(Entries(), Log{});
}

}  // namespace
}  // namespace button_test
