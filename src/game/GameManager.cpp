/*
 * Drives play from scene start through spawning, switching and replaying levels to the end of the
 * game. Start launches a routine that waits for the data and the album, then InitValue repairs the
 * stored record and spawns the current level. Progression and album levels both go through Spawn,
 * which ends in CompleteSpawn at once or from a load callback. Level switches call Teardown first,
 * which removes the old level and, through spawnRequest_, voids a load still under way. _level is
 * the level in progress, and a replay leaves it alone.
 */
#include "game/GameManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "audio/AudioManager.h"
#include "common/util/InternetManager.h"
#include "common/util/RefUtil.h"
#include "data/DataLevel.h"
#include "data/DataManager.h"
#include "data/DataStatusGame.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Vibration.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/Tween.h"
#include "game/AlbumState.h"
#include "game/GamePanels.h"
#include "game/Palette.h"
#include "game/TutorialHints.h"
#include "play/EraseProgress.h"
#include "play/LevelManager.h"
#include "play/PenOutline.h"
#include "play/PenReceive.h"
#include "play/PlayPanels.h"

using VXO::SetActive;

ENGINE_COMPONENT(GameManager);

namespace {

// Each upward partner may be missing (a scene without panels, album or hand): then it is skipped.
template <class Partner, class F> void Ask(F&& ask) {
  // Current is asked on each call, so a partner created or destroyed during play is noticed.
  if (Partner* p = Partner::Current()) ask(*p);
}
void Panels(void (GamePanels::*call)()) {
  Ask<GamePanels>([call](GamePanels& p) { (p.*call)(); });
}
void Panels(void (GamePanels::*call)(bool), bool on) {
  Ask<GamePanels>([call, on](GamePanels& p) { (p.*call)(on); });
}

// Returns the live record, so assigning through it changes the data in memory; saving is a
// separate step.
LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }

void HideProgressLabel() {
  if (PlayPanels* panels = PlayPanels::Current()) panels->SetProgressFillColorTxtActive(false);
}

// A record from a larger catalogue, or a damaged one, may list levels this build lacks; each would
// be an album slot and a level that never loads.
void DropPlayedPastCatalogue(std::vector<int32_t>& played, size_t levels) {
  const size_t before = played.size();
  // With 10 levels, {0, 3, 12, -1} becomes {0, 3} and two are reported. The order of the rest is
  // kept, which InitValue needs when it reads the last entry.
  std::erase_if(played, [levels](int32_t id) { return id < 0 || size_t(id) >= levels; });
  if (played.size() != before)
    engine::Log::Warningf("GameManager: {} completed levels are not in the catalogue of {}; dropped",
                          before - played.size(), levels);
}

// A current level outside the catalogue would leave an empty screen: the first level not yet
// played takes its place, or the last level when all are played.
void ClampCurrentLevel(LocalData& data, size_t levels) {
  int32_t& current = data.IDCurrentLevel();
  if (levels == 0 || (current >= 0 && size_t(current) < levels)) return;
  const auto& played = data.IDLevelHadPlayed();
  // With 5 levels and {0, 1, 3} played, the search stops at 2. With all five played it stops at 4,
  // since it does not step past the last index.
  int32_t next = 0;
  while (size_t(next) + 1 < levels && std::find(played.begin(), played.end(), next) != played.end()) ++next;
  engine::Log::Warningf("GameManager: the stored level {} is not in the catalogue of {}; level {} opens instead",
                        current, levels, next);
  current = next;
}

}  // namespace

void GameManager::Awake() {
  Register();
  // The application loop already caps the frame rate at 60; only the first finger is seen.
  engine::Input::SetMultiTouchEnabled(false);
}

void GameManager::Start() {
  IsGameStart = false;
  HadShowTutorialRollBack = false;
  canShowAdsInter = true;
  isSuccessReward = false;
  CountDownTimeShowAds = 35;
  VXO::SetActive(DoneBtn, false);
  StartRoutine("CheckLoadedLevel", CheckLoadedLevel());
  Record().CountNumberOpenApp() += 1;
  // If either mark is missing, WidthLineRender keeps the value it was loaded with. Depth is
  // ignored: marks at (1, 2) and (4, 6) give a width of 5.
  if (PointWidthLine1 && PointWidthLine2) {
    engine::Vec3 a = PointWidthLine1->position(), b = PointWidthLine2->position();
    WidthLineRender = engine::Vec2{a.x - b.x, a.y - b.y}.Length();
  }
}

