/*
 * Copies a small object tree with Instantiate and checks what becomes of its references, flags,
 * values and pose. The two component types name their copied data in Fields and are registered so
 * that a copy can create them; members left out of Fields record what happens to each instance.
 * TemplateScene builds a fresh World for a test, with references that point inside the tree,
 * outside it and back to its root. The copy must point into itself for the first and last kind and
 * share the target of the second.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

using namespace engine;

namespace {

struct ClonePart : Component {
  int value = 0;
  // Not listed in Fields, so a copy starts at 0 and counts only its own wakes.
  int awakes = 0;
  void Awake() override { ++awakes; }
  void Fields(FieldVisitor& v) override { v("value", value); }
};
// Without this registration Instantiate would leave the component out of the copy and log an
// error, as the last test shows for another type.
ENGINE_COMPONENT(ClonePart);

// Holds one reference of each kind that copying must handle: object, component, Transform and
// list, with targets inside and outside the tree.
struct CloneLink : Component {
  Ref<Object> inner;
  Ref<ClonePart> innerPart;
  Ref<Object> outside;
  Ref<ClonePart> outsidePart;
  Ref<ClonePart> secondPart;  // the second of two parts on one object
  Ref<Transform> self;
  std::vector<Ref<Object>> both;
  float speed = 2.5f;

  int awakes = 0;
  // Taken at the moment of Awake: a check made after Instantiate returns could not tell whether
  // the references were set before or after it.
  Object* innerSeenInAwake = nullptr;
  ClonePart* innerPartSeenInAwake = nullptr;
  void Awake() override {
    ++awakes;
    innerSeenInAwake = inner.get();
    innerPartSeenInAwake = innerPart.get();
  }
  void Fields(FieldVisitor& v) override {
    v("inner", inner);
    v("innerPart", innerPart);
    v("outside", outside);
    v("outsidePart", outsidePart);
    v("secondPart", secondPart);
    v("self", self);
    v("both", both);
    v("speed", speed);
  }
};
ENGINE_COMPONENT(CloneLink);

struct TemplateScene {
  // Members are initialised in the order they are declared, so the world must stay first and each
  // parent must stand above its child.
  World w;
  Object* outside = w.CreateObject("Outside");
  Object* tpl = w.CreateObject("Template");
  Object* inner = w.CreateObject("Inner", tpl->transform());
  Object* hidden = w.CreateObject("Hidden", inner->transform());
  CloneLink* link = nullptr;
  TemplateScene() {
    // The parts carry 1, 2 and 3, so a reference that ends at the wrong one is seen by its value.
    outside->AddComponent<ClonePart>()->value = 1;
    inner->AddComponent<ClonePart>()->value = 2;
    auto* second = inner->AddComponent<ClonePart>();
    second->value = 3;
    // The component is disabled and its object is inactive. These are separate flags, and the copy
    // must keep both.
    hidden->AddComponent<ClonePart>()->SetEnabled(false);
    hidden->SetActive(false);
    link = tpl->AddComponent<CloneLink>();
    link->inner = inner;
    link->innerPart = inner->GetComponent<ClonePart>();
    link->outside = outside;
    link->outsidePart = outside->GetComponent<ClonePart>();
    link->secondPart = second;
    link->self = tpl->transform();
    link->both = {inner, outside};
    // Differs from the default of 2.5, so a field that was not copied would show.
    link->speed = 4;
    tpl->transform()->SetLocalPosition({3, 4, 0});
  }
};

}  // namespace

TEST(Instantiate, RemapsReferencesInsideTheTreeAndKeepsThoseOutside) {
  TemplateScene s;
  Object* copy = Instantiate(s.tpl);
  ASSERT_TRUE(copy);
  ASSERT_NE(copy, s.tpl);
  Object* inner = copy->transform()->Find("Inner")->gameObject();
  ASSERT_NE(inner, s.inner);
  auto* link = copy->GetComponent<CloneLink>();
  ASSERT_TRUE(link);
  EXPECT_EQ(link->inner.get(), inner);
  EXPECT_EQ(link->innerPart.get(), inner->GetComponent<ClonePart>());
  EXPECT_EQ(link->self.get(), copy->transform());
  ASSERT_TRUE(link->secondPart);
  // GetComponent gives the first part, so the second is recognised by its owner and its value of
  // 3. Matching by type alone would end at the part with 2.
  EXPECT_EQ(link->secondPart->gameObject(), inner);
  EXPECT_EQ(link->secondPart->value, 3);
  EXPECT_EQ(link->outside.get(), s.outside);
  EXPECT_EQ(link->outsidePart.get(), s.outside->GetComponent<ClonePart>());
  ASSERT_EQ(link->both.size(), 2u);
  // The list keeps its order, and each element is treated by itself: the first is remapped, the
  // second still points outside.
  EXPECT_EQ(link->both[0].get(), inner);
  EXPECT_EQ(link->both[1].get(), s.outside);
  EXPECT_EQ(link->speed, 4);
  EXPECT_EQ(inner->GetComponent<ClonePart>()->value, 2);
  EXPECT_EQ(copy->transform()->localPosition(), Vec3(3, 4, 0));
  // The template is left as it was.
  EXPECT_EQ(s.link->inner.get(), s.inner);
  EXPECT_EQ(s.link->self.get(), s.tpl->transform());
}

TEST(Instantiate, AwakeOfTheCopySeesItsReferencesAlreadySet) {
  TemplateScene s;
  Object* copy = Instantiate(s.tpl);
  auto* link = copy->GetComponent<CloneLink>();
  Object* inner = copy->transform()->Find("Inner")->gameObject();
  EXPECT_EQ(link->awakes, 1);
  EXPECT_EQ(link->innerSeenInAwake, inner);
  EXPECT_EQ(link->innerPartSeenInAwake, inner->GetComponent<ClonePart>());
}

TEST(Instantiate, CopiesActiveFlagsAndEnabledStates) {
  TemplateScene s;
  Object* copy = Instantiate(s.tpl);
  // Find takes a path of names and must reach the child even though it is inactive.
  Transform* hidden = copy->transform()->Find("Inner/Hidden");
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
  auto* part = hidden->gameObject()->GetComponent<ClonePart>();
  EXPECT_FALSE(part->enabled());
  EXPECT_EQ(part->awakes, 0);

  // An inactive template gives an inactive copy that wakes when switched on.
  s.tpl->SetActive(false);
  Object* dormant = Instantiate(s.tpl);
  EXPECT_FALSE(dormant->activeSelf());
  auto* link = dormant->GetComponent<CloneLink>();
  EXPECT_EQ(link->awakes, 0);
  // Waking was put off, not skipped: it happens once, now, and the references set during copying
  // are still there.
  dormant->SetActive(true);
  EXPECT_EQ(link->awakes, 1);
  EXPECT_EQ(link->innerSeenInAwake, dormant->transform()->Find("Inner")->gameObject());
}

TEST(Instantiate, PlacesTheCopyUnderTheParentOrAtAPose) {
  TemplateScene s;
  Object* holder = s.w.CreateObject("Holder");
  holder->transform()->SetLocalPosition({10, 0, 0});
  // With only a parent the local position is kept, which puts this copy at (10 + 3, 4, 0) in the
  // world.
  Object* local = Instantiate(s.tpl, holder->transform());
  EXPECT_EQ(local->transform()->parent(), holder->transform());
  EXPECT_EQ(local->transform()->localPosition(), Vec3(3, 4, 0));
  // With true the world position is kept instead, so the local x becomes 3 - 10 = -7.
  Object* kept = Instantiate(s.tpl, holder->transform(), true);
  EXPECT_EQ(kept->transform()->position(), Vec3(3, 4, 0));
  Object* posed = Instantiate(s.tpl, Vec3{-1, -2, 0}, Quat{});
  EXPECT_EQ(posed->transform()->position(), Vec3(-1, -2, 0));
}

TEST(Instantiate, CopiesOfCopiesAreIndependent) {
  TemplateScene s;
  Object* first = Instantiate(s.tpl);
  Object* second = Instantiate(first);
  auto* l1 = first->GetComponent<CloneLink>();
  auto* l2 = second->GetComponent<CloneLink>();
  EXPECT_EQ(l2->inner.get(), second->transform()->Find("Inner")->gameObject());
  EXPECT_NE(l2->inner.get(), l1->inner.get());
  // Destroying the first copy shows whether the second still leans on it; its inner object must be
  // its own.
  s.w.DestroyImmediate(first);
  EXPECT_FALSE(l2->inner.get() == nullptr);
  EXPECT_EQ(l2->outside.get(), s.outside);
}

TEST(Instantiate, ACopyOfATreeWithAnUnregisteredComponentSaysSo) {
  // Deliberately not registered, so a copy cannot create it.
  struct Unlisted : Component {};
  Log::Clear();
  World w;
  Object* o = w.CreateObject("Odd");
  o->AddComponent<Unlisted>();
  o->AddComponent<ClonePart>()->value = 9;
  Object* copy = Instantiate(o);
  // The call still returns a copy with the parts it could make, so a caller learns of the loss
  // from the log and not from a null result.
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetComponent<ClonePart>()->value, 9);
  EXPECT_FALSE(copy->GetComponent<Unlisted>());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Instantiate 'Odd': object 'Odd' (id 1): unknown component type"));
}
