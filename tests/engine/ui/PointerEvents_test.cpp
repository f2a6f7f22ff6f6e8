/*
 * Drives a simulated pointer over canvases and checks which object hears which events, and in what
 * order. The buttons carry relays whose listeners append "name:event" to one shared log. A test
 * presses, moves or releases through the harness `h`, steps the world so that the input is
 * delivered, and compares the log filtered to the kinds it cares about. Tests that act more than
 * once clear the log in between or compare the whole run. Positions are given in canvas units from
 * the centre and turned into screen pixels by `Px`.
 */
#include "UiTestUtil.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventRelay.h"

namespace engine::test {

class PointerEvents : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = MakeCanvas("Canvas");
  }
  // An image with a relay that writes "<name>:<event>" to the shared log.
  Image* Button(const char* name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
    // Without a parent the button goes straight onto the fixture's canvas. Later siblings lie on
    // top, so the order of these calls decides which of two overlapping buttons is hit.
    Image* img = MakeImage(name, parent ? parent : canvas->transform(), pos, size, kWhite);
    Listen(img->gameObject()->AddComponent<PointerEventRelay>(), name);
    return img;
  }
  // The name is taken by value and copied into each listener, because the listeners run long after
  // this call has returned.
  void Listen(PointerEventRelay* relay, std::string name) {
    const std::pair<PointerEventType, const char*> kinds[] = {
        {PointerEventType::PointerDown, "down"}, {PointerEventType::PointerUp, "up"},
        {PointerEventType::PointerClick, "click"}, {PointerEventType::BeginDrag, "begindrag"},
        {PointerEventType::Drag, "drag"}, {PointerEventType::EndDrag, "enddrag"},
        {PointerEventType::PointerEnter, "enter"}, {PointerEventType::PointerExit, "exit"},
        {PointerEventType::Move, "move"}};
    for (auto [kind, label] : kinds)
      relay->AddListener(kind, [this, name, l = std::string(label)](const PointerEventData&) {
        events.push_back(name + ":" + l);
      });
  }
  // Keeps the log's own order, whatever the order of `keep`. The character before the match must
  // be a colon, so asking for "drag" takes "A:drag" but not "A:begindrag".
  std::vector<std::string> Pressed(std::initializer_list<std::string> keep) {
    // Only the kinds a test is about, in order.
    std::vector<std::string> out;
    for (auto& e : events)
      for (auto& k : keep)
        if (e.size() >= k.size() && e.compare(e.size() - k.size(), k.size(), k) == 0 && e[e.size() - k.size() - 1] == ':')
          out.push_back(e);
    return out;
  }
  Canvas* canvas = nullptr;
  std::vector<std::string> events;
};

using V = std::vector<std::string>;

TEST_F(PointerEvents, TapGivesDownUpClickInOrder) {
  Button("A", {0, 0}, {300, 300});
  h.Tap(Px({0, 0}));
  EXPECT_EQ(Pressed({"down", "up", "click", "drag", "begindrag", "enddrag"}), (V{"A:down", "A:up", "A:click"}));
}

TEST_F(PointerEvents, PressAndReleaseInOneFrameStillClick) {
  Button("A", {0, 0}, {300, 300});
  // No step comes between press and release, so both reach the event system in the same frame and
  // neither may be lost.
  h.Press(Px({0, 0}));
  h.Release();
  h.Step();
  EXPECT_EQ(Pressed({"down", "up", "click"}), (V{"A:down", "A:up", "A:click"}));
}

TEST_F(PointerEvents, DragWhileHeldThenUpClickEndDrag) {
  Button("A", {0, 0}, {600, 600});
  h.Press(Px({0, 0}));
  h.Step();
  h.Drag(Px({0, 0}), Px({100, 0}), 3);
  h.Release();
  h.Step();
  // Three moves give one begin and three drags. The click still comes, because the release is over
  // the pressed object, and the end of the drag follows it.
  EXPECT_EQ(Pressed({"down", "up", "click", "drag", "begindrag", "enddrag"}),
            (V{"A:down", "A:begindrag", "A:drag", "A:drag", "A:drag", "A:up", "A:click", "A:enddrag"}));
}