void GameManager::Update() {
  // The jump waits until the game has started, because InitValue would otherwise still be choosing
  // the level to open.
  if (JumpLevelOnStart.empty() || !IsGameStart) return;
  // Emptying the field here makes the jump run once; the text then goes into inputField, where
  // ChangeLevel reads its number.
  const std::string typed = std::exchange(JumpLevelOnStart, {});
  if (inputField) inputField->text = typed;
  ChangeLevel();
}

// Looks again every 0.2 real seconds until both sources are ready. A missing album counts as
// loaded, since nothing would ever complete it, but a missing DataManager is waited for, with a
// single warning. It is looked up on each pass so that one created later is found.
engine::Routine GameManager::CheckLoadedLevel() {
  bool warned = false;
  while (true) {
    const AlbumState* album = AlbumState::Current();
    const bool galley = !album || album->IsLoadGalleyComplete();
    DataManager* data = DataManager::Ins.get();
    if (data && data->IsLoadLevelComplete && galley) break;
    if (!data && !warned) {
      engine::Log::Warning("GameManager: no DataManager in the scene yet; the level waits for it");
      warned = true;
    }
    co_await engine::SecondsRealtime{0.2f};
  }
  InitValue();
}

void GameManager::InitValue() {
  LocalData& data = Record();
  DataLevel* catalogue = DataLevel::Ins();
  const size_t levels = catalogue ? catalogue->Level.size() : 0;
  auto& played = data.IDLevelHadPlayed();
  // This has to come before the size comparison below: with 10 levels, 11 stored ids of which two
  // are out of range would otherwise pass for a finished game, though only 9 remain.
  if (catalogue) DropPlayedPastCatalogue(played, levels);
  // A player who had finished every level and has received new ones continues after the last.
  if (played.size() < levels) {
    // A last entry of 7 opens level 8. If the result lies past the end, ClampCurrentLevel corrects
    // it: with 10 levels and all but 8 played, ending in 9, this gives 10 and the clamp then picks
    // 8.
    if (data.CompleteAllLevel()) data.IDCurrentLevel() = played.empty() ? 0 : played.back() + 1;
    data.CompleteAllLevel() = false;
  }
  // Every level played and marked so is the design's "all complete" state, left as it is.
  if (!data.CompleteAllLevel()) ClampCurrentLevel(data, levels);

  CanVibrate = true;
  HadPenfillColorPress = false;
  // Every skin's pens are hidden here, because HideLevelChrome later reaches only the selected
  // pair.
  for (auto& pen : SkinPenOutline) SetActive(pen, false);
  for (auto& pen : SkinPenFillColor) SetActive(pen, false);
  IsPressUIButton = false;

  // This branch spawns nothing and leaves _level as it was, which is why ReplayFailed tests the
  // same flag before it relies on _level.
  if (data.CompleteAllLevel()) {
    Ask<AlbumState>([](AlbumState& album) { album.SetLeftBtnActive(false); });
    HideProgressLabel();
    SelectSkinPens();
    HideLevelChrome();
    LoadDataSkin();
    ShowGameEnd();
    return;
  }
  Panels(&GamePanels::SetTapToStartActive, false);
  if (catalogue && data.IDCurrentLevel() <= catalogue->LastLevelIndex()) SpawnLevel(data.IDCurrentLevel());
  // Read after the spawn on purpose to match it: a template that was ready at once has already put
  // its own IDLevel into the record, while a pending load leaves the stored number.
  _level = data.IDCurrentLevel();
  SelectSkinPens();
  LoadDataSkin();
  HideLevelChrome();
  HideProgressLabel();
}

