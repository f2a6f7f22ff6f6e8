#pragma once
// The game controller of the game scene, reached through Ins. It owns the state the mechanics share
// (PlayState: the reveal surface, the pens in use, the outline markers, the level instance now
// loaded, the flags through which pens, buttons and panels coordinate) and answers what they raise
// (PlayEvents); it holds the pens of every skin, the palette and the done buttons. It loads the current level once the scene has loaded, switches levels, opens
// album replays, runs the level jump tool, and forwards undo, vibration and the completion effect.
//
// A level spawn is asynchronous when the template is not in memory yet. Only the latest spawn
// request counts: a load that finishes after a newer request, or after the level was left, builds
// nothing, so a level switch during a load never leaves two levels on screen.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/RandomNoRepeat.h"
#include "common/util/RefUtil.h"
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/ui/InputField.h"
#include "game/CustomButton.h"
#include "game/DeviceVibration.h"
#include "play/EraseProgress.h"
#include "play/FillStepLevel.h"
#include "play/LevelManager.h"
#include "play/PenOutline.h"
#include "play/PenReceive.h"
#include "play/PlayEvents.h"
#include "play/PlayState.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"

class GameManager : public engine::Component, public PlayState, public PlayEvents {
 public:
  static inline engine::Ref<GameManager> Ins;
  // Makes this the controller in the scene (Ins) and its state the one the mechanics read; Awake
  // does it, and so may a scene that keeps its controller inactive.
  void Register() {
    Ins = this;
    MakeCurrent(*this, *this);
  }

  engine::Ref<DeviceVibration> Virbra;
  engine::Ref<engine::Object> ChooseColorPanel;
  std::vector<engine::Ref<VXO::UIExtend::CustomButton>> ButtonColors;
  std::vector<engine::Ref<PenOutline>> SkinPenOutline;
  std::vector<engine::Ref<engine::Transform>> SkinPenFillColor;
  std::vector<engine::Ref<PenReceive>> PenSkinCanReceive;
  engine::Ref<VXO::UIExtend::CustomButton> DoneBtn;
  engine::Ref<VXO::UIExtend::CustomButton> DoneBtnGalleyBonus;
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Transform> Parent_Level;
  engine::Ref<engine::Object> WarningPanel;
  engine::Ref<VXO::UIExtend::CustomButton> RollBackBtn, SettingBtn, PenSkinBtn;
  engine::Ref<FillStepLevel> _idCurrentLevelBonus;  // the bonus picture being coloured
  engine::Ref<engine::ParticleSystem> Firework1, Firework2;
  engine::Ref<engine::Transform> PointWidthLine1, PointWidthLine2;
  float WidthLineRender = 0;
  int32_t _level = 0;
  bool IsShowSetting = false;
  bool HadShowTutorialRollBack = false;
  int32_t CountDownTimeShowAds = 0;
  bool canShowAdsInter = false;
  bool isLevelRetryFromGalley = false;
  int32_t idLevelFromGalley = 0;
  bool isSuccessReward = false;
  std::vector<engine::AssetReference> EffectText;
  std::vector<engine::Color> ColorUnlockRewardAds;

  engine::Component* IdCurrentLevelBonus() const { return _idCurrentLevelBonus.get(); }
  int32_t& Level() { return _level; }
  bool& CanShowAdsInter() { return canShowAdsInter; }
  bool& IsLevelRetryFromGalley() { return isLevelRetryFromGalley; }
  int32_t& IdLevelFromGalley() { return idLevelFromGalley; }
  bool& IsSuccessReward() { return isSuccessReward; }

  // A level number for the jump tool from outside the game (the command line): once the game has
  // started it is typed into inputField and ChangeLevel runs, once.
  static inline std::string JumpLevelOnStart;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