TEST_F(PointerEvents, ClickOnlyWhenReleasedOverThePressedObject) {
  Button("A", {-300, 0}, {300, 300});
  Button("B", {300, 0}, {300, 300});
  h.Press(Px({-300, 0}));
  h.Step();
  h.Drag(Px({-300, 0}), Px({300, 0}), 2);
  h.Release();
  h.Step();
  // The up goes to the object that took the press, wherever the pointer is by then; the click also
  // needs the release to be over it.
  EXPECT_EQ(Pressed({"down", "up", "click"}), (V{"A:down", "A:up"})) << "B gets no up and nobody a click";
  // Going back over the pressed object before release clicks it.
  events.clear();
  h.Press(Px({-300, 0}));
  h.Step();
  h.Drag(Px({-300, 0}), Px({300, 0}), 2);
  h.Drag(Px({300, 0}), Px({-300, 0}), 2);
  h.Release();
  h.Step();
  EXPECT_EQ(Pressed({"down", "up", "click"}), (V{"A:down", "A:up", "A:click"}));
  // A press on nothing that ends over A clicks nothing.
  events.clear();
  h.Press(Px({0, 800}));
  h.Step();
  h.MoveTo(Px({-300, 0}));
  h.Step();
  h.Release();
  h.Step();
  EXPECT_TRUE(Pressed({"down", "up", "click"}).empty());
}

TEST_F(PointerEvents, TopmostTakesThePointerAndGroupsCanLetItThrough) {
  Image* below = Button("below", {0, 0}, {400, 400});
  Image* above = Button("above", {0, 0}, {400, 400});
  // Starts from an empty log and returns the first button to hear the press, or "none".
  auto tapped = [&] {
    events.clear();
    h.Tap(Px({0, 0}));
    auto d = Pressed({"down"});
    return d.empty() ? std::string("none") : d.front();
  };
  EXPECT_EQ(tapped(), "above:down");
  above->raycastTarget = false;
  EXPECT_EQ(tapped(), "below:down");
  above->raycastTarget = true;
  auto* group = above->gameObject()->AddComponent<CanvasGroup>();
  // The image is a raycast target again, so here it is the group alone that lets the pointer
  // through.
  group->blocksRaycasts = false;
  EXPECT_EQ(tapped(), "below:down");
  group->blocksRaycasts = true;
  // As the first sibling it now lies beneath `below`, although it was made later.
  above->transform()->SetAsFirstSibling();
  EXPECT_EQ(tapped(), "below:down") << "hierarchy order decides within a canvas";
  below->gameObject()->SetActive(false);
  EXPECT_EQ(tapped(), "above:down");
  // A canvas drawn later (higher order) is above one drawn earlier.
  below->gameObject()->SetActive(true);
  Canvas* top = MakeCanvas("Top");
  top->sortingOrder = 5;
  Button("popup", {0, 0}, {200, 200}, top->transform());
  EXPECT_EQ(tapped(), "popup:down");
  top->sortingOrder = -1;
  // The popup's canvas has dropped under the main one, where `below` is still the upper of the two
  // buttons.
  EXPECT_EQ(tapped(), "below:down");
}

TEST_F(PointerEvents, OverlayCanvasIsAboveACameraCanvas) {
  Canvas* world = MakeCanvas("World", RenderMode::ScreenSpaceCamera);
  // Even a high sorting order does not lift a camera canvas above an overlay one.
  world->sortingOrder = 100;
  Button("game", {0, 0}, {400, 400}, world->transform());
  Button("hud", {0, 0}, {400, 400});
  h.Tap(Px({0, 0}));
  EXPECT_EQ(Pressed({"down"}), V{"hud:down"});
  canvas->gameObject()->SetActive(false);
  events.clear();
  h.Tap(Px({0, 0}));
  EXPECT_EQ(Pressed({"down"}), V{"game:down"}) << "hits through the camera";
}

