/*
 * Checks that ObjectFile writes trees of objects as JSON and builds them again in a World. Most
 * tests either send BuildSample's tree through Write and a load, or load hand-written text, then
 * look at the objects, the references and the log. Marker and Linker are the components used:
 * their Fields methods decide what is stored, and their counters show when the engine called them.
 * Content that cannot be used is logged and skipped with ok still true, while text without an
 * "objects" array fails and builds nothing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "TestSprite.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/reflect/ObjectFile.h"
#include "engine/reflect/Registry.h"
#include "../../support/TestOutput.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Counts its OnEnable calls. The count is left out of Fields, so it starts at 0 in a loaded copy
// and shows only what happened there.
struct Marker : Component {
  int value = 0;
  int enables = 0;
  void OnEnable() override { ++enables; }
  void Fields(FieldVisitor& v) override { v("value", value); }
};
ENGINE_COMPONENT(Marker);

enum class Mood { Calm, Happy, Cross };

// A plain record, not a component, that holds a reference. It shows whether the loader reaches
// references below the top level of a component's fields.
struct Inner {
  std::string label;
  std::vector<Vec2> points;
  Ref<Object> owner;
  void Fields(FieldVisitor& v) {
    v("label", label);
    v("points", points);
    v("owner", owner);
  }
};

// Carries many kinds of field, with references to an object, a transform and a component. The
// Awake results are not in Fields, so they never reach the file.
struct Linker : Component {
  float speed = 1;
  int count = 0;
  int64_t big = 0;
  bool flag = false;
  double precise = 0;
  Vec3 offset{};
  Quat turn{};
  Color tint{1, 1, 1, 1};
  Rect area{};
  Mood mood = Mood::Calm;
  Ref<Object> target;
  Ref<Transform> anchor;
  Ref<Marker> marker;
  std::vector<Ref<Object>> targets;
  TestSprite icon;
  Inner inner;

  int awakes = 0;
  bool refsSetInAwake = false;
  void Awake() override {
    ++awakes;
    // Records whether the references already resolve at the moment Awake runs; looking after the
    // load would not show a reference that was filled in too late.
    refsSetInAwake = target && marker && anchor;
  }
  void Fields(FieldVisitor& v) override {
    v("speed", speed);
    v("count", count);
    v("big", big);
    v("flag", flag);
    v("precise", precise);
    v("offset", offset);
    v("turn", turn);
    v("tint", tint);
    v("area", area);
    v("mood", mood);
    v("target", target);
    v("anchor", anchor);
    v("marker", marker);
    v("targets", targets);
    v("icon", icon);
    v("inner", inner);
  }
};
ENGINE_COMPONENT(Linker);

// Looks below the given object, not in the whole World, so finding a child also confirms its place
// in the tree. Returns null when there is no such child.
Object* Child(Object* o, const char* name) {
  Transform* t = o->transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}

// Root (Linker) with children A (Marker) and B (inactive, disabled Marker); C, a rectangle, under A.
Object* BuildSample(World& w) {
  Object* root = w.CreateObject("Root");
  Object* a = w.CreateObject("A", root->transform());
  Object* b = w.CreateObject("B", root->transform());
  // The last argument makes C a rectangle, which the rectTransform() calls below depend on.
  Object* c = w.CreateObject("C", a->transform(), true);
  root->layer = 3;
  root->tag = "Player";
  root->transform()->SetLocalPosition({1.5f, -2, 0.25f});
  root->transform()->SetLocalEulerAngles({0, 0, 30});
  root->transform()->SetLocalScale({2, 2, 1});
  c->rectTransform()->SetAnchors({0, 0}, {1, 0.5f});
  c->rectTransform()->SetSizeDelta({40, 60});
  c->rectTransform()->SetAnchoredPosition({7, 8});
  a->AddComponent<Marker>()->value = 5;
  // The component's enabled flag and the object's active flag are separate. B has both switched
  // off, so each must be stored on its own.
  b->AddComponent<Marker>()->SetEnabled(false);
  b->SetActive(false);
  auto* l = root->AddComponent<Linker>();
  l->speed = 0.7f;
  l->count = -3;
  // 2^40 does not fit in 32 bits, so a path through int would lose it.
  l->big = int64_t(1) << 40;
  l->flag = true;
  // 0.1 passed through a float would come back as about 0.1000000015, which the exact comparison
  // in the round trip would catch.
  l->precise = 0.1;
  l->offset = {1, 2, 3};
  l->turn = Quat::Euler({10, 20, 30});
  l->tint = {0.2f, 0.4f, 0.6f, 0.8f};
  l->area = {1, 2, 30, 40};
  l->mood = Mood::Cross;
  l->target = a;
  l->anchor = c->transform();
  l->marker = a->GetComponent<Marker>();
  // Covers an inactive object, the object that carries the component itself, and an empty
  // reference that must keep its slot.
  l->targets = {b, root, nullptr};
  l->icon.path = "known/icon.png";
  l->inner = {"in", {{1, 2}, {3, 4}}, b};
  return root;
}

// Clears the shared log before each test, so a message left by an earlier test cannot satisfy a
// check. Tests that loop over inputs clear it again on each pass.
struct ObjectFileTest : ::testing::Test {
  void SetUp() override { Log::Clear(); }
};

}  // namespace

TEST_F(ObjectFileTest, RoundTripKeepsFieldsHierarchyFlagsAndRemapsReferences) {
  World original;
  Object* root = BuildSample(original);
  std::string text = ObjectFile::Write({root});

  // Loading into a second World keeps the copy apart from the original, so a lookup cannot find
  // the original by mistake.
  World w;
  ObjectFileResult r = ObjectFile::LoadText(w, text, "sample.prefab.json");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.roots.size(), 1u);
  EXPECT_EQ(ObjectFile::Write(r.roots), text);  // every field, flag and link survives

  // Equal texts would not reveal a field that Write leaves out both times, so the values in the
  // copy are also checked directly.
  Object* copy = r.roots[0];
  Object* a = Child(copy, "A");
  Object* b = Child(copy, "B");
  ASSERT_TRUE(a && b);
  Object* c = Child(a, "C");
  ASSERT_TRUE(c && c->rectTransform());
  // Siblings keep their order: A was created before B and must still be the first child.
  EXPECT_EQ(copy->transform()->GetChild(0)->gameObject(), a);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(copy->layer, 3);
  EXPECT_EQ(copy->tag, "Player");
  EXPECT_FALSE(b->GetComponent<Marker>()->enabled());
  EXPECT_EQ(c->rectTransform()->sizeDelta(), Vec2(40, 60));
  EXPECT_EQ(c->rectTransform()->anchoredPosition(), Vec2(7, 8));

  auto* l = copy->GetComponent<Linker>();
  ASSERT_TRUE(l);
  EXPECT_EQ(l->speed, 0.7f);
  EXPECT_EQ(l->big, int64_t(1) << 40);
  EXPECT_EQ(l->precise, 0.1);
  EXPECT_EQ(l->mood, Mood::Cross);
  // The reference must point at the copy's own A, not at the object in the original World.
  EXPECT_EQ(l->target.get(), a);
  EXPECT_EQ(l->anchor.get(), c->transform());
  EXPECT_EQ(l->marker.get(), a->GetComponent<Marker>());
  // The null entry counts too. Dropping it would leave two references and shift any that came
  // after it.
  ASSERT_EQ(l->targets.size(), 3u);
  EXPECT_EQ(l->targets[0].get(), b);
  EXPECT_EQ(l->targets[1].get(), copy);
  EXPECT_FALSE(l->targets[2]);
  EXPECT_EQ(l->icon.path, "known/icon.png");
  ASSERT_EQ(l->inner.points.size(), 2u);
  EXPECT_EQ(l->inner.points[1], Vec2(3, 4));
  EXPECT_EQ(l->inner.owner.get(), b);  // references inside nested records are remapped too
}

TEST_F(ObjectFileTest, WritesReadableKeysAndShortFloats) {
  World w;
  std::string text = ObjectFile::Write({BuildSample(w)});
  // With Root numbered 1 and A numbered 2, "parent": 1 is A's link to Root and "$ref": 2 is
  // Linker's link to A. The last three parts come from C's rectangle, B's inactive state and its
  // disabled Marker.
  for (const char* part : {R"("type": "Linker")", R"("speed": 0.7)", R"("target": {)", R"("$ref": 2)",
                           R"("component": "Marker")", R"("icon": {)", R"("$sprite": "known/icon.png")",
                           R"("parent": 1)", R"("rect": true)", R"("active": false)", R"("enabled": false)"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST_F(ObjectFileTest, AwakeAndOnEnableRunOnceAfterEverythingIsInPlace) {
  // The reference targets come after the referring object in the file.
  const char* text = R"({"objects": [
    {"id": 1, "name": "Root", "components": [{"type": "Linker", "fields": {
        "target": {"$ref": 3}, "marker": {"$ref": 3, "component": "Marker"}, "anchor": {"$ref": 2}}}]},
    {"id": 2, "name": "Hidden", "parent": 1, "active": false, "components": [{"type": "Marker"}]},
    {"id": 3, "name": "Shown", "parent": 1, "components": [{"type": "Marker"}]}]})";
  World w;
  ObjectFileResult r = ObjectFile::LoadText(w, text, "order.json");
  ASSERT_TRUE(r.ok);
  auto* l = r.roots[0]->GetComponent<Linker>();
  EXPECT_EQ(l->awakes, 1);
  // Holds only if all objects and components exist and the references are set before the first
  // Awake. Calling Awake while object 1 was being built would find objects 2 and 3 absent.
  EXPECT_TRUE(l->refsSetInAwake);
  EXPECT_EQ(w.Find("Shown")->GetComponent<Marker>()->enables, 1);
  // Find also returns inactive objects. Hidden has its Marker, but OnEnable waits until the object
  // becomes active.
  EXPECT_EQ(w.Find("Hidden")->GetComponent<Marker>()->enables, 0);
  w.Find("Hidden")->SetActive(true);
  EXPECT_EQ(w.Find("Hidden")->GetComponent<Marker>()->enables, 1);
}

TEST_F(ObjectFileTest, ChildrenListedBeforeTheirParentKeepFileOrder) {
  const char* text = R"({"objects": [
    {"id": 4, "name": "G", "parent": 3}, {"id": 2, "name": "C1", "parent": 1},
    {"id": 3, "name": "C2", "parent": 1}, {"id": 1, "name": "P"}]})";
  World w;
  ObjectFileResult r = ObjectFile::LoadText(w, text, "order.json");
  // G names parent 3 before object 3 appears, and P comes last, so links cannot be settled in one
  // pass from top to bottom. Only P lacks a parent, which leaves one root.
  ASSERT_EQ(r.roots.size(), 1u);
  Transform* p = r.roots[0]->transform();
  EXPECT_EQ(p->gameObject()->name(), "P");
  ASSERT_EQ(p->childCount(), 2);
  // C1 precedes C2 because that is their order in the file, even though their parent is listed
  // after both.
  EXPECT_EQ(p->GetChild(0)->gameObject()->name(), "C1");
  EXPECT_EQ(p->GetChild(1)->gameObject()->name(), "C2");
  ASSERT_EQ(p->GetChild(1)->childCount(), 1);
  EXPECT_EQ(p->GetChild(1)->GetChild(0)->gameObject()->name(), "G");
}

TEST_F(ObjectFileTest, LoadsUnderTheGivenParent) {
  World w;
  Object* holder = w.CreateObject("Holder");
  ObjectFileResult r = ObjectFile::LoadText(w, R"({"objects": [{"id": 1, "name": "X"}, {"id": 2, "name": "Y"}]})",
                                            "two.json", holder->transform());
  // Objects without a "parent" of their own go under the given transform and are still returned as
  // roots, in file order.
  ASSERT_EQ(r.roots.size(), 2u);
  EXPECT_EQ(holder->transform()->childCount(), 2);
  EXPECT_EQ(r.roots[1]->transform()->parent(), holder->transform());
}

// Each case builds what it can, logs one line naming file, object and field, and is checked.
TEST_F(ObjectFileTest, BadContentIsLoggedAndSkipped) {
  // The text is only the value of "objects"; the loop adds the surrounding object. The log string
  // need only be part of a logged line, so some cases stop before its end. The check looks at what
  // was built in spite of the fault.
  struct Case {
    const char* text;
    const char* log;
    std::function<void(World&)> check;
  };
  // Both helpers use the result of Find directly, so they suit only cases that build an object
  // called A. They return null if A lacks the component, which some checks rely on.
  auto marker = [](World& w) { return w.Find("A")->GetComponent<Marker>(); };
  auto linker = [](World& w) { return w.Find("A")->GetComponent<Linker>(); };
  // A few cases turn on finer rules. An "index" counts from 0, so 1 asks for a second Marker where
  // A has one. In a transform, {"x": 2} changes x alone and the scale becomes (2, 1, 1). When an
  // id is used twice, both objects are built and references go to the first. An object without a
  // valid id is named in the log by its position, #0.
  const Case cases[] = {
      {R"([{"id": 1, "name": "A", "components": [{"type": "Nope"}, {"type": "Marker", "fields": {"value": 3}}]}])",
       "bad.json: object 'A' (id 1): unknown component type 'Nope'; built without it",
       [&](World& w) { ASSERT_TRUE(marker(w)); EXPECT_EQ(marker(w)->value, 3); EXPECT_EQ(w.Find("A")->components().size(), 2u); }},
      {R"([{"id": 1, "name": "A", "components": [{"type": "Marker", "fields": {"value": "x"}}]}])",
       "bad.json: object 'A' (id 1): component 'Marker': field 'value': expected an integer, found string; skipped",
       [&](World& w) { EXPECT_EQ(marker(w)->value, 0); }},
      {R"([{"id": 1, "name": "A", "components": [{"type": "Linker", "fields": {"target": {"$ref": 42}, "count": 2}}]}])",
       "bad.json: object 'A' (id 1): component 'Linker': field 'target': reference to missing object 42; left empty",
       [&](World& w) { EXPECT_FALSE(linker(w)->target); EXPECT_EQ(linker(w)->count, 2); }},
      {R"([{"id": 1, "name": "A", "components": [{"type": "Linker", "fields": {"marker": {"$ref": 1}}}]}])",
       "bad.json: object 'A' (id 1): component 'Linker': field 'marker': object 1 ('A') has no component",
       [&](World& w) { EXPECT_FALSE(linker(w)->marker); }},
      {R"([{"id": 1, "name": "A", "components": [{"type": "Marker"}, {"type": "Linker", "fields": {"marker": {"$ref": 1, "component": "Marker", "index": 1}}}]}])",
       "bad.json: object 'A' (id 1): component 'Linker': field 'marker': object 1 ('A') has no component 'Marker' #1; left empty",
       [&](World& w) { EXPECT_FALSE(linker(w)->marker); }},
      {R"([{"id": 1, "name": "A", "components": [{"type": "Linker", "fields": {"icon": {"$sprite": "gone.png"}}}]}])",
       "bad.json: object 'A' (id 1): component 'Linker': field 'icon': unknown asset 'gone.png'",
       [&](World& w) { EXPECT_EQ(linker(w)->icon.path, ""); }},
      {R"([{"id": 1, "name": "A", "components": [{"type": "Linker", "fields": {"icon": "known/x.png"}}]}])",
       "bad.json: object 'A' (id 1): component 'Linker': field 'icon': expected {\"$sprite\": path} or null",
       [&](World& w) { EXPECT_EQ(linker(w)->icon.path, ""); }},
      {R"([{"id": 1, "name": "A", "components": [{"type": "Marker", "fields": {"value": 4, "valu": 5}}]}])",
       "bad.json: object 'A' (id 1): component 'Marker': unknown field 'valu' skipped",
       [&](World& w) { EXPECT_EQ(marker(w)->value, 4); }},
      {R"([{"id": 1, "name": "A", "colour": "red"}])", "bad.json: object 'A' (id 1): unknown key 'colour' skipped",
       [](World& w) { EXPECT_TRUE(w.Find("A")); }},
      {R"([{"id": 1, "name": "A", "parent": 9}])", "bad.json: object 'A' (id 1): parent 9 does not exist; placed at the top",
       [](World& w) { EXPECT_FALSE(w.Find("A")->transform()->parent()); }},
      {R"([{"id": 1, "name": "A", "parent": 2}, {"id": 2, "name": "B", "parent": 1}])",
       "bad.json: object 'B' (id 2): parent 1 would make a loop; placed at the top",
       [](World& w) {
         // Parents are settled in file order. A goes under B first; putting B under A would then
         // close the loop, so B goes to the top and A stays below it.
         EXPECT_FALSE(w.Find("B")->transform()->parent());
         EXPECT_EQ(w.Find("A")->transform()->parent(), w.Find("B")->transform());
       }},
      {R"([{"id": 1, "name": "A", "transform": {"localPosition": 5, "localScale": {"x": 2}}}])",
       "bad.json: object 'A' (id 1): transform: field 'localPosition': expected {\"x\", \"y\", \"z\"}, found number",
       [](World& w) { EXPECT_EQ(w.Find("A")->transform()->localScale(), Vec3(2, 1, 1)); }},
      {R"([{"id": 1, "name": "A"}, {"id": 1, "name": "B", "components": [{"type": "Linker", "fields": {"target": {"$ref": 1}}}]}])",
       "bad.json: object 'B' (id 1): id 1 is used twice",
       [](World& w) { EXPECT_EQ(w.Find("B")->GetComponent<Linker>()->target.get(), w.Find("A")); }},
      {R"([{"name": "A"}])", "bad.json: object 'A' (#0): no valid id", [](World& w) { EXPECT_TRUE(w.Find("A")); }},
  };
  for (const Case& c : cases) {
    Log::Clear();
    // A fresh World for each case means that Find("A") can only return the object built from this
    // text.
    World w;
    std::string text = std::string(R"({"objects": )") + c.text + "}";
    ObjectFileResult r = ObjectFile::LoadText(w, text, "bad.json");
    // Faults inside the objects do not make the load fail; ok turns false only when the file as a
    // whole cannot be used.
    EXPECT_TRUE(r.ok) << c.text;
    EXPECT_TRUE(Log::Contains(c.log)) << c.text << "\nwanted: " << c.log;
    c.check(w);
  }
}

TEST_F(ObjectFileTest, TextThatIsNotAnObjectFileBuildsNothing) {
  // The first three texts do not parse, and the others are valid JSON without an "objects" array.
  // The third holds a complete object before its stray comma, yet even that one must not be built.
  for (const char* text : {"", "{", R"({"objects": [{"id": 1, "name": "A"},]})", "[]", R"({"things": []})",
                           R"({"objects": {}})"}) {
    Log::Clear();
    World w;
    ObjectFileResult r = ObjectFile::LoadText(w, text, "broken.json");
    EXPECT_FALSE(r.ok) << text;
    EXPECT_TRUE(r.roots.empty());
    EXPECT_EQ(w.ObjectCount(), 0u) << text;
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "broken.json: ")) << text;
  }
}

TEST_F(ObjectFileTest, FilesRoundTripAndAMissingFileLoadsNothing) {
  auto dir = test_support::OutputPath("reflect_objectfile_test");
  // WriteFile does not create folders, as the no_such_dir case below shows, so this one must exist
  // before the first write.
  std::filesystem::create_directories(dir);
  std::string path = (dir / "sample.prefab.json").string();
  World w;
  Object* root = BuildSample(w);
  ASSERT_TRUE(ObjectFile::WriteFile(path, {root}));
  ObjectFileResult r = ObjectFile::LoadFile(w, path);
  ASSERT_TRUE(r.ok);
  // The copy lives in the same World as the original, so the texts can match only if the ids
  // written are not numbers unique to each object in that World.
  EXPECT_EQ(ObjectFile::Write(r.roots), ObjectFile::Write({root}));

  // Taken after the first load, because the World already holds the original tree and its copy.
  size_t before = w.ObjectCount();
  ObjectFileResult missing = ObjectFile::LoadFile(w, (dir / "absent.json").string());
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(w.ObjectCount(), before);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "absent.json' cannot be read"));

  // A failed write leaves the old file as it was.
  EXPECT_FALSE(ObjectFile::WriteFile((dir / "no_such_dir" / "x.json").string(), {root}));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot be written"));
  std::filesystem::remove_all(dir);
}

TEST_F(ObjectFileTest, ReferencesOutsideTheWrittenTreesAreWrittenAsNull) {
  World w;
  Object* root = w.CreateObject("Root");
  Object* other = w.CreateObject("Other");
  // Other is in the same World but not below Root, so the file has no id by which to name it.
  root->AddComponent<Linker>()->target = other;
  std::string text = ObjectFile::Write({root});
  EXPECT_NE(text.find(R"("target": null)"), std::string::npos) << text;
  // The loss is logged, since the written null would otherwise look like a reference that was
  // never set.
  EXPECT_TRUE(Log::Contains("field 'target': 'Other' is outside the written objects; written as null"));
}

TEST_F(ObjectFileTest, ScenesLoadByNameFromTheAssetsFolder) {
  // The assets root is shared state, so the old value is kept and put back at the end for the
  // tests that follow.
  std::string saved = Paths::AssetsRoot();
  Paths::SetAssetsRoot(TRACETINT_SOURCE_DIR "/tests/engine/reflect/fixtures");
  World w;
  ASSERT_TRUE(w.LoadScene("Mini"));
  EXPECT_EQ(w.activeScene().name, "Mini");
  Object* root = w.Find("SceneRoot");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetComponent<Marker>()->value, 7);
  // Loading a scene also brings its objects to life: OnEnable has already run once when LoadScene
  // returns.
  EXPECT_EQ(root->GetComponent<Marker>()->enables, 1);
  EXPECT_TRUE(root->transform()->Find("Child"));

  EXPECT_FALSE(w.LoadScene("Absent"));
  EXPECT_TRUE(Log::Contains("Absent.scene.json' cannot be read"));
  // A failed load keeps the current scene. The pointer is the same, so the objects were not torn
  // down and built again.
  EXPECT_EQ(w.Find("SceneRoot"), root);
  EXPECT_EQ(w.activeScene().name, "Mini");

  auto op = w.LoadSceneAsync("Mini");
  // The load finishes during World steps, so the test has to drive them. The limit of ten keeps a
  // load that never completes from hanging the test.
  for (int i = 0; i < 10 && !op->isDone; ++i) w.Step(1 / 60.f);
  EXPECT_TRUE(op->succeeded);
  EXPECT_NE(w.Find("SceneRoot"), nullptr);
  // One Marker means that the new scene replaced the old one; had its objects been added beside
  // the old ones, there would be two.
  EXPECT_EQ(w.FindObjectsOfType<Marker>().size(), 1u);
  Paths::SetAssetsRoot(saved);
}

// Every value of a real file, replaced by each other kind of JSON value, still loads: whatever
// the reader cannot use is logged and skipped, and nothing throws.
TEST_F(ObjectFileTest, AnyValueOfTheWrongKindIsSurvived) {
  World source;
  nlohmann::json doc = nlohmann::json::parse(ObjectFile::Write({BuildSample(source)}));
  // Holds paths, not pointers to nodes, because each path is applied to a new copy of the
  // document.
  std::vector<nlohmann::json::json_pointer> nodes;
  std::function<void(const nlohmann::json&, const nlohmann::json::json_pointer&)> walk =
      [&](const nlohmann::json& j, const nlohmann::json::json_pointer& at) {
        // Containers are recorded as well as single values, so whole objects and lists get
        // replaced too. The document itself, whose path is empty, is left out.
        if (!at.empty()) nodes.push_back(at);
        if (j.is_object())
          for (auto it = j.begin(); it != j.end(); ++it) walk(*it, at / it.key());
        if (j.is_array())
          for (size_t i = 0; i < j.size(); ++i) walk(j[i], at / i);
      };
  walk(doc, nlohmann::json::json_pointer());
  // Guards against an empty pass: if the walk found few nodes, the loops below would prove little.
  ASSERT_GT(nodes.size(), 100u);
  // Each kind is tried at each path, even where it happens to fit. 1e40 is a valid double but too
  // large for a float or any integer field, and -1 is an integer that cannot be an id in use here.
  const nlohmann::json kinds[] = {nullptr, true, -1, 1e40, "text", nlohmann::json::array(), nlohmann::json::object()};
  for (const auto& at : nodes) {
    for (const auto& kind : kinds) {
      // A new copy each time keeps exactly one value changed, so a failure points to one path and
      // one kind.
      nlohmann::json bad = doc;
      bad[at] = kind;
      World w;
      ObjectFileResult r;
      ASSERT_NO_THROW(r = ObjectFile::LoadJson(w, bad, "kinds.json")) << at.to_string();
      // Only replacing "objects" itself can make the load fail, and even there the empty array is
      // accepted as a file with no objects.
      bool shapeBroken = at.to_string() == "/objects";
      EXPECT_EQ(r.ok, !shapeBroken || kind.is_array()) << at.to_string() << " = " << kind.dump();
      if (!r.ok) {
        EXPECT_EQ(w.ObjectCount(), 0u);
      }
    }
  }
}

// A scene kept as one file per subsystem: the parts' objects join the scene's own and refer to
// each other by the shared ids; a part that is missing, malformed or outside the folder is logged
// and the rest is built.
TEST_F(ObjectFileTest, PartsJoinTheFileThatListsThem) {
  auto dir = test_support::OutputPath("reflect_objectfile_parts");
  // Removes what a run that stopped early may have left, so that Absent.json is really absent.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Scene");
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // LoadFile reads it.
  auto write = [&](const std::filesystem::path& p, const char* text) { std::ofstream(p) << text; };
  // Part names are relative to the folder of this file. Of the five, only Pens.json can be used;
  // the others are absent, cut short, outside the folder and not a string.
  write(dir / "Main.scene.json", R"({"objects": [{"id": 1, "name": "Root"},
      {"id": 2, "name": "Holder", "parent": 1,
       "components": [{"type": "Linker", "fields": {"target": {"$ref": 10}}}]}],
    "parts": ["Scene/Pens.json", "Scene/Absent.json", "Scene/Broken.json", "../Main.scene.json", 4]})");
  // Links cross the files in both directions: Pen names parent 1 from the main file, and Holder
  // there refers to Pen's id 10.
  write(dir / "Scene" / "Pens.json", R"({"objects": [{"id": 10, "name": "Pen", "parent": 1,
      "components": [{"type": "Marker", "fields": {"value": 3}}]}]})");
  write(dir / "Scene" / "Broken.json", R"({"objects": )");
  World w;
  ObjectFileResult r = ObjectFile::LoadFile(w, (dir / "Main.scene.json").string());
  ASSERT_TRUE(r.ok);
  // Pen has its parent in the other file, so it must hang below Root and not appear as a second
  // root.
  ASSERT_EQ(r.roots.size(), 1u);
  ASSERT_NE(r.roots[0]->transform()->Find("Pen"), nullptr);
  Object* pen = r.roots[0]->transform()->Find("Pen")->gameObject();
  EXPECT_EQ(pen->GetComponent<Marker>()->value, 3);
  EXPECT_EQ(w.Find("Holder")->GetComponent<Linker>()->target.get(), pen);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Absent.json' cannot be read"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Broken.json' is not"));
  // This part is refused for its path, with a message that differs from the one for a file that
  // cannot be read.
  EXPECT_TRUE(Log::Contains(LogLevel::Error, R"(part "../Main.scene.json" is not a file name inside)"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "part 4 is not a file name inside"));
  std::filesystem::remove_all(dir);
}