void GameManager::SelectSkinPens() {
  int32_t skin = Record().IDCurrentPenSkin();
  // A skin counts only when it has both pens: 6 outline pens and 5 fill pens make skins 0 to 4
  // valid. A fallback changes the pens in use but not the stored choice.
  const size_t skins = std::min(SkinPenOutline.size(), SkinPenFillColor.size());
  if (skin < 0 || size_t(skin) >= skins) {
    // A record from another build may name a skin this scene lacks; the first skin keeps the
    // level playable.
    engine::Log::Warningf("GameManager: the stored pen skin {} is not among the scene's {} skins; using the first",
                          skin, skins);
    if (skins == 0) {
      PenDrawOutline.reset();
      PenFillColor.reset();
      return;
    }
    skin = 0;
  }
  PenDrawOutline = SkinPenOutline[size_t(skin)];
  PenFillColor = SkinPenFillColor[size_t(skin)];
}

void GameManager::HideLevelChrome() {
  VXO::SetActive(DoneBtn, false);
  VXO::SetActive(PenDrawOutline, false);
  SetActive(PenFillColor, false);
  SetActive(StartDrawLine, false);
  SetActive(EndDrawLine, false);
  IsShowSetting = false;
}

void GameManager::SpawnLevel(int32_t IDLevel) {
  DataLevel* catalogue = DataLevel::Ins();
  if (!catalogue || IDLevel < 0 || IDLevel > catalogue->LastLevelIndex()) {
    engine::Log::Warningf("GameManager: level {} is not in the catalogue ({} levels); nothing spawned", IDLevel,
                          catalogue ? catalogue->Level.size() : 0);
    return;
  }
  // The number travels to Spawn through this member, because SpawnLevelAsset takes only the asset.
  // The exchange there resets it to -1, so a later direct call cannot inherit an old number.
  spawningLevel_ = IDLevel;
  SpawnLevelAsset(catalogue->Level[size_t(IDLevel)]);
}

// When called directly with an asset the id is -1, and a failed load then does not move on to a
// next level, as there is no number to count from.
void GameManager::SpawnLevelAsset(engine::AssetReference& level) {
  Spawn(level, SpawnKind::Progression, std::exchange(spawningLevel_, -1));
}
void GameManager::SpawnLevelFromGalley(engine::AssetReference& level) {
  Spawn(level, SpawnKind::Galley, std::exchange(spawningLevel_, -1));
}

void GameManager::Spawn(engine::AssetReference& level, SpawnKind kind, int32_t id) {
  // Each request gets its own number; a later spawn or a Teardown raises the counter and so voids
  // this one.
  const uint64_t request = ++spawnRequest_;
  const engine::AssetLoadHandle& loaded = level.OperationHandle();
  // A template that is already loaded is spawned within this call. One whose root lacks a
  // LevelManager goes on to the load path below.
  if (loaded.valid()) {
    auto result = loaded.result();
    if (result && result->RootHasComponent("LevelManager")) {
      if (!CompleteSpawn(*result, kind) && kind == SpawnKind::Galley) ReplayFailed(id);
      return;
    }
  }
  // A load already under way is joined, not asked for twice: a replay tapped again while its
  // template is read still opens it.
  engine::Ref<GameManager> self(this);
  level.LoadAssetAsync().OnCompleted([self, request, kind, id](const engine::AssetLoadHandle& h) {
    // Covers a controller that is gone and a level that was left meanwhile: if request 4 is
    // loading and Teardown raises the counter to 5, the result of 4 is dropped.
    if (!self || self->spawnRequest_ != request) return;
    // The loader has said what is wrong with the template.
    const bool loaded = h.status() == engine::AsyncStatus::Succeeded && h.result();
    if (loaded && self->CompleteSpawn(*h.result(), kind)) return;
    if (kind == SpawnKind::Galley) self->ReplayFailed(id);
    else if (id >= 0) self->SkipBrokenLevel(id);
  });
}

// By now LoadLevelFromGalley has torn down what was on screen, so something has to replace it: the
// end panels when no level is in progress, otherwise the level at _level with the album over it.
void GameManager::ReplayFailed(int32_t id) {
  engine::Log::Warningf("GameManager: album level {} cannot be opened; back to the album", id);
  isLevelRetryFromGalley = false;
  DataLevel* catalogue = DataLevel::Ins();
  if (Record().CompleteAllLevel() || !catalogue || _level > catalogue->LastLevelIndex()) return ShowGameEnd();
  OpenCurrentLevel();
  Panels(&GamePanels::ShowGalley);
}