TEST_F(PointerEvents, WorldSpaceCanvasDrawsAndTakesTapsWhereItsTransformPutsIt) {
  canvas->gameObject()->SetActive(false);
  Canvas* world = MakeCanvas("World", RenderMode::WorldSpace);
  world->gameObject()->rectTransform()->SetSizeDelta({400, 400});
  world->transform()->SetPosition({2, 1, 0});
  // At a hundredth of its size, the 100-unit button becomes one world unit wide.
  world->transform()->SetLocalScale({0.01f, 0.01f, 1});
  world->transform()->SetLocalEulerAngles({0, 0, 45});
  Button("sign", {0, 0}, {100, 100}, world->transform());  // one world unit across
  Vec2 at = camera->WorldToScreenPoint({2, 1, 0}).xy();
  Color drawn = At(Frame(), int(at.x), int(at.y));
  EXPECT_TRUE(Near(drawn, kWhite)) << drawn << " at " << at.x << "," << at.y;
  h.Tap(at);
  EXPECT_EQ(Pressed({"down"}), V{"sign:down"});
  events.clear();
  // The square turned 45 degrees reaches 0.71 units along x; 0.75 is outside.
  h.Tap(camera->WorldToScreenPoint({2.75f, 1, 0}).xy());
  EXPECT_TRUE(Pressed({"down"}).empty());
  // Unturned, the square would reach only 0.5 along x, so a hit at 0.65 shows that the rotation
  // counts in the hit test.
  h.Tap(camera->WorldToScreenPoint({2.65f, 1, 0}).xy());
  EXPECT_EQ(Pressed({"down"}), V{"sign:down"}) << "inside the turned corner";
}

TEST_F(PointerEvents, AlphaThresholdLetsTransparentPixelsThrough) {
  Image* below = Button("below", {0, 0}, {600, 600});
  Image* shape = Button("shape", {0, 0}, {600, 600});
  // Left half opaque, right half at alpha 0.2.
  std::vector<uint8_t> px{255, 255, 255, 255, 255, 255, 255, 51};
  // The two texels are stretched over the 600-wide image, so x = 150 falls on the faint one: 51 /
  // 255 = 0.2.
  shape->sprite = Sprite::Create(std::make_shared<Texture>(2, 1, px));
  (void)below;
  auto first = [&](Vec2 p) {
    events.clear();
    h.Tap(Px(p));
    return Pressed({"down"}).front();
  };
  EXPECT_EQ(first({150, 0}), "shape:down") << "no threshold: the rectangle counts";
  // 0.2 is below 0.5, so the right half lets the tap through; with the later threshold of 0.1 the
  // same spot counts as solid.
  shape->alphaHitTestMinimumThreshold = 0.5f;
  EXPECT_EQ(first({150, 0}), "below:down");
  EXPECT_EQ(first({-150, 0}), "shape:down");
  shape->alphaHitTestMinimumThreshold = 0.1f;
  EXPECT_EQ(first({150, 0}), "shape:down");
}

TEST_F(PointerEvents, EventsGoToTheNearestRelayAboveTheGraphic) {
  Image* button = Button("button", {0, 0}, {400, 400});
  // The icon lies on top and takes the hit but has no relay, so the search goes on to its parent.
  MakeImage("icon", button->transform(), {0, 0}, {100, 100}, kRed);
  h.Tap(Px({0, 0}));
  EXPECT_EQ(Pressed({"down", "click"}), (V{"button:down", "button:click"}));
}

// Records, in its Update, what the relay had seen by then.
struct SeesPress : Component {
  bool* pressedFlag = nullptr;
  bool seenInUpdate = false;
  void Update() override {
    if (*pressedFlag) seenInUpdate = true;
  }
};

