// Sections, in order:
//   Helpers and set-up   tuning constants, visibility and lookup helpers, construction, Summary,
//                        the seeded random draws
//   Frame                OnFrameEnd (one step per frame), WatchProgress (the stuck clock), Think
//                        (what to do next), NoteLevel
//   Tracing              Trace: press, follow the outline, sometimes let go early
//   Filling              Fill, BeginFillStep, RubToDone, the bonus picture's regions, choosing a
//                        colour, HiddenShare and PickFillTarget (where the mask still hides), Rub
//   End of a level       EndOfLevel: done, "Next", offered pen skins
//   Undo and detours     MaybeUndo, the album and bonus detours and their return
//   Pointer              world and screen points, press, move, release, taps and the press points
//                        the game would refuse

#include "app/AutoPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "bonus/GalleryLevelBonusManager.h"
#include "bonus/LevelBonusBtn.h"
#include "bonus/LevelBonusManger.h"
#include "data/DataLevel.h"
#include "data/DataStatusGame.h"
#include "data/LocalData.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventRelay.h"
#include "game/GameManager.h"
#include "play/DrawOutLine.h"
#include "play/EraseProgress.h"
#include "play/LevelManager.h"
#include "play/PenControl.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"
#include "play/TrackingPressPen.h"
#include "ui/ButtonChooseColor.h"
#include "ui/UIButton.h"