// Restores what Teardown switched off, the outline pen and the outline phase, without waiting for
// the template, which may still be loading.
void GameManager::OpenCurrentLevel() {
  SpawnLevel(_level);
  VXO::SetActive(PenDrawOutline, true);
  _isDrawOutline = true;
  CanFillColor = false;
}

void GameManager::SkipBrokenLevel(int32_t broken) {
  const int32_t next = broken + 1;
  engine::Log::Infof("GameManager: level {} cannot be played; going on to level {}", broken, next);
  // Set before ChangeLevels is called, because that compares _level with the last index. If the
  // last index is 9 and level 9 is broken, _level becomes 10 and the game ends. Otherwise
  // SpawnLevel tries the next one, and a run of levels that fail to load is passed one at a time.
  _level = next;
  // Past the last level the game ends as when the last one is finished.
  DataLevel* catalogue = DataLevel::Ins();
  if (!catalogue || next > catalogue->LastLevelIndex()) return ChangeLevels();
  SpawnLevel(next);
}

// Returns false with nothing left in the scene: an instance without a LevelManager at its root is
// destroyed again, and the current level reference stays untouched. On success the two kinds
// differ in what they record.
bool GameManager::CompleteSpawn(const engine::Template& level, SpawnKind kind) {
  engine::Object* instance = level.Instantiate(world(), Parent_Level.get());
  LevelManager* manager = instance ? instance->GetComponent<LevelManager>() : nullptr;
  if (!manager) {
    engine::Log::Errorf("GameManager: template '{}' has no LevelManager at its root; not spawned", level.path());
    if (instance) world().Destroy(instance);
    return false;
  }
  _idCurrentLevel = manager;
  ReleaseOtherLevels(level);
  if (kind == SpawnKind::Progression) {
    // Progression moves the player's stored place, and takes it from the template's own IDLevel,
    // not from the number that was asked for.
    Record().IDCurrentLevel() = manager->IDLevel;
    if (manager->IDLevel == 0) {
      Panels(&GamePanels::ShowTapToStart);
      if (engine::Object* pen = VXO::ObjectOf(PenDrawOutline)) {
        engine::Tween::KillTweensOf(pen->transform());  // a resting tilt still turning would undo this
        pen->transform()->SetEulerAngles({0, 0, -25});
      }
    }
    return true;
  }
  // A replay leaves the stored place alone and keeps its number in idLevelFromGalley, so the
  // player's progress is not moved back.
  isLevelRetryFromGalley = true;
  ColorUnlockRewardAds.clear();
  VXO::SetActive(PenDrawOutline, true);
  _isDrawOutline = true;
  CanFillColor = false;
  idLevelFromGalley = manager->IDLevel;
  return true;
}

// Only the level on screen keeps its template: the catalogue's references would otherwise hold
// every level once shown, and FreeRam could never unload them. The level left is unloaded soon
// after, not at the next switch, so its pictures are not held all through the new level.
void GameManager::ReleaseOtherLevels(const engine::Template& kept) {
  DataLevel* data = DataLevel::Ins();
  if (!data) return;
  bool released = false;
  for (engine::AssetReference& ref : data->Level) {
    const engine::AssetLoadHandle& handle = ref.OperationHandle();
    // A handle still loading is left alone, and the kept template is recognised by its address.
    if (handle.valid() && handle.isDone() && handle.result().get() != &kept) {
      ref.ReleaseAsset();
      released = true;
    }
  }
  if (!released) return;
  // A second switch within the wait starts the count again, so the unloading does not fall into
  // the newest level's first frames.
  StopRoutine("UnloadLeftLevel");
  StartRoutine("UnloadLeftLevel", UnloadLeftLevel());
}

