/*
 * Checks how LoadSceneManager changes scenes, either at once (LoadType::Default) or over several
 * frames behind an animation (LoadType::LoadSceneAnim). The recording animations and handlers on
 * the manager's four notifications append to one shared list, so a test can compare the whole
 * order of a load. SetUp empties that list, writes the animation templates and adds the handlers
 * before it fetches the manager. Tests of animated loads then step the harness until the load has
 * ended or the new scene is current, and look at the list, the current scene and the animations
 * kept.
 */
#include <string>
#include <vector>

#include "../engine/audio/AudioTestSupport.h"
#include "LoadingFixture.h"
#include "audio/AudioPlayer.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "loading/AnimLoadSceneFade.h"

using VXO::AnimLoadSceneBase;
using VXO::LoadSceneManager;
using VXO::LoadType;

namespace {

// Every call into an animation and every notification, in the order they happen.
std::vector<std::string> events;

// An animation that takes no time to close: EndLoad calls onComplete straight away. Progress
// values go into a list of their own, because their number depends on the frames a load takes and
// would upset exact comparisons of events.
class RecordingAnim : public AnimLoadSceneBase {
 public:
  void StartLoad(const std::string& scene) override { events.push_back("StartLoad " + scene); }
  void UpdateLoad(float progress) override { progresses.push_back(progress); }
  void EndLoad(const std::string& scene, Done onComplete) override {
    events.push_back("EndLoad " + scene);
    // Called after the event is recorded, so EndLoad stands before whatever the manager raises on
    // completion.
    onComplete();
  }
  std::vector<float> progresses;
};
// Adds no behaviour; it is a second component type, needed to tell one animation per class from
// one animation in total.
class OtherAnim : public RecordingAnim {};
ENGINE_COMPONENT(RecordingAnim);
ENGINE_COMPONENT(OtherAnim);

// Builds a template with a single active root named "Anim" that carries one component of the given
// type. The type is pasted into the JSON unescaped, so it must be a plain name.
std::string AnimTemplate(const char* type) {
  return std::string(R"({"objects": [{"id": 1, "name": "Anim", "active": true, "components": [{"type": ")") + type +
         R"("}]}]})";
}

class LoadSceneManagerTest : public LoadingFixture {
 protected:
  void SetUp() override {
    LoadingFixture::SetUp();
    // The list outlives a single test, so entries from an earlier one have to go.
    events.clear();
    WriteText("Anim A.prefab.json", AnimTemplate("RecordingAnim"));
    // Same component type as "Anim A" under another template name, for the test that animations
    // are kept per class.
    WriteText("Anim A2.prefab.json", AnimTemplate("RecordingAnim"));
    WriteText("Anim B.prefab.json", AnimTemplate("OtherAnim"));
    // A valid template whose component is not an animation.
    WriteText("No anim.prefab.json", AnimTemplate("CanvasGroup"));
    LoadSceneManager::BeforeExitScene.Add([] { events.push_back("BeforeExitScene"); });
    LoadSceneManager::OnLoadingScene.Add([] { events.push_back("OnLoadingScene"); });
    LoadSceneManager::OnLoadSceneDone.Add([](const std::string& s) { events.push_back("OnLoadSceneDone " + s); });
    LoadSceneManager::OnSceneReady.Add([](const std::string& s) { events.push_back("OnSceneReady " + s); });
    loader = LoadSceneManager::Instance();
    ASSERT_NE(loader, nullptr);
  }
  // Takes the resource name without its suffix: "Anim A" stands for "Anim A.prefab.json".
  static std::shared_ptr<engine::Template> Anim(const std::string& name) {
    return engine::Resources::Load<engine::Template>(name);
  }
  LoadSceneManager* loader = nullptr;
};

