/*
 * Runs the tracing pen from polled mouse input. Update sees the button go down and calls OnPress,
 * which brings the pen to the line; StartOnPath then turns on the reveal card, and MoveElement
 * chains itself piece by piece until FinishPath hands the step to the level. OnRelease halts the
 * pen and, if a path was finished during the press, goes on to InitPos or EndOutlineStage. Order
 * carries progress from one press to the next, and isCompleteLine carries the finish over to the
 * release. Path travel, fling and step back have separate tween handles, so one can be killed
 * without the others.
 */
#include "play/DrawOutLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/AudioManager.h"
#include "common/tween/TweenManager.h"
#include "common/util/RefUtil.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "play/PenOutline.h"
#include "play/PlayEvents.h"
#include "play/PlayPanels.h"
#include "play/PlayState.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"

using VXO::SetActive;
using VXO::WhileAlive;

ENGINE_COMPONENT(DrawOutLine);

using engine::Quat;
using engine::Tween;
using engine::Vec3;
using VXO::Animation::TweenManager;

namespace {

// Falls back to a scale of 1 without panels, so the callers can divide and multiply by it
// unconditionally apart from their own zero check.
engine::Vec3 MainCanvasScale() {
  const PlayPanels* panels = PlayPanels::Current();
  return panels ? panels->MainCanvasScale() : engine::Vec3::One();
}

engine::Image* ImageOf(const engine::Ref<engine::Transform>& t) {
  return t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
}

// An Euler angle as read back (0 to 360) as a signed one; unlike a full wrap it leaves angles
// below 0 as they are.
float SignedEulerZ(float deg) { return deg > 180 ? deg - 360 : deg; }

// Normalised linear interpolation, along the shorter way round.
Quat Nlerp(Quat a, Quat b, float t) {
  // q and -q are the same rotation, so a negative dot product means b is written on the far side;
  // negating it makes the blend take the short arc.
  if (Quat::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  return q.Normalized();
}

// A marker fades and swells once: alpha over 0.3 s, scale 1.2 and back to 1 in 0.3 s each.
void Pulse(engine::Transform* marker, float alphaTo, std::function<void()> done = {}) {
  if (!marker) return;
  if (engine::Image* img = marker->gameObject()->GetComponent<engine::Image>())
    TweenManager::TweenChangeAlphaImage(img, alphaTo, 0.3f);
  // The second tween is created only when the first completes, so `done` runs about 0.6 s after
  // the call. With a null marker it does not run at all.
  TweenManager::TweenScale(marker, 1.2f, 0.3f).OnComplete([marker, done = std::move(done)] {
    TweenManager::TweenScale(marker, 1.0f, 0.3f).OnComplete(done);
  });
}

// Without a main camera the raw screen position is returned, so the result is then in pixels, not
// world units.
engine::Vec3 PointerWorld() {
  Vec3 screen = engine::Input::mousePosition();
  if (engine::Camera* cam = engine::Camera::main()) return cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return screen;
}

bool LevelZooming(LevelManager* lm) { return lm && lm->IsZoomAndMoveLevel(); }

}  // namespace

// The pen is looked up through the current PlayState on each call instead of being cached, so it
// may be null at any time and callers check it.
engine::Transform* DrawOutLine::Pen() const {
  PlayState* gm = PlayState::Current();
  engine::Object* pen = gm ? VXO::ObjectOf(gm->PenDrawOutline) : nullptr;
  return pen ? pen->transform() : nullptr;
}

// t is a fraction of the current path and may lie below 0, as OnPress asks for -1 / T. With no
// path the pen's own position is returned, which makes a move to it a move to where it already is;
// with no pen either, the origin.
engine::Vec3 DrawOutLine::PathPos(float t) const {
  if (!path.empty() && path.front()) return path.front()->GetPos(t);
  engine::Transform* pen = Pen();
  return pen ? pen->position() : Vec3{};
}

// With no current path totalPoint keeps its previous value, so code that divides by it checks for
// a path first or guards against 0.
void DrawOutLine::SetTotalPoint() {
  if (path.empty() || !path.front()) return;
  totalPoint = walker_.PieceCount(*path.front());
}

void DrawOutLine::StopMove() { TweenManager::KillTween(moveTween); }

void DrawOutLine::Start() {
  isDrawLineRender = false;
  SetTotalPoint();
  hadPressPen = false;
  isCompleteLine = false;
  const Vec3 restPos{0, -0.5f, 0};
  if (engine::Transform* pen = Pen()) pen->SetPosition(restPos);
  // The offset from the rest position to a point on the path. MoveElement takes 0.4 of it off a
  // piece's end to get the place the pen steps back to. The max keeps the division valid while
  // totalPoint is still 0.
  dirReturnPen = PathPos(float(count) / float(std::max(totalPoint, 1))) - restPos;
  canMove = false;
  if (LevelManager* lm = LevelManagers.get(); lm && !lm->LevelContent.OutLineShow.empty())
    if (engine::Object* guide = lm->LevelContent.OutLineShow.front().get()) guide->SetActive(true);
  if (PlayState* gm = PlayState::Current()) {
    if (engine::Image* img = ImageOf(gm->StartDrawLine)) img->color.a = 1;
    SetActive(gm->EndDrawLine, false);
  }
  defautRotate = transform()->rotation();
  // Presses are ignored for the first 0.1 s. The callback is bound to this component's life, so it
  // does not touch a destroyed one.
  Tween::Delay(0.1f, WhileAlive(life(), [this] { canMove = true; }), true);
}

void DrawOutLine::Update() {
  PlayState* gm = PlayState::Current();
  if (!gm || !gm->IsGameStart || LevelZooming(LevelManagers.get())) return;
  engine::Transform* pen = Pen();
  if (pen) {
    // Holds z within 0 to 90 and writes the position only when it changes: -3 becomes 0, while 40
    // is left alone.
    Vec3 p = pen->position();
    const float z = std::clamp(p.z, 0.0f, 90.0f);
    if (z != p.z) pen->SetPosition({p.x, p.y, z});
  }

  if (engine::Input::GetMouseButtonDown(0) && gm->isTrackingPressPen) {
    if (PlayPanels* panels = PlayPanels::Current(); panels && panels->IsTapToStartShowing()) panels->OffTapToStart();
    if (canMove) {
      bool inFirst = false, inSecond = false;
      // A press in either corner area leaves Update altogether, so nothing below runs in that
      // frame.
      if (InRestrictedArea(PointerWorld(), inFirst, inSecond)) return;
      OnPress();
    }
  }

  // Must come before the `!held` block, which also runs in the release frame: OnRelease does its
  // work first, then the block clears isDrawLineRender.
  if (engine::Input::GetMouseButtonUp(0)) OnRelease();

  const bool held = engine::Input::GetMouseButton(0);
  if (held && isDrawLineRender && pen) {
    if (engine::LineRenderer* line = outDrawLine.get()) {
      // Converts the pen's world position to the line's own units by dividing out both scales;
      // OnRelease multiplies them back. With a canvas scale of 0.5 and a level scale of 1.5, x = 6
      // is stored as 8, and 8 * 0.5 * 1.5 gives 6 again. A zero scale skips the update.
      const Vec3 canvas = MainCanvasScale();
      const float level = LevelManagers ? LevelManagers->transform()->localScale().x : 1.0f;
      const Vec3 p = pen->position();
      if (canvas.x != 0 && canvas.y != 0 && level != 0)
        line->SetPosition(1, {p.x / canvas.x / level, p.y / canvas.y / level, -10});
    }
    if (pen->position().xy().Length() > 10) Tween::KillTweensOf(pen);
  }

  // Runs on every frame without a held button, not just at the release, so nothing may use
  // moveTween for movement meant to outlast the press. The step back survives because it lives in
  // returnTween_.
  if (!held) {
    isDrawLineRender = false;
    StopMove();
    StopDrawingSound();
    TweenManager::KillTween(moveTween);
    if (gm->Card) gm->Card->InputEnabled = false;
  }
}

// After the frame's tweens: a start marker shown before a zoom stays on its outline's start while
// the picture moves.
void DrawOutLine::LateUpdate() {
  PlayState* gm = PlayState::Current();
  engine::Transform* marker = gm ? gm->StartDrawLine.get() : nullptr;
  if (marker && LevelZooming(LevelManagers.get()) && marker->gameObject()->activeSelf()) marker->SetPosition(PathPos(0));
}

// The first area is above and left of its limit marker, the second above and right of the other.
// Both flags can be true together only where the areas overlap, which needs the first marker to be
// further right than the second. A missing marker leaves its flag false.
bool DrawOutLine::InRestrictedArea(Vec3 world, bool& inFirst, bool& inSecond) const {
  PlayState* gm = PlayState::Current();
  inFirst = inSecond = false;
  if (!gm) return false;
  if (engine::Transform* l = gm->LimitPosPressPenDrawOutLine.get()) {
    const Vec3 c = l->position();
    inFirst = world.y > c.y && world.x < c.x;
  }
  if (engine::Transform* l = gm->LimitPosPressPenDrawOutLine2.get()) {
    const Vec3 c = l->position();
    inSecond = world.y > c.y && world.x > c.x;
  }
  return inFirst || inSecond;
}

// Kills the step back first, or it would pull against the approach. The approach aims one piece
// before Order: with T = 10, a fresh path gives -0.1, and a press resuming at Order 4 gives 0.3.
// Travel starts only when the 0.2 s approach completes.
void DrawOutLine::OnPress() {
  isCompleteLine = false;
  StopMove();
  TweenManager::KillTween(returnTween_);
  engine::Transform* pen = Pen();
  if (!pen || path.empty() || !path.front()) return;
  // The first press of a path lands just before its start, on the curve's continuation.
  moveTween = TweenManager::TweenMoveTime(pen, PathPos(float(Order - 1) / float(totalPoint)), 0.2f, false);
  moveTween.OnComplete(WhileAlive(life(), [this] { StartOnPath(); }));
}

void DrawOutLine::StartOnPath() {
  PlayState* gm = PlayState::Current();
  // Only a press that begins a path swaps the markers and buzzes; one that resumes midway has
  // Order above 0 and skips both.
  if (Order <= 0) {
    ShowEndPoint();
    if (gm) gm->Events().Buzz();
  }
  StartDrawingSound();
  // The walker's clock is started from the same world time that MoveElement passes to MovePiece,
  // so this has to precede the first piece.
  walker_.Start(world().time());
  if (gm && gm->Card) gm->Card->InputEnabled = true;
  if (LevelManager* lm = LevelManagers.get()) lm->isCompleAction = false;
  engine::Transform* pen = Pen();
  const Vec3 here = pen ? pen->position() : Vec3{};
  MoveElement(here, here, Order);
}

// Each piece's completion raises Order and calls this again, so one call from StartOnPath carries
// the pen to the end. With T = 3, pieces 0, 1 and 2 are travelled and the call with 3 goes to
// FinishPath. Killing moveTween breaks the chain, and Order still names the piece to resume from.
void DrawOutLine::MoveElement(Vec3 /*startPos*/, Vec3 /*endPos*/, int order) {
  engine::Transform* pen = Pen();
  if (!pen || path.empty() || !path.front()) return;
  const float T = float(totalPoint);
  const Vec3 p = PathPos(float(Order) / T);
  currentPosInLine = p;

  // The pen leans a little towards the heading of the point on every piece, unless that heading
  // is far from how the level is turned.
  degRotatePen = std::atan2(p.y, p.x) * engine::kRad2Deg;
  // The angle is that of the point as seen from the world origin, not the path's tangent. For a
  // point straight above the origin it is 90, so the target tilt is 0. A level turn read back as
  // 350 becomes -10, and the difference of 100 is under 120, so the pen leans by one hundredth of
  // the way.
  const float a = SignedEulerZ(defautRotate.EulerAngles().z);
  if (std::fabs(a - degRotatePen) < 120)
    pen->SetRotation(Nlerp(pen->rotation(), Quat::Euler(0, 0, degRotatePen - 90), 0.01f));

  if (order >= totalPoint) {
    FinishPath();
    return;
  }

  const Vec3 from = PathPos(float(order) / T);
  const Vec3 to = PathPos(float(order + 1) / T);
  // from, to and order are captured by value, so PosReturnPen comes out right even after the last
  // piece, when the nested call has gone through FinishPath and set Order back to 0.
  walker_.MovePiece(moveTween, pen, from, to, world().time(), life(), [this, order, from, to] {
    Order = order + 1;
    MoveElement(from, to, Order);
    // Where the next piece starts (the pen may already be past it after a catch-up).
    PosReturnPen = to - dirReturnPen * 0.4f;
  });
}

// Called from MoveElement while the finger is usually still down. It closes the step and flings
// the pen away, but leaves the move to the next outline to OnRelease, which looks at
// isCompleteLine. Without a level manager it stops before setting that flag.
void DrawOutLine::FinishPath() {
  PlayState* gm = PlayState::Current();
  StopDrawingSound();
  StopMove();
  if (gm) {
    SetActive(gm->EndDrawLine, false);
    gm->Events().Buzz();
  }
  LevelManager* lm = LevelManagers.get();
  if (!lm) {
    engine::Log::Error("LevelManagers needed");
    return;
  }
  lm->CloseOutlineStep();
  if (gm) {
    if (gm->Card) {
      gm->Card->ClearInstantly();
      gm->Card->InputEnabled = false;
    }
    if (gm->Scratch) gm->Scratch->gameObject()->SetActive(false);
  }
  lm->NextStep();
  isCompleteLine = true;
  isDrawLineRender = true;

  // Fling: six units out from the centre, the way the path ends.
  const Vec3 v = PathPos(1) - PathPos(float(Order - 5) / float(totalPoint));
  // Order equals T here, so with T = 20 the direction runs from fraction 0.75 to 1. If those
  // points coincide, dir stays zero, which avoids dividing by 0 and sends the pen to x = 0, y = 0.
  const float len = v.Length();
  const Vec3 dir = len > 0.00001f ? v / len : Vec3{};
  if (engine::Transform* pen = Pen())
    flingTween_ = TweenManager::TweenMoveTime(pen, {6 * dir.x, 6 * dir.y, pen->position().z}, 0.7f, false);

  // Reset only after the fling direction has been worked out from it; from here on the next press
  // counts as the first of a path.
  Order = 0;
  lm->KeepTracedPath(path);
  // The step goes on only when the finger lifts, but the child sees at once where to go next.
  if (lm->CountOutLine > 0) ShowStartPoint();
}

void DrawOutLine::OnRelease() {
  PlayState* gm = PlayState::Current();
  engine::Transform* pen = Pen();
  if (engine::LineRenderer* line = outDrawLine.get()) {
    if (pen) {
      Tween::KillTweensOf(pen);
      // Brings the line's first point back to world units to compare it with the pen. Ending
      // within 0.7 units of it closes the shape and earns praise. The reference is dropped either
      // way, so this is tried once per line.
      const Vec3 canvas = MainCanvasScale();
      const Vec3 level = LevelManagers ? LevelManagers->transform()->localScale() : Vec3::One();
      const Vec3 q0 = line->GetPosition(0);
      const engine::Vec2 q{q0.x * canvas.x * level.x, q0.y * canvas.y * level.y};
      if (line->positionCount() > 0 && engine::Vec2::Distance(pen->position().xy(), q) < 0.7f) {
        line->SetPositions({});
        Praise(pen->position());
      }
    }
    outDrawLine.reset();
  }

  StopMove();
  StopDrawingSound();
  if (gm && gm->Card) gm->Card->InputEnabled = false;

  // While movement is locked a release only stops the pen and the sound: no step back, and
  // isCompleteLine keeps its value.
  if (!canMove) return;
  TweenManager::KillTween(moveTween);
  bool inFirst = false, inSecond = false;
  // Only the two flags matter here, not the return value: the step back is left out just when the
  // pointer is in both areas at once, unlike a press, which either area blocks.
  InRestrictedArea(PointerWorld(), inFirst, inSecond);
  if (pen && !(inFirst && inSecond)) {
    // The step back replaces the fling, so the two never pull the pen at once.
    TweenManager::KillTween(flingTween_);
    returnTween_ = TweenManager::TweenMoveTime(pen, PosReturnPen, 0.2f, false);
  }
  if (isCompleteLine) {
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySoundSFX(audio->Draw_StepComplete);
    LevelManager* lm = LevelManagers.get();
    if (!lm || lm->CountOutLine <= 0) {
      EndOutlineStage();
    } else {
      InitPos();
      canMove = true;
    }
  }
  isCompleteLine = false;
}

// Ends tracing for the level. While the rollback tutorial is showing, the picture is not moved to
// rest and FillStepReady is not raised from here; the pen leaves in either case.
void DrawOutLine::EndOutlineStage() {
  LevelManager* lm = LevelManagers.get();
  if (lm) lm->_isTheFirstCompleteDrawAllOutLine = true;
  SetEnabled(false);
  canMove = false;
  const PlayPanels* panels = PlayPanels::Current();
  const bool tutorial = panels && panels->IsBlurRollbackTutorialShowing();
  if (lm && !tutorial) {
    engine::Transform* root = lm->transform();
    const Vec3 rest = lm->DefaultPos;
    TweenManager::TweenScale(root, 1.0f, 0.5f).SetEase(engine::Ease::OutQuad);
    TweenManager::TweenMoveTime(root, rest, 0.5f, false)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete(WhileAlive(lm->life(), [lm] {
          lm->ResetTurn();
          if (PlayState* gm = PlayState::Current()) gm->Events().FillStepReady();
        }));
  }
  if (engine::Transform* pen = Pen()) {
    // Removes the step back that OnRelease has just started, so it cannot fight the exit 18 units
    // downwards. The reference held by the callback covers a pen destroyed during those 0.4 s.
    Tween::KillTweensOf(pen);
    engine::Ref<engine::Object> penObject(pen->gameObject());
    TweenManager::TweenMoveTime(pen, PosReturnPen + Vec3{0, -18, 0}, 0.4f, false).OnComplete([penObject] {
      if (penObject) penObject->SetActive(false);
    });
  }
}

void DrawOutLine::Praise(Vec3 penPos) {
  PlayState* gm = PlayState::Current();
  if (!gm) return;
  auto spawn = [this](engine::AssetReference& ref, bool underPen, Vec3 at) {
    if (!ref.RuntimeKeyIsValid()) return;
    ref.LoadAssetAsync().OnCompleted([this, alive = life(), underPen, at](const engine::AssetLoadHandle& done) {
      // Loading may finish after this component is gone, so the shared life flag is tested before
      // any member is used. The pen is looked up again for the same reason.
      if (!alive->alive) return;
      std::shared_ptr<engine::Template> t = done.result();
      if (!t) {
        engine::Log::Error("DrawOutLine: a praise effect could not be loaded");
        return;
      }
      engine::Transform* pen = Pen();
      engine::Transform* parent = underPen ? (pen ? pen->parent() : nullptr) : transform();
      if (engine::Object* o = engine::Instantiate(*t, parent)) {
        o->transform()->SetPosition(at);
        if (!underPen) o->transform()->SetRotation(Quat::Identity());
      }
    });
  };
  spawn(gm->EffectParticle, false, penPos);
  if (engine::AssetReference* word = gm->Events().NextPraiseWord()) spawn(*word, true, penPos);
}

// Called on release once an outline is done and others remain. The guide is made transparent
// before it is activated, so it fades up to half opacity without flashing at full strength.
void DrawOutLine::InitPos() {
  PlayState* gm = PlayState::Current();
  LevelManager* lm = LevelManagers.get();
  defautRotate = transform()->rotation();
  if (lm && !lm->LevelContent.OutLineShow.empty()) {
    if (engine::Object* guide = lm->LevelContent.OutLineShow.front().get()) {
      engine::Image* img = guide->GetComponent<engine::Image>();
      if (img) img->color = {1, 1, 1, 0};
      guide->SetActive(true);
      if (img) TweenManager::TweenChangeAlphaImage(img, 0.5f, 0.35f);
    }
  }
  if (gm) {
    for (auto* marker : {gm->StartDrawLine.get(), gm->EndDrawLine.get()})
      if (marker) Tween::KillTweensOf(marker->gameObject());
    SetActive(gm->EndDrawLine, false);
  }
  if (engine::Transform* pen = Pen()) {
    TweenManager::TweenRotate(pen, {0, 0, engine::Random::Range(-110.0f, -35.0f)}, 0.2f, 0, false);
    pen->gameObject()->SetActive(true);
  }
  StopMove();
  // T must be renewed before count is advanced, as count wraps against the new path: with T = 5 it
  // runs up to 5 and then returns to 0.
  SetTotalPoint();
  count = count + 1 > totalPoint ? 0 : count + 1;
  if (lm) lm->MoveAndZoomLine(lm->CurrentStep);
}

void DrawOutLine::ShowStartPoint() {
  PlayState* gm = PlayState::Current();
  engine::Transform* marker = gm ? gm->StartDrawLine.get() : nullptr;
  if (!marker) return;
  marker->SetPosition(PathPos(0));
  // A marker already showing (put up when the last outline ended) swells again without fading.
  if (engine::Image* img = ImageOf(gm->StartDrawLine); img && !marker->gameObject()->activeSelf())
    img->color = {1, 1, 1, 0};
  marker->gameObject()->SetActive(true);
  Pulse(marker, 1);
}

// Swaps the markers as tracing begins: the end marker swells in from transparent, while the start
// marker fades out and is switched off only after its pulse has finished.
void DrawOutLine::ShowEndPoint() {
  PlayState* gm = PlayState::Current();
  if (!gm) return;
  if (engine::Transform* end = gm->EndDrawLine.get()) {
    end->gameObject()->SetActive(true);
    end->SetPosition(PathPos(1));
    if (engine::Image* img = ImageOf(gm->EndDrawLine)) img->color.a = 0;
    Pulse(end, 1);
  }
  if (engine::Transform* start = gm->StartDrawLine.get()) {
    engine::Ref<engine::Object> startObject(start->gameObject());
    Pulse(start, 0, [startObject] {
      if (startObject) startObject->SetActive(false);
    });
  }
}

void DrawOutLine::StartDrawingSound() {
  // Stopping the routine first keeps a second start from leaving two sound loops running.
  StopRoutine("PlaySoundEffect");
  StartRoutine("PlaySoundEffect", PlaySoundEffect());
  drawingSound_ = true;
}

// Stopping the effects source cuts every effect on it, so it is stopped only when the drawing
// loop was playing: a release must not silence a button's click or the outline's finishing sound.
void DrawOutLine::StopDrawingSound() {
  StopRoutine("PlaySoundEffect");
  if (!drawingSound_) return;
  drawingSound_ = false;
  if (AudioManager* audio = AudioManager::Ins()) audio->StopPlayVfx();
}

// Has no exit of its own; it repeats until StopRoutine ends it by name.
engine::Routine DrawOutLine::PlaySoundEffect() {
  while (true) {
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySoundSFX(audio->DrawLine);
    co_await engine::SecondsRealtime{kSoundLoop};
  }
}

void DrawOutLine::Fields(engine::FieldVisitor& v) {
  v("LevelManagers", LevelManagers);
  v("path", path);
  v("totalPoint", totalPoint);
  v("count", count);
  v("Order", Order);
  v("canMove", canMove);
  v("dirReturnPen", dirReturnPen);
  v("hadPressPen", hadPressPen);
  v("isCompleteLine", isCompleteLine);
  v("defautRotate", defautRotate);
  v("PosReturnPen", PosReturnPen);
  v("currentPosInLine", currentPosInLine);
  v("outDrawLine", outDrawLine);
  v("degRotatePen", degRotatePen);
  v("isDrawLineRender", isDrawLineRender);
}