// Letting a level's pictures go takes 1.5 to 2 ms; the new level's first frames are its slowest,
// so that waits a second.
engine::Routine GameManager::UnloadLeftLevel() {
  // The wait is counted in frames, so slow frames at the start of a level lengthen it.
  for (int frame = 0; frame < kUnloadLeftLevelFrames; ++frame) co_await engine::NextFrame{};
  engine::Resources::UnloadUnusedAssets();
}

// Returns the scene to a state without a level: pens, marks, buttons and panels hidden, both
// drawing phases off, the card reset. It may run twice in a row or with no level loaded, since the
// level reference is checked first and cleared last.
void GameManager::Teardown() {
  ++spawnRequest_;  // a load still under way belongs to the level being left
  if (ChooseColorPanel) ChooseColorPanel->transform()->SetLocalPosition({0, -1500, 0});
  _isDrawOutline = false;
  CanFillColor = false;
  VXO::SetActive(PenDrawOutline, false);
  SetActive(PenFillColor, false);
  VXO::SetActive(DoneBtn, false);
  HideProgressLabel();
  SetActive(StartDrawLine, false);
  SetActive(EndDrawLine, false);
  Panels(&GamePanels::SetNavigationPanelActive, false);
  ResetCard();
  if (LevelManager* current = _idCurrentLevel.get()) world().Destroy(current->gameObject());
  // Until CompleteSpawn sets a new level, RollBack finds none here and does nothing.
  _idCurrentLevel.reset();
}

// The caller sets _level first; this opens that level or, past the last one, ends the game.
void GameManager::ChangeLevels() {
  DataLevel* catalogue = DataLevel::Ins();
  // Without a catalogue the last index is -1, so a _level of 0 or more leads to the end of the
  // game.
  const int32_t last = catalogue ? catalogue->LastLevelIndex() : -1;
  if (_level > last) {
    FinishGame();
  } else {
    // Tweens stop before Teardown destroys or resets the objects they move.
    engine::Tween::KillAll();
    Teardown();
    OpenCurrentLevel();
  }
  FreeRam();
}

void GameManager::FinishGame() {
  if (DataManager* data = DataManager::Ins.get()) data->SaveStatusCompleteAllLevel();
  else engine::Log::Warning("GameManager: no DataManager; finishing every level is not stored");
  ShowGameEnd();
  if (AudioManager* audio = AudioManager::Ins()) {
    audio->StopPlayMusic();
    audio->StopPlayVfx();
  }
}

// Shared by a start with every level complete, the finish of the last level and a failed replay.
// Some callers have torn down already, which the second Teardown tolerates.
void GameManager::ShowGameEnd() {
  // The finished picture would otherwise wait under the panels with nothing left to do in it.
  Teardown();
  Panels(&GamePanels::ShowCommingSoonPanel);
  Panels(&GamePanels::ShowGalley);
}

// Opens an album level in place of the one on screen. _level is not changed, so ReplayFailed can
// still return to the level in progress.
void GameManager::LoadLevelFromGalley(int32_t Idlevel) {
  Panels(&GamePanels::SetTapToStartActive, false);
  Panels(&GamePanels::HideCommingSoonPanel);
  Panels(&GamePanels::CloseGalley);
  Teardown();
  Panels(&GamePanels::HideCompletePanel);
  DataLevel* catalogue = DataLevel::Ins();
  if (catalogue && Idlevel >= 0 && Idlevel <= catalogue->LastLevelIndex()) {
    spawningLevel_ = Idlevel;
    SpawnLevelFromGalley(catalogue->Level[size_t(Idlevel)]);
  } else {
    engine::Log::Warningf("GameManager: album level {} is not in the catalogue", Idlevel);
    ReplayFailed(Idlevel);
  }
  FreeRam();
}

// Reads a whole number with optional spaces around it and an optional sign: ' +12 ' gives 12 and
// '-3' gives -3. Empty text, '12a' and a number too large for 32 bits give 0, which can stand for
// failure because ChangeLevel accepts nothing below 1.
int32_t GameManager::ParseLevelNumber(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  if (b < e && text[b] == '+') ++b;  // from_chars takes '-' but not '+'
  int32_t n = 0;
  auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, n);
  if (b == e || ec != std::errc() || end != text.data() + e) return 0;
  return n;
}