TEST_F(LoadSceneManagerTest, IsMadeOnceFromItsTemplateUnderTheRelayAndSurvivesSceneLoads) {
  EXPECT_EQ(LoadSceneManager::Instance(), loader);
  engine::Object* relay = h->Find("DDOL");
  ASSERT_NE(relay, nullptr);
  EXPECT_EQ(loader->transform()->parent(), relay->transform());
  EXPECT_EQ(loader->gameObject()->name(), "Load scene canvas");
  ASSERT_NE(loader->animDefault.get(), nullptr);
  EXPECT_FALSE(loader->animDefault->gameObject()->activeSelf());  // hidden until a load shows it
  EXPECT_EQ(loader->setting->OrderInLayer(), 100);
  EXPECT_EQ(loader->CurrentScene(), "Start");
  loader->LoadScene("Next");
  EXPECT_EQ(LoadSceneManager::Instance(), loader);
  EXPECT_EQ(loader->CurrentScene(), "Next");
}

TEST_F(LoadSceneManagerTest, DefaultLoadRaisesBeforeExitOnceChangesAtOnceAndNeverCallsOnDone) {
  int done = 0;
  loader->LoadScene("Next", Anim("Anim A"), [&] { ++done; }, LoadType::Default);
  EXPECT_EQ(loader->CurrentScene(), "Next");
  // A further second of frames gives a late notification or callback the chance to show up before
  // the list is compared.
  h->StepSeconds(1);
  EXPECT_EQ(events, (std::vector<std::string>{"BeforeExitScene", "OnLoadSceneDone Next"}));
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(loader->listAnim.empty());  // a change at once shows no animation
  EXPECT_EQ(loader->LastScene, "");
}

TEST_F(LoadSceneManagerTest, AnimatedLoadGoesThroughTheEngineInOrderWithRisingProgress) {
  int done = 0;
  loader->LoadScene("Next", Anim("Anim A"), [&] { ++done, events.push_back("onDone"); }, LoadType::LoadSceneAnim);
  EXPECT_EQ(loader->CurrentScene(), "Start");  // the load takes frames
  ASSERT_TRUE(h->StepUntil([&] { return !loader->IsLoading(); }, 2));
  EXPECT_EQ(loader->CurrentScene(), "Next");
  // The animated load records the scene it left; the change at once leaves LastScene empty.
  EXPECT_EQ(loader->LastScene, "Start");
  EXPECT_EQ(done, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"StartLoad Next", "BeforeExitScene", "OnLoadingScene",
                                              "OnLoadSceneDone Next", "onDone", "EndLoad Next", "OnSceneReady Next"}));
  ASSERT_EQ(loader->listAnim.size(), 1u);
  auto* anim = dynamic_cast<RecordingAnim*>(loader->listAnim[0].get());
  ASSERT_NE(anim, nullptr);
  ASSERT_GE(anim->progresses.size(), 3u);
  // Equal neighbours are allowed, so progress may stand still but not fall back.
  EXPECT_TRUE(std::is_sorted(anim->progresses.begin(), anim->progresses.end()));
  EXPECT_LT(anim->progresses.front(), 0.5f);
  EXPECT_EQ(anim->progresses.back(), 1.0f);
  EXPECT_EQ(anim->transform()->parent(), loader->transform());  // kept across the load
}

