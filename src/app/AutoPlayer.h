#pragma once
// The automatic player: plays the game scene the way a child does, through the pointer only. It
// presses and holds to trace (letting go mid-outline now and then), picks a colour (usually the
// true one), rubs the fill pen towards what the reveal mask still hides, taps done, sometimes undoes
// a step, taps "Next", takes or declines offered pen skins, and now and then opens the album or a
// bonus picture and comes back. Game state is read only to decide where to press; every effect on
// the game goes through the same pointer events the platform feeds.
//
// It acts once per frame, after the frame (a PostFrame hook), so what it feeds is seen by the next
// frame exactly as the platform's events would be. Seeded, so a run repeats exactly; the seed is
// also given to the engine's random numbers. A run ends Finished once its levels are done, or Stuck
// when nothing has moved on for stuckSeconds of game time; stuckAt() then says where.
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

class GameManager;
class LevelManager;
class PenControl;

namespace tracetint {

struct AutoPlayOptions {
  int levels = 0;  // levels to finish; 0 or less: every level of the catalogue
  uint64_t seed = 1;
  float stuckSeconds = 60;  // game time without progress before the run counts as stuck
  // Chances, at the start of each level, of a look at the album or at a bonus picture.
  double albumChance = 0.12, bonusChance = 0.12;
  // Chance, per level, of one undo at a random step.
  double undoChance = 0.35;
  // In place of levels: open bonus picture `bonusPicture` (its id) from the gallery and colour it
  // until its record lists that share of its regions as done (at least one).
  int bonusPicture = -1;
  float bonusShare = 1;
};

class AutoPlayer {
 public:
  enum class State { Playing, Finished, Stuck };

  // What the run did, for the summary and for tests.
  struct Counts {
    int presses = 0, letGos = 0, trueColours = 0, otherColours = 0, dones = 0, undos = 0;
    int skinsOffered = 0, skinsTaken = 0, skinsDeclined = 0, albumVisits = 0, bonusVisits = 0;
  };

  AutoPlayer(engine::World& world, AutoPlayOptions options);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  State state() const { return state_; }
  bool playing() const { return state_ == State::Playing; }
  int levelsFinished() const { return levelsFinished_; }
  int levelsToFinish() const { return target_; }
  long long frames() const { return frames_; }
  double seconds() const { return seconds_; }
  const Counts& counts() const { return counts_; }
  // What the player was waiting for when it stuck (or is waiting for now).
  const std::string& stuckAt() const { return stuckAt_; }
  const std::string& doing() const { return doing_; }
  // One line: levels finished, frames, seconds of game time; where it stuck when it did.
  std::string Summary() const;

 private:
  enum class Kind { Trace, Fill };
  // A small scripted detour (album, bonus gallery): each step returns true once done.
  struct Detour {
    std::string name;
    std::vector<std::function<bool()>> steps;
    size_t at = 0;
    int framesInStep = 0;
  };

  void OnFrameEnd();
  void Think();
  void WatchProgress();
  void NoteLevel(LevelManager* level);
  void Trace(GameManager& gm, LevelManager& level);
  void Fill(GameManager& gm, LevelManager& level);
  void ChooseColour(GameManager& gm, LevelManager& level);
  // Rubs the region of fill step `step` and taps `done` once it looks done.
  void RubToDone(GameManager& gm, int step, engine::Object* done);
  void Rub(GameManager& gm, int fillStep);
  void BeginFillStep(int step);
  void ColourBonus(GameManager& gm);
  // Regions of the bonus picture the record lists as done, and how many the run colours.
  int BonusRegionsDone() const;
  int BonusRegions() const;  // the picture's regions, 0 while its gallery button is not there
  int bonusTarget_ = 0;
  void EndOfLevel(GameManager& gm, LevelManager& level);
  bool MaybeUndo(GameManager& gm, LevelManager& level);
  bool MaybeStartDetour(GameManager& gm, LevelManager& level);
  void RunDetour();
  Detour AlbumDetour();
  Detour BonusDetour();
  bool PickFillTarget(GameManager& gm, PenControl& pen);
  float HiddenShare(GameManager& gm) const;
  bool PaletteSettled(GameManager& gm);