void GameManager::ChangeLevel() {
  Ask<TutorialHints>([](TutorialHints& hand) { hand.StopHints(); });
  const std::string typed = inputField ? inputField->text : std::string();
  const int32_t n = ParseLevelNumber(typed);
  engine::Tween::KillAll();
  Teardown();
  Panels(&GamePanels::HideCompletePanel);
  Panels(&GamePanels::CloseBlurRollBackTutorial);

  DataLevel* catalogue = DataLevel::Ins();
  const int32_t levels = catalogue ? int32_t(catalogue->Level.size()) : 0;
  if (n < 1 || n > levels) {
    engine::Log::Infof("GameManager: '{}' is no level from 1 to {}; the warning shows", typed, levels);
    StopRoutine("ShowWarning");  // a second warning shows its full time
    StartRoutine("ShowWarning", ShowWarning());
    return;
  }
  engine::Log::Infof("GameManager: jumping to level {} of {}; the levels before it count as played", n, levels);
  // The typed number counts from 1 and level ids from 0: typing 5 opens level 4 and marks 0 to 3
  // as played.
  _level = n - 1;
  SpawnLevel(_level);
  if (inputField) inputField->text.clear();
  LocalData& data = Record();
  // Emptied before the loop below, so levels played earlier beyond the target no longer count.
  data.IDLevelHadPlayed().clear();
  DataManager* manager = DataManager::Ins.get();
  if (_level >= 1 && manager) {
    // For a typed 5 the calls are (0, 0) to (3, 3), and then the separate one after the loop is
    // (4, 3). A typed 1 skips all this and starts the record afresh at level 0.
    for (int32_t i = 0; i < _level; ++i) manager->SaveLevelComplete(i, i);
    manager->SaveLevelComplete(_level, _level - 1);
  } else {
    if (_level >= 1) engine::Log::Warning("GameManager: no DataManager; the earlier levels are not marked");
    data.IDLevelHadPlayed().clear();
    data.IDCurrentLevel() = 0;
  }
  VXO::SetActive(PenDrawOutline, true);
  _isDrawOutline = true;
  CanFillColor = false;
  FreeRam();
}

engine::Routine GameManager::ShowWarning() {
  if (WarningPanel) WarningPanel->SetActive(true);
  co_await engine::SecondsRealtime{2.0f};
  // Tested again because the panel may have been destroyed during the two seconds.
  if (WarningPanel) WarningPanel->SetActive(false);
}

void GameManager::Reload() {
  // Running tweens are stopped first, as their targets go with the scene.
  engine::Tween::KillAll();
  world().LoadScene("SampleScene");
}

void GameManager::RollBack() {
  if (LevelManager* level = _idCurrentLevel.get()) level->RollBackAction();
}

void GameManager::VibrateDevice() {
  if (!CanVibrate) return;
  if (Virbra) Virbra->TapPopVibrate();
  else engine::Vibration::Pop();  // a scene without the plugin's object still vibrates
}