TEST_F(LoadSceneManagerTest, EitherKindOfChangeStopsWhatTheAudioSettingSays) {
  engine::AudioDevice::UseNull();
  engine::testsupport::WriteWav(root_ / "assets/Resources/Sounds/loop.wav", 5);
  // Sounds are to stop and music is to go on, so one run shows both outcomes. The setting is
  // written before the player is first asked for.
  WriteText("Audio setting.asset.json", R"({"isStopSoundOnLoadScene": true, "isStopMusicOnLoadScene": false})");
  VXO::Audio::AudioPlayer* player = VXO::Audio::AudioPlayer::Instance();
  ASSERT_NE(player, nullptr);
  const engine::AudioClipRef clip(engine::ClipCache::Load("Sounds/loop.wav"));
  // The second pass goes back to "Start", so both passes are real scene changes.
  for (auto [type, scene] : {std::pair{LoadType::Default, "Next"}, std::pair{LoadType::LoadSceneAnim, "Start"}}) {
    SCOPED_TRACE(scene);
    player->PlaySound(clip, true);
    player->PlayMusic(clip, true, true);
    loader->LoadScene(scene, nullptr, {}, type);
    ASSERT_TRUE(h->StepUntil([&] { return !loader->IsLoading(); }, 2));
    EXPECT_EQ(loader->CurrentScene(), scene);
    EXPECT_TRUE(player->listCurrentSound().empty());
    // Still one entry on the second pass, although music was started again while the first was
    // kept.
    EXPECT_EQ(player->listCurrentMusic().size(), 1u);
  }
}

TEST_F(LoadSceneManagerTest, TheDefaultCoverFadesInFollowsProgressAndFadesOutBeforeTheSceneIsReady) {
  auto* cover = dynamic_cast<VXO::AnimLoadSceneFade*>(loader->animDefault.get());
  ASSERT_NE(cover, nullptr);
  loader->LoadScene("Next", nullptr, {}, LoadType::LoadSceneAnim);
  EXPECT_TRUE(cover->gameObject()->activeSelf());
  h->Step(2);
  EXPECT_GT(cover->progressBar->fillAmount, 0.0f);
  EXPECT_LT(cover->progressBar->fillAmount, 1.0f);
  ASSERT_TRUE(h->StepUntil([&] { return loader->CurrentScene() == "Next"; }, 1));
  // The new scene is already current here, but the cover has yet to fade out, so the scene is not
  // reported ready.
  EXPECT_EQ(std::count(events.begin(), events.end(), "OnSceneReady Next"), 0);
  h->Step();
  EXPECT_EQ(cover->progressBar->fillAmount, 1.0f);
  // With the time scale at zero the fade can finish only if it does not depend on scaled time.
  h->world().SetTimeScale(0);  // a paused game still gets its scene
  h->StepSeconds(0.3f);
  EXPECT_EQ(std::count(events.begin(), events.end(), "OnSceneReady Next"), 1);
  EXPECT_FALSE(cover->gameObject()->activeSelf());
  EXPECT_EQ(cover->group->alpha, 0.0f);
}

TEST_F(LoadSceneManagerTest, AnimationsAreMadeOncePerClass) {
  // Four loads use three templates but two component types, so two animations are expected; "Anim
  // A2" reuses the one made for "Anim A".
  for (const char* t : {"Anim A", "Anim A2", "Anim B", "Anim A"}) {
    SCOPED_TRACE(t);
    loader->LoadScene("Next", Anim(t), {}, LoadType::LoadSceneAnim);
    ASSERT_TRUE(h->StepUntil([&] { return !loader->IsLoading(); }, 2));
  }
  ASSERT_EQ(loader->listAnim.size(), 2u);
  EXPECT_EQ(loader->listAnim[0]->TypeName(), "RecordingAnim");
  EXPECT_EQ(loader->listAnim[1]->TypeName(), "OtherAnim");
  EXPECT_EQ(loader->GetAnim(*Anim("Anim A2")), loader->listAnim[0].get());
  // OtherAnim inherits the recording, so its load is counted along with the other three.
  EXPECT_EQ(std::count(events.begin(), events.end(), "StartLoad Next"), 4);
  loader->RemoveAllAnimObj();
  // Both animation objects are named "Anim", so after this step a single Find shows that neither
  // is left.
  h->Step();
  EXPECT_TRUE(loader->listAnim.empty());
  EXPECT_EQ(h->Find("Anim"), nullptr);
}

