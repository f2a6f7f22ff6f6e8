/*
 * Checks how settings, templates, pictures and sounds are loaded from the resource folder, at once
 * by name or in the background through references. Each test writes small files into a scratch
 * folder, loads them and looks at the result, the caches and the log. Background work is read on a
 * worker thread, but its callbacks run on the main thread during a world step, so tests must step
 * the world before expecting a result. The caches are shared by the whole process and are cleared
 * around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <mutex>
#include <thread>

#include "../audio/AudioTestSupport.h"
#include "engine/assets/AssetReference.h"
#include "engine/audio/AudioSource.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Png.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCache.h"

namespace engine {

// A component with one asset field and one plain field, enough to see that a template fills in
// both. The names passed to the visitor are the keys used under "fields" in the prefab text.
struct Card : Component {
  SpriteRef picture;
  int number = 0;
  void Fields(FieldVisitor& v) override {
    v("picture", picture);
    v("number", number);
  }
};
// Makes the type known by name, which is how "type": "Card" in a prefab finds it.
ENGINE_COMPONENT(Card);

// A settings record that is no component. Its defaults for Speed and Title differ from the values
// in the test file, so a value that was read can be told from one left alone; Scale is absent from
// the file on purpose of the default check.
struct Catalogue {
  int Speed = 1;
  std::string Title = "none";
  float Scale = 2.5f;
  std::vector<AssetReference> Level;
  void Fields(FieldVisitor& v) {
    v("Speed", Speed);
    v("Title", Title);
    v("Scale", Scale);
    v("Level", Level);
  }
};

namespace {

namespace fs = std::filesystem;

class AssetsTest : public ::testing::Test {
 protected:
  // The caches are emptied before anything is loaded, because paths such as "Levels/card.png"
  // recur in test after test and an old entry would hide a failed read. Files carry the endings
  // .prefab.json and .asset.json, while loads name them without.
  void SetUp() override {
    Resources::Clear();
    SpriteCache::Clear();
    Log::Clear();
    Picture("Levels/card.png");
    Picture("Levels/other.png");
    Write("Levels/level_03.prefab.json", R"({"objects": [
        {"id": 1, "name": "Level", "components": [{"type": "Card", "fields": {"number": 3,
          "picture": {"$sprite": "Levels/card.png"}}}]},
        {"id": 2, "name": "Child", "parent": 1}]})");
    Write("Data Level.asset.json", R"({"Speed": 3, "Title": "Levels", "Level": [{"$asset": "Levels/level_03"}]})");
  }
  // Runs before the members are destroyed, so the caches let go while the world and the scratch
  // folder still exist.
  void TearDown() override {
    Resources::Clear();
    SpriteCache::Clear();
  }
  // Creates the folders it needs and replaces an existing file. The stream is a temporary, closed
  // at the end of the statement, so the text is on disk before the next load. Binary mode keeps
  // PNG bytes unchanged.
  void Write(const std::string& rel, const std::string& text) {
    fs::path p = assets_.resources() / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void Picture(const std::string& rel) {
    // 2 x 2 pixels of four bytes each make the 16 bytes.
    PixelImage img{2, 2, std::vector<uint8_t>(16, 200)};
    auto bytes = Png::Encode(img);
    Write(rel, std::string(bytes.begin(), bytes.end()));
  }
  // Steps frames until the load is done, with a 1 ms pause between them to give the worker time.
  // It gives up after 600 frames and returns false, so a stuck load fails the test instead of
  // hanging it. A handle that is already done costs no frame.
  bool StepUntilDone(const AssetLoadHandle& h) {
    for (int i = 0; i < 600 && !h.isDone(); ++i) {
      world_.Step(1.0f / 60);
      if (!h.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return h.isDone();
  }

  // Declared before the world so that it is destroyed after it: the world's loader may still be
  // reading from this folder while it shuts down.
  testsupport::ScratchAssets assets_;
  World world_;
};

TEST_F(AssetsTest, SettingsAssetIsReadByNameAndCached) {
  auto c = Resources::Load<Catalogue>("Data Level");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Speed, 3);
  EXPECT_EQ(c->Title, "Levels");
  EXPECT_FLOAT_EQ(c->Scale, 2.5f) << "a missing key keeps the default";
  ASSERT_EQ(c->Level.size(), 1u);
  EXPECT_EQ(c->Level[0].path(), "Levels/level_03");
  // Compares pointers: the second load returns the same object, not an equal copy.
  EXPECT_EQ(Resources::Load<Catalogue>("Data Level"), c);
}

TEST_F(AssetsTest, MissingOrBrokenAssetsGiveNullWithTheirNameLogged) {
  EXPECT_FALSE(Resources::Load<Catalogue>("Audio global"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "'Audio global' not found"));
  EXPECT_FALSE(Resources::Load<Template>("Audio player"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Template 'Audio player' not found"));
  // The text stops in the middle of the object, so it cannot be parsed; the log line must still
  // name the asset.
  Write("Broken.asset.json", "{\"Speed\": ");
  EXPECT_FALSE(Resources::Load<Catalogue>("Broken"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Broken"));
  EXPECT_FALSE(Resources::Load<Catalogue>("../escape"));
  // Not remembered: once the file exists it is found.
  Write("Audio global.asset.json", "{}");
  EXPECT_TRUE(Resources::Load<Catalogue>("Audio global"));
}

TEST_F(AssetsTest, TemplateInstantiatesCopiesUnderAParent) {
  auto t = Resources::Load<Template>("Levels/level_03");
  ASSERT_TRUE(t);
  // The template answers for its root's components before any instance exists.
  EXPECT_TRUE(t->RootHasComponent("Card"));
  EXPECT_FALSE(t->RootHasComponent("LevelManager"));
  Object* parent = world_.CreateObject("Parent_Level");
  Object* a = Instantiate(*t, parent->transform());
  Object* b = Instantiate(*t, parent->transform());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(parent->transform()->childCount(), 2);
  EXPECT_EQ(a->GetComponent<Card>()->number, 3);
  EXPECT_EQ(a->transform()->childCount(), 1);
  // The instances are separate objects but share one sprite, so copies of a level do not decode
  // its pictures again.
  EXPECT_EQ(a->GetComponent<Card>()->picture.sprite, b->GetComponent<Card>()->picture.sprite);
}

TEST_F(AssetsTest, AsyncLoadCompletesOnTheMainThreadWithPicturesDecoded) {
  auto c = Resources::Load<Catalogue>("Data Level");
  AssetReference& ref = c->Level[0];
  EXPECT_FALSE(ref.OperationHandle().valid());
  AssetLoadHandle h = ref.LoadAssetAsync();
  EXPECT_TRUE(h.valid());
  // A load is not finished when the call returns, however small the file. That leaves room to
  // attach a callback before the first step can complete it.
  EXPECT_FALSE(h.isDone());
  EXPECT_EQ(h.status(), AsyncStatus::None);
  int calls = 0;
  std::thread::id thread;
  h.OnCompleted([&](const AssetLoadHandle& done) {
    ++calls;
    thread = std::this_thread::get_id();
    EXPECT_EQ(done.status(), AsyncStatus::Succeeded);
  });
  ASSERT_TRUE(StepUntilDone(h));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_EQ(h.status(), AsyncStatus::Succeeded);
  ASSERT_TRUE(h.result());
  EXPECT_TRUE(SpriteCache::Contains("Levels/card.png")) << "decoded by the loader, before any instance";
  EXPECT_TRUE(h.result()->Instantiate(world_));
  // Asking again after success hands back the finished load.
  EXPECT_EQ(ref.LoadAssetAsync(), h);
  int late = 0;
  // On a finished load the callback runs inside OnCompleted itself, so a late caller needs no
  // further step.
  h.OnCompleted([&](const AssetLoadHandle&) { ++late; });
  EXPECT_EQ(late, 1);
}

TEST_F(AssetsTest, SecondRequestWhileLoadingSharesTheLoad) {
  AssetReference ref("Levels/level_03");
  AssetLoadHandle first = ref.LoadAssetAsync();
  AssetLoadHandle second = ref.LoadAssetAsync();
  EXPECT_EQ(first, second);
  EXPECT_EQ(world_.GetSystem<AssetLoader>().pending(), 1u);
  // The handles are equal, yet both callbacks are kept and called.
  int calls = 0;
  first.OnCompleted([&](const AssetLoadHandle&) { ++calls; });
  second.OnCompleted([&](const AssetLoadHandle&) { ++calls; });
  // Another reference to the same file ends with the same template.
  AssetReference other("Levels/level_03");
  AssetLoadHandle third = other.LoadAssetAsync();
  ASSERT_TRUE(StepUntilDone(first));
  ASSERT_TRUE(StepUntilDone(third));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(first.result(), third.result());
  EXPECT_EQ(world_.GetSystem<AssetLoader>().pending(), 0u);
}

TEST_F(AssetsTest, FailedLoadReportsFailureAndCanBeRetried) {
  Write("Levels/bad.prefab.json", "{\"objects\": 5}");
  for (const char* path : {"Levels/missing", "Levels/bad", ""}) {
    SCOPED_TRACE(path);
    // Cleared on each pass, so the line found below comes from this load and not from the one
    // before.
    Log::Clear();
    AssetReference ref(path);
    AssetLoadHandle h = ref.LoadAssetAsync();
    bool called = false;
    h.OnCompleted([&](const AssetLoadHandle& d) { called = d.status() == AsyncStatus::Failed; });
    ASSERT_TRUE(StepUntilDone(h));
    EXPECT_EQ(h.status(), AsyncStatus::Failed);
    EXPECT_FALSE(h.result());
    EXPECT_TRUE(called);
    EXPECT_FALSE(Log::Lines().empty());
    // A new request on the same reference starts over, which is what makes a retry possible.
    EXPECT_NE(ref.LoadAssetAsync(), h) << "a failed load is not handed out again";
  }
  // The same path failed above. It succeeds now that the file exists, so a failure is not
  // remembered by path either.
  Write("Levels/missing.prefab.json", R"({"objects": [{"id": 1, "name": "Late"}]})");
  AssetReference ref("Levels/missing");
  AssetLoadHandle h = ref.LoadAssetAsync();
  ASSERT_TRUE(StepUntilDone(h));
  EXPECT_EQ(h.status(), AsyncStatus::Succeeded);
}

TEST_F(AssetsTest, TemplateClipsLoadWithTheTemplate) {
  testsupport::WriteWav(assets_.resources() / "Sounds/pop.wav", 0.25f);
  Write("Audio player.prefab.json", R"({"objects": [{"id": 1, "name": "Audio player", "components": [
      {"type": "AudioSource", "fields": {"clip": {"$clip": "Sounds/pop.wav"}, "loop": true, "volume": 0.5}}]}]})");
  // Emptied first, so the clip found after the load can only have been put there by the template's
  // load, before any instance is made.
  ClipCache::Clear();
  AssetReference ref("Audio player");
  AssetLoadHandle h = ref.LoadAssetAsync();
  ASSERT_TRUE(StepUntilDone(h));
  EXPECT_TRUE(ClipCache::Contains("Sounds/pop.wav"));
  Object* o = h.result()->Instantiate(world_);
  ASSERT_TRUE(o);
  auto* src = o->GetComponent<AudioSource>();
  ASSERT_TRUE(src);
  ASSERT_TRUE(src->clip);
  EXPECT_EQ(src->clip->name(), "pop");
  EXPECT_TRUE(src->loop);
  EXPECT_FLOAT_EQ(src->volume(), 0.5f);
  EXPECT_FALSE(src->playOnAwake);
  // The fixture's TearDown does not empty this cache, so the test does it itself.
  ClipCache::Clear();
}

TEST_F(AssetsTest, AssetFieldRefusesUnknownTemplates) {
  Write("Bad refs.asset.json", R"({"Level": [{"$asset": "Levels/level_03"}, {"$asset": "Levels/nope"}]})");
  auto c = Resources::Load<Catalogue>("Bad refs");
  ASSERT_TRUE(c);
  // The unknown entry stays in the list with an invalid key, so the entries after it would keep
  // their index.
  ASSERT_EQ(c->Level.size(), 2u);
  EXPECT_TRUE(c->Level[0].RuntimeKeyIsValid());
  EXPECT_FALSE(c->Level[1].RuntimeKeyIsValid());
  EXPECT_TRUE(Log::Contains("Levels/nope"));
}

TEST_F(AssetsTest, UnloadUnusedFreesWhatNoLiveObjectHolds) {
  auto held = SpriteCache::Load("Levels/card.png");
  SpriteCache::Load("Levels/other.png");
  Object* o = world_.CreateObject("Holder");
  o->AddComponent<Card>()->picture = SpriteRef(held);
  // From here the component on the live object is the test's only hold on the picture.
  held.reset();
  auto keptSettings = Resources::Load<Catalogue>("Data Level");
  Resources::Load<Template>("Levels/level_03");  // nobody keeps it

  // At least other.png and the level_03 template go, since their results were discarded. The
  // settings stay because keptSettings still points to them.
  EXPECT_GE(Resources::UnloadUnusedAssets(), 2u);
  EXPECT_TRUE(SpriteCache::Contains("Levels/card.png"));
  EXPECT_FALSE(SpriteCache::Contains("Levels/other.png"));
  EXPECT_TRUE(Resources::IsLoaded("Data Level"));
  EXPECT_FALSE(Resources::IsLoaded("Levels/level_03"));

  // The object has to be gone before the next sweep, or its component would still hold the
  // picture.
  world_.DestroyImmediate(o);
  Resources::UnloadUnusedAssets();
  EXPECT_FALSE(SpriteCache::Contains("Levels/card.png")) << "released with its last holder";
}

TEST_F(AssetsTest, LoadedReferenceKeepsItsTemplateAndPictures) {
  AssetReference ref("Levels/level_03");
  AssetLoadHandle h = ref.LoadAssetAsync();
  ASSERT_TRUE(StepUntilDone(h));
  // Drops the test's own handle, so what survives the sweep is kept by the reference alone.
  h = {};
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(Resources::IsLoaded("Levels/level_03"));
  EXPECT_TRUE(SpriteCache::Contains("Levels/card.png"));
  ref.ReleaseAsset();
  // One sweep frees both the template and its picture, so templates have to be dropped before the
  // sprites they hold are looked at.
  Resources::UnloadUnusedAssets();
  EXPECT_FALSE(Resources::IsLoaded("Levels/level_03"));
  EXPECT_FALSE(SpriteCache::Contains("Levels/card.png"));
}

// Background jobs finish in the order asked, on the main thread at the start of the frame after
// the worker is done (here the frame after they were asked for, as the harness waits for reads),
// and a template load queued between them keeps its place.
TEST_F(AssetsTest, JobsRunOffTheMainThreadAndFinishInOrderOnIt) {
  AssetLoader& loader = world_.GetSystem<AssetLoader>();
  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::string> finished;
  std::vector<std::thread::id> workedOn;
  std::mutex m;
  // Queues work that runs on the worker and a done that receives its result on the main thread.
  // The number is captured by value because job has returned by the time the worker runs. The
  // mutex guards the list the worker writes to.
  auto job = [&](int n) {
    loader.Run(
        [&, n] {
          std::lock_guard lock(m);
          workedOn.push_back(std::this_thread::get_id());
          return std::make_shared<int>(n);
        },
        [&](std::shared_ptr<void> r) {
          EXPECT_EQ(std::this_thread::get_id(), main);
          finished.push_back("job " + std::to_string(*std::static_pointer_cast<int>(r)));
        });
  };
  job(1);
  AssetReference ref("Levels/level_03");
  ref.LoadAssetAsync().OnCompleted([&](const AssetLoadHandle&) { finished.push_back("template"); });
  job(2);
  EXPECT_TRUE(finished.empty()) << "nothing finishes before a frame";
  // Waits for the worker only; the three callbacks are then delivered together by the single step
  // below, in the order they were queued.
  loader.WaitForReads();
  EXPECT_EQ(loader.reading(), 0u);
  world_.Step(1.0f / 60);
  EXPECT_EQ(finished, (std::vector<std::string>{"job 1", "template", "job 2"}));
  EXPECT_EQ(loader.pending(), 0u);
  for (auto id : workedOn) EXPECT_NE(id, main);
}

// A job still queued when the loader goes (a picture being stored at quit) is run, not dropped;
// its done is not, as nothing is left to receive it.
TEST_F(AssetsTest, JobsQueuedWhenTheLoaderGoesStillRun) {
  // Counted on the worker, hence atomic, while done would be counted on the main thread and needs
  // no guard.
  std::atomic<int> ran = 0;
  int done = 0;
  std::atomic<bool> release = false;
  // Lives outside the inner scope because it has to outlast the world: it is joined only after the
  // world's destructor has returned.
  std::thread releaser;
  {
    World w;
    AssetLoader& loader = w.GetSystem<AssetLoader>();
    // The first job holds the worker so the others are still queued when the world goes.
    loader.Run([&] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++ran;
      return nullptr;
    }, [&](std::shared_ptr<void>) { ++done; });
    for (int i = 0; i < 3; ++i) loader.Run([&] { ++ran; return nullptr; }, [&](std::shared_ptr<void>) { ++done; });
    // The world's destructor waits for queued jobs, and the first job waits for this flag. Another
    // thread must set it, or the two would wait on each other forever. The 20 ms let the main
    // thread reach the destructor first.
    releaser = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      release = true;
    });
  }
  releaser.join();
  // The holding job and the three behind it all ran. No step was taken in this world, so no done
  // was delivered.
  EXPECT_EQ(ran, 4);
  EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace engine
