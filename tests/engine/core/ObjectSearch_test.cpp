// The world keeps its search for components of a type between frames: after every kind of change
// to the hierarchy it answers what a fresh search of the tree answers.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Two empty types, so a test can change the components of one type and check that the answer for
// the other is still right.
struct Marker : Component {};
struct Other : Component {};

// Two scene roots, one with two marked children, and an inactive branch.
struct Scene {
  World w;
  // Plain pointers into w, which owns the objects. After a case destroys one of them, its pointer
  // must not be used again.
  Object *root, *left, *right, *second, *hidden;
  Scene() {
    root = w.CreateObject("root");
    root->AddComponent<Marker>();
    left = w.CreateObject("left", root->transform());
    left->AddComponent<Marker>();
    right = w.CreateObject("right", root->transform());
    right->AddComponent<Marker>();
    second = w.CreateObject("second");
    second->AddComponent<Marker>();
    hidden = w.CreateObject("hidden", second->transform());
    hidden->AddComponent<Marker>();
    // Switched off last, after its marker is in place. Of the five markers in the scene, four are
    // then active.
    hidden->SetActive(false);
  }
};

TEST(ActiveObjectsOfType, AnswersAFreshSearchAfterEveryKindOfChange) {
  struct Case {
    const char* what;
    // Each change gets its own new Scene, so the cases do not affect each other and may destroy or
    // move whatever they like.
    std::function<void(Scene&)> change;
  };
  const Case cases[] = {
    {"nothing", [](Scene&) {}},
    {"component added", [](Scene& s) { s.right->AddComponent<Marker>(); }},
    {"component of another type added", [](Scene& s) { s.right->AddComponent<Other>(); }},
    {"component destroyed",
     [](Scene& s) {
       // Destroy only takes effect at the end of a frame, so the Step is needed before the two
       // searches are compared. DestroyImmediate, used in another case, needs none.
       s.w.Destroy(s.left->GetComponent<Marker>());
       s.w.Step(1.0f / 60);
     }},
    {"component disabled", [](Scene& s) { s.left->GetComponent<Marker>()->SetEnabled(false); }},
    {"object made under an inactive one", [](Scene& s) { s.w.CreateObject("x", s.hidden->transform())->AddComponent<Marker>(); }},
    {"object made at the root", [](Scene& s) { s.w.CreateObject("x")->AddComponent<Marker>(); }},
    {"object destroyed at once", [](Scene& s) { s.w.DestroyImmediate(s.left); }},
    {"object destroyed at the end of the frame",
     [](Scene& s) {
       s.w.Destroy(s.root);
       s.w.Step(1.0f / 60);
     }},
    {"branch deactivated", [](Scene& s) { s.root->SetActive(false); }},
    {"branch activated", [](Scene& s) { s.hidden->SetActive(true); }},
    {"reparented", [](Scene& s) { s.left->transform()->SetParent(s.right->transform()); }},
    {"moved to the root", [](Scene& s) { s.left->transform()->SetParent(nullptr); }},
    {"root moved under another", [](Scene& s) { s.second->transform()->SetParent(s.left->transform()); }},
    {"moved into an inactive branch", [](Scene& s) { s.left->transform()->SetParent(s.hidden->transform()); }},
    {"sibling order", [](Scene& s) { s.right->transform()->SetAsFirstSibling(); }},
    {"kept across scenes", [](Scene& s) { s.w.DontDestroyOnLoad(s.second); }},
  };
  for (const Case& c : cases) {
    Scene s;
    // Asked once before the change, so a stale answer would show.
    ASSERT_EQ(s.w.ActiveObjectsOfType<Marker>(), s.w.FindObjectsOfType<Marker>());
    // root, left, right and second count; hidden is inactive and left out. The fixed number also
    // guards against both searches being wrong in the same way, such as both coming back empty.
    ASSERT_EQ(s.w.ActiveObjectsOfType<Marker>().size(), 4u);
    c.change(s);
    // Comparing the vectors checks order as well as content. The sibling order case depends on
    // this, since it returns the same markers in another sequence.
    EXPECT_EQ(s.w.ActiveObjectsOfType<Marker>(), s.w.FindObjectsOfType<Marker>()) << c.what;
    // Checked even where no Other exists, so a change to one type must not leave a wrong answer
    // stored for another.
    EXPECT_EQ(s.w.ActiveObjectsOfType<Other>(), s.w.FindObjectsOfType<Other>()) << c.what;
  }
}

TEST(ActiveObjectsOfType, AFrameThatChangesNoObjectKeepsTheSearch) {
  Scene s;
  // Asked for its effect only: the search is made before the version is read, so the later
  // comparison covers just the move, the disable and the frame.
  s.w.ActiveObjectsOfType<Marker>();
  const auto version = s.w.hierarchyVersion();
  s.root->transform()->SetPosition({1, 2, 3});
  s.left->GetComponent<Marker>()->SetEnabled(false);
  s.w.Step(1.0f / 60);
  // hierarchyVersion must change only when objects or their structure do. If moving or disabling
  // raised it, the kept search would be thrown away in nearly every frame.
  EXPECT_EQ(s.w.hierarchyVersion(), version) << "moving or disabling is read each frame, not searched for";
}

}  // namespace