namespace tracetint {
namespace {

// ---- Helpers and set-up ---------------------------------------------------------------------

using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHandSpeed = 14;       // world units per second a child's finger moves while rubbing
constexpr int kMaskSamples = 40;       // the mask is looked at on a grid this many cells wide
constexpr float kTargetReached = 0.35f;
constexpr float kMinStroke = 0.8f;     // world units: targets nearer than this make no stroke
constexpr float kPenRadius = 0.2f;     // world units: about the fill pen's body
constexpr float kMaxLead = 0.6f;       // world units the finger runs ahead of the fill pen

bool Visible(const engine::Object* o) { return o && !o->destroyed() && o->activeInHierarchy(); }

// A component found by its registered name, for classes the player only taps.
std::vector<engine::Component*> ComponentsNamed(engine::World& w, std::string_view type) {
  std::vector<engine::Component*> out;
  for (engine::Component* c : w.FindObjectsOfType<engine::Component>(false))
    if (c->TypeName() == type) out.push_back(c);
  return out;
}

UIButton* VisibleButton(engine::World& w, std::string_view id) {
  for (UIButton* b : w.FindObjectsOfType<UIButton>(false))
    if (b->IDButton == id && Visible(b->gameObject())) return b;
  return nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer(engine::World& world, AutoPlayOptions options)
    : world_(world), options_(options), rng_(options.seed) {
  engine::Random::Seed(options.seed);
  // The UI pointer system the platform runs; presses reach buttons and the drawing area through it.
  world_.GetSystem<engine::EventSystem>();
  world_.GetSystem<engine::InputSystem>();
  hook_ = world_.AddHook(engine::Phase::PostFrame, [this] { OnFrameEnd(); });
}

AutoPlayer::~AutoPlayer() { world_.RemoveHook(hook_); }

std::string AutoPlayer::Summary() const {
  std::string s = options_.bonusPicture >= 0
                      ? fmt::format("autoplay: bonus picture {}: {} of {} regions coloured, {} frames, {:.1f} s",
                                    options_.bonusPicture + 1, BonusRegionsDone(), BonusRegions(), frames_, seconds_)
                      : fmt::format("autoplay: {} of {} levels finished, {} frames, {:.1f} s", levelsFinished_, target_,
                                    frames_, seconds_);
  if (state_ == State::Stuck) s += "; stuck " + stuckAt_;
  return s;
}

int AutoPlayer::Frames(float lo, float hi) {
  std::uniform_real_distribution<float> d(lo, hi);
  return std::max(1, int(d(rng_) / kFrame + 0.5f));
}

int AutoPlayer::Secs(float seconds) { return std::max(1, int(seconds / kFrame + 0.5f)); }

bool AutoPlayer::Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

int AutoPlayer::RandomInt(int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi)(rng_);
}

// ---- Frame --------------------------------------------------------------------------------

void AutoPlayer::OnFrameEnd() {
  // Frames wait for templates being read, however long the machine takes, so a level appears on
  // the same frame in every run.
  if (engine::AssetLoader* loader = world_.FindSystem<engine::AssetLoader>()) loader->WaitForReads();
  ++frames_;
  seconds_ += world_.unscaledDeltaTime();
  if (state_ != State::Playing) {
    if (held_) Release();
    return;
  }
  if (target_ == 0) {
    DataLevel* catalogue = DataLevel::Ins();
    int n = catalogue ? int(catalogue->Level.size()) : 0;
    target_ = options_.levels > 0 ? options_.levels : n;
    if (target_ <= 0) target_ = 1;
  }
  WatchProgress();
  if (state_ != State::Playing) return;
  if (tapFrames_ >= 0) {
    if (tapFrames_-- == 0) {
      Release();
      tapFrames_ = -1;
    }
    return;
  }
  if (wait_ > 0) {
    --wait_;
    return;
  }
  Think();
}

void AutoPlayer::WatchProgress() {
  // Progress is getting further than ever before: a later level, a later step, more of an
  // outline traced or of a region coloured. Going back (undo, a step started over) is not, so a
  // game that keeps throwing the child back counts as stuck too. Detours and the start count
  // by their own stages, as they move nothing in a level.
  GameManager* gm = GameManager::Ins.get();
  LevelManager* level = gm ? gm->IDCurrentLevel() : nullptr;
  Score score{levelsFinished_, gm && gm->IsGameStart, level ? level->IDLevel : -1, 0, 0, 0, 0};
  if (level) {
    score[3] = level->CurrentStep;
    score[4] = level->CompleteLevel ? 1 : 0;
    if (DrawOutLine* draw = level->DrawOutline.get(); draw && gm->_isDrawOutline) score[5] = draw->Order;
    if (!gm->_isDrawOutline && gm->CanFillColor) {
      float hidden = HiddenShare(*gm);
      score[5] = 1000 + (hidden < 0 ? 0 : long(200 * (1 - hidden)));
    }
    score[6] = gm->CanFillColor ? 1 : 0;
  } else if (options_.bonusPicture >= 0 && gm && gm->IdCurrentLevelBonus()) {
    score[3] = BonusRegionsDone();
    if (gm->CanFillColor) {
      float hidden = HiddenShare(*gm);
      score[5] = 1000 + (hidden < 0 ? 0 : long(200 * (1 - hidden)));
    }
    score[6] = gm->CanFillColor ? 1 : 0;
  }
  if (inDetour_) score[6] = 100 + long(detour_.at);
  if (score > bestScore_ || (inDetour_ && score != lastScore_)) {
    if (score > bestScore_) bestScore_ = score;
    lastScore_ = score;
    sinceProgress_ = 0;
    return;
  }
  lastScore_ = score;
  sinceProgress_ += world_.unscaledDeltaTime();
  if (sinceProgress_ < options_.stuckSeconds) return;
  state_ = State::Stuck;
  stuckAt_ = level ? fmt::format("at level {} step {} of {}: {}", level->IDLevel, level->CurrentStep, level->TotalStep,
                                 doing_)
                   : doing_;
  if (held_) Release();
}

void AutoPlayer::Think() {
  GameManager* gm = GameManager::Ins.get();
  if (!gm) return Doing("waiting for the game controller");
  if (!gm->IsGameStart) return Doing("waiting for the game to start");
  if (options_.bonusPicture >= 0) return ColourBonus(*gm);
  if (inDetour_) return RunDetour();
  LevelManager* level = gm->IDCurrentLevel();
  if (gm->IdCurrentLevelBonus()) {
    // A bonus picture left open outside a detour: go back to the level.
    if (held_) Release();
    Doing("leaving a bonus picture");
    TapButton("BackGalleyBonusLevel");
    return;
  }
  if (!level) {
    DataStatusGame* data = DataStatusGame::Instance();
    if (levelCounted_ && nextTapped_ && data && data->LocalData().CompleteAllLevel()) {
      // "Next" after the last level of the catalogue: the level goes and the album opens.
      ++levelsFinished_;
      level_.reset();
      levelCounted_ = nextTapped_ = false;
      if (levelsFinished_ >= target_) state_ = State::Finished;
      return Doing("every level is complete");
    }
    return Doing("waiting for a level to load");
  }
  if (level != level_.get()) NoteLevel(level);
  if (levelsFinished_ >= target_) {
    state_ = State::Finished;
    if (held_) Release();
    return;
  }
  if (level->CompleteLevel) return EndOfLevel(*gm, *level);
  if (MaybeStartDetour(*gm, *level)) return;
  if (MaybeUndo(*gm, *level)) return;
  if (gm->_isDrawOutline && level->CountOutLine > 0) return Trace(*gm, *level);
  if (!gm->_isDrawOutline) return Fill(*gm, *level);
  if (held_) Release();
  Doing("waiting for the picture to come back to rest after the last outline");
}

void AutoPlayer::NoteLevel(LevelManager* level) {
  // Finishing a level means coming out of it into the next one (or the end of the catalogue).
  if (levelCounted_ && nextTapped_) ++levelsFinished_;
  level_ = level;
  levelCounted_ = false;
  nextTapped_ = false;
  nextTaps_ = 0;
  // Leaving a bonus picture loads the level again; that is no new level to look around in.
  if (level->IDLevel != detourLevel_) detourTried_ = false;
  rescues_ = 0;
  undoStep_ = Chance(options_.undoChance) ? RandomInt(1, std::max(1, level->TotalStep)) : -1;
  fillStep_ = -1;
  traceStep_ = 0;
  letGoAt_ = -1;
  if (held_) Release();
}

// ---- Tracing --------------------------------------------------------------------------------

void AutoPlayer::Trace(GameManager& gm, LevelManager& level) {
  DrawOutLine* draw = level.DrawOutline.get();
  if (!draw) return Doing("the level has no tracing pen");
  if (held_) {
    if (level.CurrentStep != traceStep_) {
      // The outline is finished; lifting the finger moves on to the next one.
      Release();
      Wait(Frames(0.1f, 0.5f));
      return;
    }
    if (letGoAt_ > 0 && draw->Order >= letGoAt_) {
      Release();
      ++counts_.letGos;
      letGoAt_ = -1;
      Wait(Frames(0.2f, 1.0f));
      return;
    }
    heldStill_ = draw->Order == lastOrder_ ? heldStill_ + 1 : 0;
    lastOrder_ = draw->Order;
    if (heldStill_ > Secs(2.5f)) {
      // The press did not take: lift and press somewhere else.
      Release();
      heldStill_ = 0;
      Wait(Frames(0.2f, 0.4f));
    }
    return;
  }
  if (level.IsZoomAndMoveLevel() || !draw->canMove || !draw->enabled())
    return Doing(fmt::format("waiting to trace outline {}", level.CurrentStep));
  Vec2 p;
  if (!PressPoint(Kind::Trace, nullptr, p)) return Doing("looking for a place on the drawing area to press");
  Doing(fmt::format("tracing outline {}", level.CurrentStep));
  traceStep_ = level.CurrentStep;
  letGoAt_ = draw->totalPoint > 3 && Chance(0.25) ? RandomInt(draw->Order + 1, draw->totalPoint - 2) : -1;
  heldStill_ = 0;
  lastOrder_ = draw->Order;
  (void)gm;
  Press(p);
}

// ---- Filling ---------------------------------------------------------------------------------

void AutoPlayer::Fill(GameManager& gm, LevelManager& level) {
  if (level.CurrentStep > level.TotalStep) {
    if (held_) Release();
    return Doing("waiting for the level to complete");
  }
  if (level.CurrentStep != fillStep_) BeginFillStep(level.CurrentStep);
  // Closing the pen-skin chooser or the undo overlay lets the fill pen take presses again even
  // while the palette is still up and no colour is chosen; a child then picks a colour.
  engine::Transform* fillPen = gm.PenFillColor.get();
  if (!gm.CanFillColor || !fillPen || !Visible(fillPen->gameObject())) {
    if (held_) Release();
    return ChooseColour(gm, level);
  }
  engine::Object* done = VXO::ObjectOf(gm.DoneBtn);
  if (sinceBetter_ > Secs(10) && !Visible(done) && !held_ && rescues_ < 2) {
    // Rubbing has stopped doing anything (the pen is wedged): a child starts the region over.
    engine::Object* undo = VXO::ObjectOf(gm.RollBackBtn);
    Doing(fmt::format("starting step {} over with undo: the pen stopped colouring", level.CurrentStep));
    if (Tap(undo)) {
      ++counts_.undos;
      ++rescues_;
      fillStep_ = -1;
      Wait(Frames(0.6f, 1.0f));
    }
    return;
  }
  RubToDone(gm, level.CurrentStep, done);
}

void AutoPlayer::BeginFillStep(int step) {
  fillStep_ = step;
  stepGoal_ = std::uniform_real_distribution<float>(0.02f, 0.2f)(rng_);
  rubFrames_ = 0;
  haveTarget_ = false;
  blocked_.assign(size_t(kMaskSamples) * kMaskSamples, 0);
  walls_.assign(size_t(kMaskSamples) * kMaskSamples, 0);
  trail_.clear();
  colourTaps_ = 0;
  colourLooked_ = false;
  paletteStill_ = 0;
  bestHidden_ = 2;
  sinceBetter_ = 0;
}

void AutoPlayer::RubToDone(GameManager& gm, int step, engine::Object* done) {
  // What the child sees of the region, not what the meter last said.
  float hidden = HiddenShare(gm);
  if (hidden < 0) {
    EraseProgress* meter = gm.Eraseprocess.get();
    hidden = meter ? meter->currentProgress : 1;
  }
  const bool doneShown = Visible(done);
  if (hidden < bestHidden_ - 0.005f) {
    bestHidden_ = hidden;
    sinceBetter_ = 0;
  } else if (held_) {
    ++sinceBetter_;
  }
  // The child rubs on past the button's appearance until the region looks done, within reason.
  if (doneShown && (hidden <= stepGoal_ || rubFrames_ > Secs(25) || sinceBetter_ > Secs(5))) {
    if (held_) {
      Release();
      Wait(Frames(0.15f, 0.5f));
      return;
    }
    Doing(fmt::format("tapping done on step {}", step));
    if (Tap(done)) {
      ++counts_.dones;
      Wait(Frames(0.6f, 1.0f));
    }
    return;
  }
  Rub(gm, step);
}

int AutoPlayer::BonusRegionsDone() const {
  const LevelBonusProperties* record = GalleryLevelBonusManager::FindRecord(options_.bonusPicture);
  return record ? int(record->StepDone().size()) : 0;
}

// The record counts the regions of the whole picture, so the count is read against all of them,
// not against the share this run was asked to colour.
int AutoPlayer::BonusRegions() const {
  const GalleryLevelBonusManager* gallery = GalleryLevelBonusManager::Ins.get();
  const LevelBonusBtn* button = gallery ? gallery->Button(options_.bonusPicture) : nullptr;
  return button ? int(button->pic.size()) : 0;
}

void AutoPlayer::ColourBonus(GameManager& gm) {
  auto* bonus = dynamic_cast<LevelBonusManger*>(gm._idCurrentLevelBonus.get());
  if (!bonus) {
    GalleryLevelBonusManager* gallery = GalleryLevelBonusManager::Ins.get();
    LevelBonusBtn* button = gallery ? gallery->Button(options_.bonusPicture) : nullptr;
    if (!button) return Doing(fmt::format("looking for bonus picture {}: the gallery has no button for it", options_.bonusPicture + 1));
    if (!Visible(button->gameObject())) {
      Doing("opening the bonus gallery");
      if (TapButton("GalleyBonus")) Wait(Frames(0.5f, 0.8f));
      return;
    }
    Doing(fmt::format("opening bonus picture {}", options_.bonusPicture + 1));
    if (Tap(button->gameObject())) {
      const int regions = int(button->pic.size());
      bonusTarget_ = std::clamp(int(float(regions) * options_.bonusShare), 1, std::max(regions, 1));
      ++counts_.bonusVisits;
      Wait(Frames(0.5f, 0.8f));
    }
    return;
  }
  if (bonusTarget_ > 0 && BonusRegionsDone() >= bonusTarget_) {
    state_ = State::Finished;
    if (held_) Release();
    return;
  }
  if (bonus->CurrentStep != fillStep_) BeginFillStep(bonus->CurrentStep);
  engine::Transform* fillPen = gm.PenFillColor.get();
  if (!gm.CanFillColor || !fillPen || !Visible(fillPen->gameObject()) || bonus->IsZoomAndMoveLevel()) {
    if (held_) Release();
    return Doing(fmt::format("waiting for the fill pen on region {} of bonus picture {}", bonus->CurrentStep,
                             options_.bonusPicture + 1));
  }
  RubToDone(gm, bonus->CurrentStep, VXO::ObjectOf(gm.DoneBtnGalleyBonus));
}

bool AutoPlayer::PaletteSettled(GameManager& gm) {
  engine::Object* panel = gm.ChooseColorPanel.get();
  if (!Visible(panel)) return false;
  Vec3 pos = panel->transform()->position();
  paletteStill_ = (pos - lastPalettePos_).SqrLength() < 1e-8f ? paletteStill_ + 1 : 0;
  lastPalettePos_ = pos;
  return paletteStill_ >= 3;
}

void AutoPlayer::ChooseColour(GameManager& gm, LevelManager& level) {
  Doing(fmt::format("waiting for the palette of step {}", level.CurrentStep));
  if (!PaletteSettled(gm)) return;
  if (colourTaps_ == 0 && !colourLooked_) {
    // A moment to look at the colours first.
    colourLooked_ = true;
    Wait(Frames(0.4f, 1.2f));
    return;
  }
  std::vector<ButtonChooseColor*> buttons;
  for (auto& ref : gm.ButtonColors)
    if (auto* b = dynamic_cast<ButtonChooseColor*>(ref.get()); b && Visible(b->gameObject())) buttons.push_back(b);
  if (buttons.empty()) return Doing("the palette shows no colour");
  // The step's true colour: the last one moved to the history, or the last one left in the content.
  const auto& content = level.LevelContent.TrueColor;
  const auto& history = level.TrueColor;
  const engine::Color* truth = nullptr;
  if (content.size() == 1 && (history.empty() || level.CurrentStep == level.TotalStep))
    truth = &content.front();
  else if (!history.empty())
    truth = &history.back();
  std::vector<ButtonChooseColor*> right, wrong;
  for (ButtonChooseColor* b : buttons) (truth && b->color == *truth ? right : wrong).push_back(b);
  bool pickRight = !right.empty() && (wrong.empty() || Chance(0.85));
  auto& from = pickRight ? right : wrong;
  ButtonChooseColor* pick = from[size_t(RandomInt(0, int(from.size()) - 1))];
  Doing(fmt::format("choosing a colour for step {}", level.CurrentStep));
  if (!Tap(pick->gameObject()))
    return Doing(fmt::format("choosing a colour for step {}: no colour of the palette takes a tap (off screen or covered)",
                             level.CurrentStep));
  if (colourTaps_++ == 0) ++(pickRight ? counts_.trueColours : counts_.otherColours);
  Wait(Frames(0.5f, 0.9f));
}

// The share of the region's cells the mask still hides; -1 when the mask cannot be read.
float AutoPlayer::HiddenShare(GameManager& gm) const {
  ScratchCard* card = gm.Card.get();
  if (!card || !card->RenderTexture) return -1;
  const ScratchMask& mask = *card->RenderTexture;
  std::shared_ptr<engine::Sprite> region;
  if (ScratchCardManager* scratch = gm.Scratch.get()) region = scratch->ScratchSurfaceSprite.sprite;
  int inside = 0, hidden = 0;
  for (int cy = 0; cy < kMaskSamples; ++cy)
    for (int cx = 0; cx < kMaskSamples; ++cx) {
      const Vec2 n{(float(cx) + 0.5f) / kMaskSamples, (float(cy) + 0.5f) / kMaskSamples};
      if (region && region->AlphaAtNormalized(n) < 0.5f) continue;
      ++inside;
      int tx = std::min(mask.width() - 1, int(n.x * float(mask.width())));
      int ty = std::min(mask.height() - 1, int(n.y * float(mask.height())));
      hidden += mask.At(tx, ty) >= 128;
    }
  return inside ? float(hidden) / float(inside) : -1;
}

// The way to the hidden part of the region nearest the pen: a walk over the region's cells (the
// region's edges hold the pen inside it, and its holes are edged too), so the pen is steered round
// a window rather than into it. The target is a few cells along that walk; false when nothing
// hidden can be reached or the mask cannot be read.
bool AutoPlayer::PickFillTarget(GameManager& gm, PenControl& pen) {
  ScratchCard* card = gm.Card.get();
  if (!card || !card->RenderTexture || !card->Surface || card->boundsSize.x == 0 || card->boundsSize.y == 0)
    return false;
  const ScratchMask& mask = *card->RenderTexture;
  std::shared_ptr<engine::Sprite> region;
  if (ScratchCardManager* scratch = gm.Scratch.get()) region = scratch->ScratchSurfaceSprite.sprite;
  engine::Transform* surface = card->Surface.get();
  const Vec3 s = surface->lossyScale();
  if (s.x == 0 || s.y == 0) return false;
  const Vec2 b = card->boundsSize;
  constexpr int N = kMaskSamples;
  auto centre = [](int c) { return Vec2{(float(c % N) + 0.5f) / N, (float(c / N) + 0.5f) / N}; };
  auto toWorld = [&](Vec2 n) { return surface->TransformPoint({(n.x * b.x - b.x / 2) / s.x, (n.y * b.y - b.y / 2) / s.y, 0}); };
  std::vector<uint8_t> inside(size_t(N) * N), hidden(size_t(N) * N);
  for (int c = 0; c < N * N; ++c) {
    const Vec2 n = centre(c);
    inside[size_t(c)] = (!region || region->AlphaAtNormalized(n) >= 0.5f) && walls_[size_t(c)] == 0;
    int tx = std::min(mask.width() - 1, int(n.x * float(mask.width())));
    int ty = std::min(mask.height() - 1, int(n.y * float(mask.height())));
    hidden[size_t(c)] = inside[size_t(c)] && mask.At(tx, ty) >= 128 && !blocked_[size_t(c)];
  }
  // The brush reaches round the pen, so a place counts as worth going to when something hidden
  // lies within most of the brush's reach of it: corners the pen cannot get into are coloured
  // from nearby.
  float brushPx = 0;
  if (card->Eraser)
    if (const auto& brush = card->Eraser->mainSprite(); brush && brush->texture)
      brushPx = float(brush->texture->width()) * card->BrushScale.x;
  const float imageW = std::max(1.0f, card->imageSize.x);
  const int reach = std::clamp(int(0.3f * brushPx * N / imageW), 0, 6);
  std::vector<uint8_t> worth(size_t(N) * N);
  for (int c = 0; c < N * N; ++c) {
    if (!hidden[size_t(c)]) continue;
    const int cx = c % N, cy = c / N;
    for (int y = std::max(0, cy - reach); y <= std::min(N - 1, cy + reach); ++y)
      for (int x = std::max(0, cx - reach); x <= std::min(N - 1, cx + reach); ++x) worth[size_t(y * N + x)] = 1;
  }
  // The pen's centre keeps its radius from the edges: cells nearer an edge than that are no way
  // through, so the walk does not lead it into gaps it cannot pass.
  const int keepOff = std::clamp(int(kPenRadius / std::max(1e-3f, b.x / N)), 0, 4);
  std::vector<uint8_t> open = inside;
  if (keepOff > 0)
    for (int c = 0; c < N * N; ++c) {
      if (!inside[size_t(c)]) continue;
      const int cx = c % N, cy = c / N;
      for (int y = cy - keepOff; y <= cy + keepOff && open[size_t(c)]; ++y)
        for (int x = cx - keepOff; x <= cx + keepOff; ++x)
          if (x < 0 || y < 0 || x >= N || y >= N || !inside[size_t(y * N + x)]) {
            open[size_t(c)] = 0;
            break;
          }
    }
  if (std::find(open.begin(), open.end(), 1) == open.end()) open = inside;  // a region thinner than the pen
  // The pen's cell, or the nearest open cell when the pen stands near an edge.
  const Vec3 penPos = pen.transform()->position();
  Vec3 l = surface->InverseTransformPoint(penPos);
  Vec2 pn{(l.x * s.x + b.x / 2) / b.x, (l.y * s.y + b.y / 2) / b.y};
  int start = -1;
  float nearest = 1e30f;
  for (int c = 0; c < N * N; ++c) {
    if (!open[size_t(c)]) continue;
    float d = (centre(c) - pn).SqrLength();
    if (d < nearest) nearest = d, start = c;
  }
  if (start < 0) return false;
  // Breadth first, neighbours in a seeded order so the child does not always turn the same way.
  std::vector<int> from(size_t(N) * N, -1), dist(size_t(N) * N, -1), queue{start};
  dist[size_t(start)] = 0;
  static constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  int order[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  std::shuffle(order, order + 8, rng_);
  const int minSteps = std::max(1, int(kMinStroke / std::max(1e-3f, b.x / N)));
  int goal = -1, fallback = -1;
  auto walk = [&](const std::vector<uint8_t>& goals) {
    for (size_t qi = 0; qi < queue.size() && goal < 0; ++qi) {
      const int c = queue[qi];
      if (goals[size_t(c)] && !blocked_[size_t(c)]) {
        if (dist[size_t(c)] >= minSteps) goal = c;
        else if (fallback < 0) fallback = c;
      }
      const int cx = c % N, cy = c / N;
      for (int k : order) {
        const int x = cx + kSteps[k][0], y = cy + kSteps[k][1];
        if (x < 0 || y < 0 || x >= N || y >= N) continue;
        const int n = y * N + x;
        if (!open[size_t(n)] || dist[size_t(n)] >= 0) continue;
        // No cutting a corner between two closed cells.
        if (k >= 4 && (!open[size_t(cy * N + x)] || !open[size_t(y * N + cx)])) continue;
        dist[size_t(n)] = dist[size_t(c)] + 1;
        from[size_t(n)] = c;
        queue.push_back(n);
      }
    }
  };
  walk(worth);
  // Whether a hidden cell lies in a part of the region the pen's part does not touch.
  auto hiddenApart = [&] {
    std::vector<uint8_t> seen(size_t(N) * N, 0);
    std::vector<int> todo;
    for (int c = 0; c < N * N; ++c)
      if (dist[size_t(c)] >= 0) seen[size_t(c)] = 1, todo.push_back(c);
    for (size_t i = 0; i < todo.size(); ++i) {
      const int c = todo[i], cx = c % N, cy = c / N;
      for (auto [dx, dy] : kSteps) {
        const int x = cx + dx, y = cy + dy;
        if (x < 0 || y < 0 || x >= N || y >= N || seen[size_t(y * N + x)] || !inside[size_t(y * N + x)]) continue;
        seen[size_t(y * N + x)] = 1;
        todo.push_back(y * N + x);
      }
    }
    for (int c = 0; c < N * N; ++c)
      if (hidden[size_t(c)] && !seen[size_t(c)]) return true;
    return false;
  };
  auto walkAgain = [&](const std::vector<uint8_t>& goals) {
    std::fill(from.begin(), from.end(), -1);
    std::fill(dist.begin(), dist.end(), -1);
    queue.assign(1, start);
    dist[size_t(start)] = 0;
    walk(goals);
  };
  const bool apart = goal < 0 && fallback < 0 && hiddenApart();
  if (goal < 0 && fallback < 0 && !apart && open != inside) {
    // The way is narrower than the pen is thought to be: try it all the same.
    open = inside;
    walkAgain(worth);
  }
  if (apart) {
    // A region in separate parts is fenced as one, so the pen crosses between the parts: walk
    // from where the pen is, across the gaps, into a hidden part itself (the brush's reach
    // across a gap is less than within the region).
    for (int c = 0; c < N * N; ++c) open[size_t(c)] = walls_[size_t(c)] == 0;
    start = std::clamp(int(pn.y * N), 0, N - 1) * N + std::clamp(int(pn.x * N), 0, N - 1);
    open[size_t(start)] = 1;
    walkAgain(hidden);
  }
  if (goal < 0) goal = fallback;
  if (goal < 0) return false;
  // A few cells along the way, so the pen follows the walk round obstacles.
  std::vector<int> path;
  for (int c = goal; c >= 0; c = from[size_t(c)]) path.push_back(c);
  std::reverse(path.begin(), path.end());
  const size_t ahead = std::min(path.size() - 1, size_t(4));
  waypointCell_ = path[ahead];
  targetCell_ = goal;
  fillTarget_ = toWorld(centre(path[ahead]));
  fillTarget_.z = penPos.z;
  haveTarget_ = true;
  targetFrames_ = 0;
  bestTargetDistance_ = (fillTarget_ - penPos).xy().Length();
  return true;
}

void AutoPlayer::Rub(GameManager& gm, int fillStep) {
  engine::Transform* penT = gm.PenFillColor.get();
  PenControl* pen = penT ? penT->gameObject()->GetComponent<PenControl>() : nullptr;
  if (!pen || !Visible(pen->gameObject())) return Doing("waiting for the fill pen");
  const float hidden = HiddenShare(gm);
  Doing(hidden < 0 ? fmt::format("rubbing step {}", fillStep)
                   : fmt::format("rubbing step {}, {:.0f} % of the region still hidden", fillStep, hidden * 100));
  ++rubFrames_;
  const Vec3 penPos = penT->position();
  if (!held_) {
    Vec2 p;
    if (!PressPoint(Kind::Fill, &penPos, p)) return Doing("looking for a place to press the fill pen");
    Press(p);
    pressWorld_ = ToWorld(p);
    grabFrames_ = 0;
    grabLength_ = Frames(2.5f, 7.0f);
    return;
  }
  if (++grabFrames_ > grabLength_) {
    // A child lifts the finger now and then and takes the pen up again.
    Release();
    Wait(Frames(0.1f, 0.4f));
    return;
  }
  if (haveTarget_) {
    float d = (fillTarget_ - penPos).xy().Length();
    if (d < bestTargetDistance_ - 0.05f) {
      bestTargetDistance_ = d;
      targetFrames_ = 0;
    }
    if (d < kTargetReached) {
      // Passed over: whatever the goal still hides there is left for a later look.
      if (targetCell_ >= 0 && waypointCell_ == targetCell_) blocked_[size_t(targetCell_)] = 1;
      haveTarget_ = false;
    } else if (++targetFrames_ > Secs(1.0f)) {
      // No nearer for a second: an edge is in the way there. The walk goes round that cell from
      // now on, and the pen backs out the way it came, as it may be caught in a notch.
      if (waypointCell_ >= 0) walls_[size_t(waypointCell_)] = 1;
      if (targetCell_ >= 0) blocked_[size_t(targetCell_)] = 1;
      haveTarget_ = false;
      if (!trail_.empty() && (trail_.front() - penPos).xy().Length() > 0.2f) {
        fillTarget_ = trail_.front();
        haveTarget_ = true;
        targetCell_ = -1;
        targetFrames_ = 0;
        bestTargetDistance_ = (fillTarget_ - penPos).xy().Length();
      }
    }
  }
  // Where the pen has been lately, oldest first, one point per short move.
  if (trail_.empty() || (trail_.back() - penPos).xy().Length() > 0.15f) {
    trail_.push_back(penPos);
    if (trail_.size() > 8) trail_.erase(trail_.begin());
  }
  if (!haveTarget_) {
    targetCell_ = -1;
    bool picked = PickFillTarget(gm, *pen);
    if (!picked && (std::find(blocked_.begin(), blocked_.end(), 1) != blocked_.end() ||
                    std::find(walls_.begin(), walls_.end(), 1) != walls_.end())) {
      // Everything left was tried once: try it all again.
      std::fill(blocked_.begin(), blocked_.end(), 0);
      std::fill(walls_.begin(), walls_.end(), 0);
      picked = PickFillTarget(gm, *pen);
    }
    if (!picked) {
      // Nothing hidden that can be reached: wiggle round the pen.
      std::uniform_real_distribution<float> d(-1.5f, 1.5f);
      fillTarget_ = penPos + Vec3{d(rng_), d(rng_), 0};
      haveTarget_ = true;
      targetFrames_ = 0;
      bestTargetDistance_ = (fillTarget_ - penPos).xy().Length();
    }
  }
  // The finger leads the pen by at most a short pull (the pen stops dead when pulled hard against
  // an edge), so that the pen's anchor plus the finger's motion lands a little way towards the target.
  Vec3 lead = fillTarget_ - penPos;
  lead.z = 0;
  if (float l = lead.Length(); l > kMaxLead) lead = lead * (kMaxLead / l);
  Vec3 want = pressWorld_ + (penPos + lead - pen->StartPos());
  Vec3 finger = ToWorld(pointer_);
  Vec3 step = want - finger;
  step.z = 0;
  float len = step.Length(), maxStep = kHandSpeed * kFrame;
  if (len > maxStep) step = step * (maxStep / len);
  Vec2 next = ToScreen(finger + step);
  Vec2 clamped{std::clamp(next.x, 1.0f, float(engine::Screen::width() - 2)),
               std::clamp(next.y, 1.0f, float(engine::Screen::height() - 2))};
  if (!(clamped == next)) {
    // The finger has reached the screen's edge: take the pen up again nearer the middle.
    Release();
    Wait(Frames(0.1f, 0.3f));
    return;
  }
  MoveTo(next);
}

// ---- End of a level ----------------------------------------------------------------------------

void AutoPlayer::EndOfLevel(GameManager& gm, LevelManager& level) {
  if (held_) Release();
  if (!levelCounted_) {
    // The child looks at the finished picture while the panels come in.
    levelCounted_ = true;
    Wait(Frames(2.0f, 4.0f));
    return;
  }
  // A pen skin on offer: usually taken.
  UIButton* take = VisibleButton(world_, "GetSkin");
  UIButton* decline = VisibleButton(world_, "Loseit");
  if (take || decline) {
    Doing(fmt::format("answering the pen-skin offer after level {}", level.IDLevel));
    bool takeIt = take && (!decline || Chance(0.7));
    if (Tap((takeIt ? static_cast<engine::Component*>(take) : decline)->gameObject())) {
      ++counts_.skinsOffered;
      ++(takeIt ? counts_.skinsTaken : counts_.skinsDeclined);
      nextTapped_ = true;
      Wait(Frames(0.8f, 1.2f));
    }
    return;
  }
  Doing(fmt::format("waiting for \"Next\" after level {}", level.IDLevel));
  if (TapButton("Next")) {
    nextTapped_ = true;
    ++nextTaps_;
    Wait(Frames(0.8f, 1.2f));
  }
  (void)gm;
}

// ---- Undo and detours ------------------------------------------------------------------------------

bool AutoPlayer::MaybeUndo(GameManager& gm, LevelManager& level) {
  if (undoStep_ < 0 || level.CurrentStep < undoStep_ || held_ || level.IsZoomAndMoveLevel()) return false;
  // In a fill step only once the child has rubbed for a while; between outlines at once.
  bool filling = !gm._isDrawOutline;
  if (filling && (!gm.CanFillColor || rubFrames_ < Secs(1.0f))) return false;
  engine::Object* button = VXO::ObjectOf(gm.RollBackBtn);
  undoStep_ = -1;  // one try, whether or not the button takes it
  if (!Visible(button)) return false;
  Doing(fmt::format("undoing at step {}", level.CurrentStep));
  if (!Tap(button)) return false;
  ++counts_.undos;
  fillStep_ = -1;
  Wait(Frames(0.6f, 1.0f));
  return true;
}

bool AutoPlayer::MaybeStartDetour(GameManager& gm, LevelManager& level) {
  // Detours happen at the very start of a level, before anything is traced: leaving a bonus
  // picture loads the level again, so nothing is lost.
  if (detourTried_ || held_ || level.CurrentStep != 1 || level.IsZoomAndMoveLevel()) return false;
  DrawOutLine* draw = level.DrawOutline.get();
  if (!draw || !draw->canMove || draw->Order != 0) return false;
  detourTried_ = true;
  detourLevel_ = level.IDLevel;
  (void)gm;
  double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
  const double album = options_.albumChance, bonus = album + options_.bonusChance;
  if (roll < album && VisibleButton(world_, "Galley1"))
    detour_ = AlbumDetour();
  else if (roll >= album && roll < bonus && VisibleButton(world_, "GalleyBonus"))
    detour_ = BonusDetour();
  else
    return false;
  inDetour_ = true;
  Doing("going to " + detour_.name);
  return true;
}

void AutoPlayer::RunDetour() {
  Doing(fmt::format("{} (step {})", detour_.name, detour_.at + 1));
  if (detour_.at >= detour_.steps.size()) {
    inDetour_ = false;
    return;
  }
  ++detour_.framesInStep;
  if (detour_.steps[detour_.at]()) {
    ++detour_.at;
    detour_.framesInStep = 0;
    Wait(Frames(0.4f, 1.0f));
  } else if (detour_.framesInStep > Secs(8)) {
    // This step never came about (an offline gallery, say): skip it and go on back.
    ++detour_.at;
    detour_.framesInStep = 0;
  }
}

AutoPlayer::Detour AutoPlayer::AlbumDetour() {
  Detour d;
  d.name = "the album";
  d.steps.push_back([this] {
    if (!TapButton("Galley1")) return false;
    ++counts_.albumVisits;
    return true;
  });
  d.steps.push_back([this] { return detour_.framesInStep > 60 || !VisibleButton(world_, "NextGalley1"); });
  d.steps.push_back([this] { return !VisibleButton(world_, "NextGalley1") || TapButton("NextGalley1") || true; });
  d.steps.push_back([this] { return TapButton("CloseGalley1") || !VisibleButton(world_, "CloseGalley1"); });
  return d;
}

AutoPlayer::Detour AutoPlayer::BonusDetour() {
  Detour d;
  d.name = "the bonus gallery";
  d.steps.push_back([this] { return TapButton("GalleyBonus"); });
  d.steps.push_back([this] {
    // A picture button of the gallery.
    auto buttons = ComponentsNamed(world_, "LevelBonusBtn");
    if (buttons.empty()) return false;
    engine::Component* pick = buttons[size_t(RandomInt(0, int(buttons.size()) - 1))];
    if (!Tap(pick->gameObject())) return false;
    ++counts_.bonusVisits;
    return true;
  });
  d.steps.push_back([this] {
    GameManager* gm = GameManager::Ins.get();
    return gm && gm->IdCurrentLevelBonus() && detour_.framesInStep > 90;
  });
  d.steps.push_back([this] {
    GameManager* gm = GameManager::Ins.get();
    if (!gm || !gm->IdCurrentLevelBonus()) return true;
    return TapButton("BackGalleyBonusLevel");
  });
  d.steps.push_back([this] { return TapButton("CloseGalleyBonus") || !VisibleButton(world_, "CloseGalleyBonus"); });
  return d;
}

// ---- Pointer -------------------------------------------------------------------------------------

Vec2 AutoPlayer::ToScreen(Vec3 world) const {
  if (engine::Camera* cam = engine::Camera::main()) return cam->WorldToScreenPoint(world).xy();
  return {};
}

Vec3 AutoPlayer::ToWorld(Vec2 screen) const {
  if (engine::Camera* cam = engine::Camera::main()) return cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {};
}

void AutoPlayer::Press(Vec2 screen) {
  if (held_) Release();
  pointer_ = screen;
  held_ = true;
  ++counts_.presses;
  world_.GetSystem<engine::InputSystem>().PointerDown(screen);
}

void AutoPlayer::MoveTo(Vec2 screen) {
  pointer_ = screen;
  world_.GetSystem<engine::InputSystem>().PointerMove(screen);
}

void AutoPlayer::Release() {
  held_ = false;
  world_.GetSystem<engine::InputSystem>().PointerUp(pointer_);
}

bool AutoPlayer::Hits(Vec2 screen, engine::Object* target) const {
  auto hits = world_.GetSystem<engine::EventSystem>().RaycastAll(screen);
  if (hits.empty() || !hits.front().gameObject) return false;
  auto* relay = hits.front().gameObject->GetComponentInParent<engine::PointerEventRelay>();
  return relay && relay->gameObject() == target;
}

bool AutoPlayer::Tap(engine::Object* target) {
  if (!Visible(target)) return false;
  engine::RectTransform* rt = target->rectTransform();
  if (!rt) return false;
  Vec3 c[4];
  rt->GetWorldCorners(c);
  // The middle first, then points further out, as a finger lands somewhere on the button.
  static constexpr float kSpots[][2] = {{0.5f, 0.5f}, {0.4f, 0.4f}, {0.6f, 0.6f}, {0.4f, 0.6f}, {0.6f, 0.4f},
                                        {0.5f, 0.25f}, {0.5f, 0.75f}, {0.25f, 0.5f}, {0.75f, 0.5f}};
  for (const auto& s : kSpots) {
    Vec3 w = c[0] + (c[3] - c[0]) * s[0] + (c[1] - c[0]) * s[1];
    Vec2 p = ToScreen(w);
    if (p.x < 0 || p.y < 0 || p.x >= float(engine::Screen::width()) || p.y >= float(engine::Screen::height())) continue;
    if (!Hits(p, target)) continue;
    Press(p);
    tapFrames_ = RandomInt(2, 6);
    return true;
  }
  return false;
}

bool AutoPlayer::TapButton(const std::string& idButton) {
  UIButton* b = VisibleButton(world_, idButton);
  return b && Tap(b->gameObject());
}

bool AutoPlayer::Refused(Kind kind, Vec3 w) const {
  GameManager* gm = GameManager::Ins.get();
  if (!gm) return true;
  engine::Transform* l1 = gm->LimitPosPressPenDrawOutLine.get();
  engine::Transform* l2 = gm->LimitPosPressPenDrawOutLine2.get();
  if (l2 && w.y > l2->position().y && w.x > l2->position().x) return true;
  if (kind == Kind::Trace && l1 && w.y > l1->position().y && w.x < l1->position().x) return true;
  return false;
}

bool AutoPlayer::PressPoint(Kind kind, const Vec3* near, Vec2& out) {
  TrackingPressPen* area = world_.FindObjectOfType<TrackingPressPen>(false);
  if (!area) return false;
  engine::Object* target = area->gameObject();
  const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
  auto ok = [&](Vec2 p) {
    return p.x >= 1 && p.y >= 1 && p.x < w - 1 && p.y < h - 1 && !Refused(kind, ToWorld(p)) && Hits(p, target);
  };
  if (near) {
    // On the pen, or as close to it as the drawing area allows.
    Vec2 c = ToScreen(*near);
    if (ok(c)) {
      out = c;
      return true;
    }
    for (float r = 20; r < h; r *= 1.5f)
      for (int a = 0; a < 12; ++a) {
        float t = float(a) * 0.5235988f;
        Vec2 p{c.x + r * std::cos(t), c.y + r * std::sin(t)};
        if (ok(p)) {
          out = p;
          return true;
        }
      }
    return false;
  }
  // Anywhere on the lower two thirds of the screen, where a child's hand rests.
  std::uniform_real_distribution<float> dx(0.1f * w, 0.9f * w), dy(0.08f * h, 0.6f * h);
  for (int i = 0; i < 40; ++i) {
    Vec2 p{dx(rng_), dy(rng_)};
    if (ok(p)) {
      out = p;
      return true;
    }
  }
  for (float y = 0.05f; y < 1; y += 0.05f)
    for (float x = 0.05f; x < 1; x += 0.05f)
      if (ok({x * w, y * h})) {
        out = {x * w, y * h};
        return true;
      }
  return false;
}

}  // namespace tracetint