TEST_F(PointerEvents, DeliveredBeforeTheFramesUpdates) {
  Image* b = Button("A", {0, 0}, {300, 300});
  bool pressed = false;
  b->GetComponent<PointerEventRelay>()->AddListener(PointerEventType::PointerDown,
                                                   [&](const PointerEventData&) { pressed = true; });
  auto* watcher = h.world().CreateObject("w")->AddComponent<SeesPress>();
  watcher->pressedFlag = &pressed;
  h.Step();
  h.Press(Px({0, 0}));
  // Press and update share this one step. Were events delivered after the updates, the watcher
  // would have looked too early and seen nothing.
  h.Step();
  EXPECT_TRUE(watcher->seenInUpdate);
}

TEST_F(PointerEvents, ListenersAddedRemovedAndChangedDuringDispatch) {
  Image* b = MakeImage("A", canvas->transform(), {0, 0}, {300, 300}, kWhite);
  auto* relay = b->gameObject()->AddComponent<PointerEventRelay>();
  std::vector<int> calls;
  // Declared before the first listener, which needs the id, and filled in once the second has been
  // added.
  PointerEventRelay::ListenerId second = 0;
  relay->AddListener(PointerEventType::PointerClick, [&](const PointerEventData&) {
    calls.push_back(1);
    relay->RemoveListener(PointerEventType::PointerClick, second);  // debounce: takes effect next time
  });
  second = relay->AddListener(PointerEventType::PointerClick, [&](const PointerEventData&) { calls.push_back(2); });
  EXPECT_EQ(relay->triggers.size(), 1u) << "one entry per kind";
  h.Tap(Px({0, 0}));
  // The first listener removes the second in the middle of this tap, yet the second still runs;
  // only the next tap goes without it.
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  h.Tap(Px({0, 0}));
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
  // The id is already gone, and removing it again reports false.
  EXPECT_FALSE(relay->RemoveListener(PointerEventType::PointerClick, second));
  relay->RemoveAllListeners(PointerEventType::PointerClick);
  EXPECT_FALSE(relay->HasEntry(PointerEventType::PointerClick));
  h.Tap(Px({0, 0}));
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(PointerEvents, DestroyingThePressedObjectEndsThePressQuietly) {
  Image* b = Button("A", {0, 0}, {300, 300});
  // The button's own logging listener was added earlier and runs first, so "A:down" is recorded
  // before the object is marked for destruction.
  b->GetComponent<PointerEventRelay>()->AddListener(PointerEventType::PointerDown,
                                                   [&](const PointerEventData&) { Destroy(b->gameObject()); });
  h.Press(Px({0, 0}));
  h.Step(2);
  h.Release();
  h.Step();
  // With the pressed object gone, the release has nobody to tell: neither an up nor a click
  // follows.
  EXPECT_EQ(Pressed({"down", "up", "click"}), V{"A:down"});
}

TEST_F(PointerEvents, PointerOverUiAndHoverEnterExit) {
  Button("A", {0, 0}, {300, 300});
  auto& es = h.world().GetSystem<EventSystem>();
  h.MoveTo(Px({0, 800}));
  h.Step();
  EXPECT_FALSE(es.IsPointerOverGameObject());
  h.MoveTo(Px({0, 0}));
  h.Step();
  EXPECT_TRUE(es.IsPointerOverGameObject());
  h.MoveTo(Px({30, 0}));
  h.Step();
  h.Step();  // standing still is no move
  h.MoveTo(Px({0, 800}));
  h.Step();
  // Arriving gives an enter and leaving an exit, with no move beside them; the one move comes from
  // shifting by 30 inside the button.
  EXPECT_EQ(Pressed({"enter", "exit", "move"}), (V{"A:enter", "A:move", "A:exit"}));
}

}  // namespace engine::test