TEST_F(LoadSceneManagerTest, OnLoadingSceneIsRaisedOncePerAnimatedLoad) {
  for (const char* scene : {"Next", "Start"}) {
    SCOPED_TRACE(scene);
    // Emptied per pass, so the count belongs to one load. The second pass also covers a load that
    // reuses an existing animation.
    events.clear();
    loader->LoadScene(scene, Anim("Anim A"), {}, LoadType::LoadSceneAnim);
    ASSERT_TRUE(h->StepUntil([&] { return !loader->IsLoading(); }, 2));
    h->StepSeconds(0.5f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnLoadingScene"), 1);
  }
}

TEST_F(LoadSceneManagerTest, ASceneThatCannotBeLoadedKeepsTheCurrentOneAndReportsNoSuccess) {
  int done = 0;
  loader->LoadScene("Missing", Anim("Anim A"), [&] { ++done; }, LoadType::LoadSceneAnim);
  // A failed load must also end, or the manager would refuse later requests as it does during a
  // running load.
  ASSERT_TRUE(h->StepUntil([&] { return !loader->IsLoading(); }, 2));
  h->StepSeconds(0.5f);
  EXPECT_EQ(loader->CurrentScene(), "Start");
  EXPECT_EQ(done, 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "EndLoad Missing"), 1);  // the animation is taken down
  EXPECT_EQ(std::count(events.begin(), events.end(), "OnSceneReady Missing"), 0);
  EXPECT_EQ(loader->LastScene, "");
  EXPECT_TRUE(h->LogContains("scene 'Missing' could not be loaded"));
  loader->LoadScene("Next", nullptr, [&] { ++done; }, LoadType::LoadSceneAnim);  // the loader is free again
  ASSERT_TRUE(h->StepUntil([&] { return loader->CurrentScene() == "Next"; }, 2));
}

TEST_F(LoadSceneManagerTest, ARequestDuringAnAnimatedLoadIsIgnored) {
  loader->LoadScene("Next", Anim("Anim A"), {}, LoadType::LoadSceneAnim);
  // One frame in, the first load is still running, so both kinds of request below meet a busy
  // manager.
  h->Step();
  loader->LoadScene("Start", nullptr, {}, LoadType::Default);
  loader->LoadScene("Start", Anim("Anim B"), {}, LoadType::LoadSceneAnim);
  ASSERT_TRUE(h->StepUntil([&] { return !loader->IsLoading(); }, 2));
  // Extra time shows that the refused requests were dropped and not queued: "Start" does not
  // follow.
  h->StepSeconds(0.5f);
  EXPECT_EQ(loader->CurrentScene(), "Next");
  EXPECT_EQ(std::count(events.begin(), events.end(), "BeforeExitScene"), 1);
  EXPECT_EQ(loader->listAnim.size(), 1u);
  EXPECT_TRUE(h->LogContains("'Start' asked for while another scene is loading"));
}

TEST_F(LoadSceneManagerTest, ATemplateWithoutAnAnimationIsReportedAndTheSceneStillChanges) {
  // Called directly first, to pin down the null result and the log entry that LoadScene has to
  // cope with.
  EXPECT_EQ(loader->SpawnAnim(*Anim("No anim")), nullptr);
  EXPECT_TRUE(h->LogContains("Cannot spawn anim No anim"));
  int done = 0;
  loader->LoadScene("Missing", Anim("No anim"), [&] { ++done; }, LoadType::LoadSceneAnim);
  EXPECT_EQ(loader->CurrentScene(), "Start");
  EXPECT_EQ(done, 0);
  // Without a usable animation the scene changes within the call. Unlike a Default load, this one
  // still calls onDone, but on success only: the "Missing" request above left the count at 0.
  loader->LoadScene("Next", Anim("No anim"), [&] { ++done; }, LoadType::LoadSceneAnim);
  EXPECT_EQ(loader->CurrentScene(), "Next");
  EXPECT_EQ(done, 1);
  h->Step();
  // The object made from the unusable template must not stay behind in the world.
  EXPECT_EQ(h->Find("Anim"), nullptr);
}

}  // namespace