  // Pointer.
  void Press(engine::Vec2 screen);
  void MoveTo(engine::Vec2 screen);
  void Release();
  // Taps the object when some point of it takes the pointer; false when none does now.
  bool Tap(engine::Object* target);
  bool TapButton(const std::string& idButton);
  // A point on the drawing area where a press of this kind counts; near `near` when given.
  bool PressPoint(Kind kind, const engine::Vec3* near, engine::Vec2& out);
  bool Hits(engine::Vec2 screen, engine::Object* target) const;
  bool Refused(Kind kind, engine::Vec3 world) const;
  engine::Vec2 ToScreen(engine::Vec3 world) const;
  engine::Vec3 ToWorld(engine::Vec2 screen) const;

  void Wait(int frames) { wait_ = frames; }
  int Frames(float lo, float hi);  // a random number of frames for lo..hi seconds
  static int Secs(float seconds);
  bool Chance(double p);
  int RandomInt(int lo, int hi);  // lo..hi inclusive
  void Doing(std::string what) { doing_ = std::move(what); }

  engine::World& world_;
  AutoPlayOptions options_;
  engine::World::HookId hook_;
  std::mt19937_64 rng_;
  State state_ = State::Playing;
  int target_ = 0;
  int levelsFinished_ = 0;
  long long frames_ = 0;
  double seconds_ = 0;
  Counts counts_;
  std::string doing_ = "waiting for the game to start";
  std::string stuckAt_;

  // Progress watch.
  using Score = std::array<long, 7>;
  Score bestScore_{}, lastScore_{};
  double sinceProgress_ = 0;

  // Pointer state.
  bool held_ = false;
  engine::Vec2 pointer_;
  int wait_ = 0;
  int tapFrames_ = -1;  // frames left to hold a tap; -1 when no tap is under way

  // The level being played.
  engine::Ref<LevelManager> level_;
  bool levelCounted_ = false;  // its completion was seen
  bool nextTapped_ = false;
  int undoStep_ = -1;          // the step at which this level undoes once; -1 none
  bool detourTried_ = false;
  int detourLevel_ = -1;       // the level id whose start the last detour left from

  // Tracing.
  int traceStep_ = 0;
  int letGoAt_ = -1;
  int heldStill_ = 0;  // held frames without the pen advancing
  int lastOrder_ = -1;

  // Filling.
  int fillStep_ = -1;
  float stepGoal_ = 0.1f;  // the hidden share the child rubs down to before tapping done
  int rubFrames_ = 0;
  int grabFrames_ = 0;     // frames since the finger last went down on the pen
  int grabLength_ = 0;     // frames this grab lasts before the finger lifts
  engine::Vec3 pressWorld_;
  engine::Vec3 fillTarget_;
  bool haveTarget_ = false;
  int targetFrames_ = 0;
  int targetCell_ = -1;    // the hidden cell the pen is heading for
  int waypointCell_ = -1;  // the cell on the way to it that the pen is steered at now
  float bestTargetDistance_ = 0;
  std::vector<uint8_t> blocked_;  // cells of the region found unreachable this step
  std::vector<uint8_t> walls_;    // cells the pen could not get into this step
  std::vector<engine::Vec3> trail_;
  int paletteStill_ = 0;
  engine::Vec3 lastPalettePos_;
  int colourTaps_ = 0;
  bool colourLooked_ = false;
  float bestHidden_ = 2;  // the least this step's region has shown hidden so far
  int sinceBetter_ = 0;   // held frames since it last went down
  int rescues_ = 0;       // steps started over because the pen stopped colouring, this level

  // End of level.
  int nextTaps_ = 0;

  Detour detour_;
  bool inDetour_ = false;
};

}  // namespace tracetint