  void InitValue();
  void SpawnLevel(int32_t IDLevel);
  void SpawnLevelAsset(engine::AssetReference& level);
  void SpawnLevelFromGalley(engine::AssetReference& level);
  void ChangeLevels();
  // Every level is complete: the record says so and is stored, the end of the game shows, and
  // the music and effects stop.
  void FinishGame();
  // The end of the game: no level on screen; the album, from which every finished picture can be
  // replayed, opens over the coming-soon panel.
  void ShowGameEnd();
  void LoadLevelFromGalley(int32_t Idlevel);
  void ChangeLevel();
  void Reload();
  void RollBack();
  void VibrateDevice();
  void PlayEffectComplete();
  // The praise word to float next, drawn from EffectText without repeats in each round of the
  // words, so no word comes three times in a row; null when there are none.
  engine::AssetReference* NextEffectText();
  void FreeRam();
  bool CanShowAds() const;
  bool InternetAvailable() const;
  void ShowOpenAds();
  engine::Routine ShowWarning();
  engine::Routine CheckLoadedLevel();
  // Frames after a level is spawned before the one it replaced is unloaded.
  static constexpr int kUnloadLeftLevelFrames = 60;
  engine::Routine UnloadLeftLevel();

  // The palette: below the screen at local y -1500, shown at -550; it rises and drops in 0.3 s.
  // Its panel and buttons are designer fields here; the palette presenter above moves and colours
  // them (Palette), and these forward to it.
  static constexpr float kPanelShownY = -550, kPanelHiddenY = -1500, kPanelSeconds = 0.3f;
  void ShowPanelChooseColor();
  void HidePanelChooseColor();
  void SetButtonColor();
  void LoadDataSkin();

  // What the level and the pens raise, answered by the designed operations above.
  void FillStepReady() override { ShowPanelChooseColor(); }
  void StepUndone() override { HidePanelChooseColor(); }
  void FillColoursNeeded() override { SetButtonColor(); }
  void Buzz() override { VibrateDevice(); }
  void SetDoneButtonShown(bool shown) override { VXO::SetActive(DoneBtn, shown); }
  bool DoneButtonShown() const override {
    const engine::Object* done = VXO::ObjectOf(DoneBtn);
    return done && done->activeInHierarchy();
  }
  engine::AssetReference* NextPraiseWord() override { return NextEffectText(); }
  engine::Component* RunningBonusPicture() const override { return IdCurrentLevelBonus(); }

  // The level jump tool's reading of the typed text: a decimal integer with optional blanks
  // around it and an optional sign, else 0 (also when it does not fit 32 bits).
  static int32_t ParseLevelNumber(const std::string& text);

 private:
  enum class SpawnKind { Progression, Galley };
  // id is the catalogue's id of the level (-1 when not known), for SkipBrokenLevel and ReplayFailed.
  void Spawn(engine::AssetReference& level, SpawnKind kind, int32_t id = -1);
  bool CompleteSpawn(const engine::Template& level, SpawnKind kind);
  // A level that cannot be loaded would leave the child on an empty screen: the next one opens.
  void SkipBrokenLevel(int32_t broken);
  // A replay that cannot open would too: the child's own level (or the end of the game) comes
  // back, with the album over it as it was.
  void ReplayFailed(int32_t id);
  // The player's own level `_level` with the tracing pen ready.
  void OpenCurrentLevel();
  void ReleaseOtherLevels(const engine::Template& kept);
  // Leaving the current level: palette down, pens, markers and done button hidden, surface reset,
  // the instance destroyed.
  void Teardown();
  void SelectSkinPens();
  void HideLevelChrome();
  uint64_t spawnRequest_ = 0;  // the latest spawn request; older completions are dropped
  int32_t spawningLevel_ = -1;  // set by SpawnLevel and LoadLevelFromGalley for the Spawn they call
  VXO::Common::RandomNoRepeat<size_t> effectTextOrder_;  // indices into EffectText
};

// The controller in the scene; null when there is none.
inline GameManager* Game() { return GameManager::Ins.get(); }