engine::AssetReference* GameManager::NextEffectText() {
  if (EffectText.empty()) return nullptr;
  // The picker is rebuilt only when its count differs from EffectText's, as on first use; a
  // rebuild on every call would forget which texts it had given. It holds indices, and the pointer
  // returned leads into EffectText itself, so it is good only until that list changes.
  if (effectTextOrder_.listRandom.size() != EffectText.size()) {
    std::vector<size_t> order(EffectText.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    effectTextOrder_ = VXO::Common::RandomNoRepeat<size_t>(std::move(order));
  }
  return &EffectText[effectTextOrder_.Random()];
}

void GameManager::PlayEffectComplete() {
  if (Firework1) Firework1->Play();
  if (Firework2) Firework2->Play();
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySoundSFX(audio->LevelComplete);
}

void GameManager::FreeRam() {
  engine::Resources::UnloadUnusedAssets();
  engine::Resources::CollectGarbage();
}

// True from the second played level on; with none or one it is false. ChangeLevel rewrites the
// same list, so a jump changes the answer too.
bool GameManager::CanShowAds() const { return Record().IDLevelHadPlayed().size() > 1; }

bool GameManager::InternetAvailable() const { return VXO::Common::InternetManager::IsInternetAvailable(); }

void GameManager::ShowOpenAds() {
  int32_t& opened = Record().CountNumberOpenApp();
  // Start adds one to this count each time the scene starts. At exactly 3 it goes back to 0 and
  // the cycle begins again; other counts are left as they are.
  if (opened != 3) return;
  engine::Log::Debug("Show Open Ads ");
  opened = 0;
}

// The palette presenter may be gone (or not made) while the controller runs: then nothing moves.
void GameManager::ShowPanelChooseColor() {
  if (Palette* palette = Palette::Current()) palette->ShowPanelChooseColor();
}
void GameManager::HidePanelChooseColor() {
  if (Palette* palette = Palette::Current()) palette->HidePanelChooseColor();
}
void GameManager::SetButtonColor() {
  if (Palette* palette = Palette::Current()) palette->SetButtonColor();
}
void GameManager::LoadDataSkin() {
  if (Palette* palette = Palette::Current()) palette->LoadDataSkin();
}

// Each string is the key its field is visited under, so a changed string no longer matches data
// stored under the old one. Running state is among the fields as well; Start and InitValue
// overwrite part of it, such as IsGameStart and CanVibrate, when play begins.
void GameManager::Fields(engine::FieldVisitor& v) {
  v("Eraseprocess", Eraseprocess);
  v("Scratch", Scratch);
  v("Card", Card);
  v("Virbra", Virbra);
  v("ChooseColorPanel", ChooseColorPanel);
  v("ButtonColors", ButtonColors);
  v("SkinPenOutline", SkinPenOutline);
  v("SkinPenFillColor", SkinPenFillColor);
  v("PenSkinCanReceive", PenSkinCanReceive);
  v("PenDrawOutline", PenDrawOutline);
  v("PenFillColor", PenFillColor);
  v("StartDrawLine", StartDrawLine);
  v("EndDrawLine", EndDrawLine);
  v("BrushDrawPenScale", BrushDrawPenScale);
  v("BrushPenFillColorScale", BrushPenFillColorScale);
  v("DoneBtn", DoneBtn);
  v("DoneBtnGalleyBonus", DoneBtnGalleyBonus);
  v("inputField", inputField);
  v("Parent_Level", Parent_Level);
  v("WarningPanel", WarningPanel);
  v("RollBackBtn", RollBackBtn);
  v("SettingBtn", SettingBtn);
  v("PenSkinBtn", PenSkinBtn);
  v("_idCurrentLevel", _idCurrentLevel);
  v("_idCurrentLevelBonus", _idCurrentLevelBonus);
  v("EffectParticle", EffectParticle);
  v("LimitPosPressPenDrawOutLine", LimitPosPressPenDrawOutLine);
  v("LimitPosPressPenDrawOutLine2", LimitPosPressPenDrawOutLine2);
  v("Firework1", Firework1);
  v("Firework2", Firework2);
  v("PointWidthLine1", PointWidthLine1);
  v("PointWidthLine2", PointWidthLine2);
  v("WidthLineRender", WidthLineRender);
  v("_isDrawOutline", _isDrawOutline);
  v("CanFillColor", CanFillColor);
  v("_level", _level);
  v("CanVibrate", CanVibrate);
  v("HadPenfillColorPress", HadPenfillColorPress);
  v("IsShowSetting", IsShowSetting);
  v("IsPressUIButton", IsPressUIButton);
  v("IsGameStart", IsGameStart);
  v("HadShowTutorialRollBack", HadShowTutorialRollBack);
  v("isTrackingPressPen", isTrackingPressPen);
  v("CountDownTimeShowAds", CountDownTimeShowAds);
  v("canShowAdsInter", canShowAdsInter);
  v("isLevelRetryFromGalley", isLevelRetryFromGalley);
  v("idLevelFromGalley", idLevelFromGalley);
  v("isSuccessReward", isSuccessReward);
  v("EffectText", EffectText);
  v("ColorUnlockRewardAds", ColorUnlockRewardAds);
  v("IsAutoPenFillColor", IsAutoPenFillColor);
}
