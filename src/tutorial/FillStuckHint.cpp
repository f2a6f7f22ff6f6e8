/*
 * Every frame Update decides whether a region is being coloured and, if so, passes the hidden
 * share and the region's sprite to Watch, which runs the stillness clock. When that clock runs
 * out, Point asks LargestHiddenPart for a spot on the mask and puts the shared tutorial hand
 * there. The pointing_ flag records that the hand was placed from here, and StopPointing does
 * nothing without it, so ordinary frames leave other hints on that hand alone.
 */
#include "tutorial/FillStuckHint.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"
#include "tutorial/TutorialManager.h"

ENGINE_COMPONENT(FillStuckHint);

namespace {

bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }

}  // namespace

std::optional<engine::Vec3> FillStuckHint::LargestHiddenPart(const ScratchCard& card, const engine::Sprite* region) {
  const ScratchMask* mask = card.RenderTexture.get();
  engine::Transform* surface = card.Surface.get();
  if (!mask || !surface || mask->width() <= 0 || mask->height() <= 0) return std::nullopt;
  const engine::Vec3 s = surface->lossyScale();
  const engine::Vec2 b = card.boundsSize;
  // The scale is divided by below, and a surface without size has no point to give.
  if (s.x == 0 || s.y == 0 || b.x == 0 || b.y == 0) return std::nullopt;

  constexpr int N = kGrid;
  auto centre = [](int cx, int cy) { return engine::Vec2{(float(cx) + 0.5f) / N, (float(cy) + 0.5f) / N}; };
  std::vector<uint8_t> hidden(size_t(N) * N, 0);
  for (int cy = 0; cy < N; ++cy)
    for (int cx = 0; cx < N; ++cx) {
      const engine::Vec2 n = centre(cx, cy);
      // Cells where the sprite is less than half opaque lie outside the region's shape and never
      // count as hidden.
      if (region && region->AlphaAtNormalized(n) < 0.5f) continue;
      // Each cell is judged by one texel at its centre: on a mask 512 wide, cell 0 reads texel 5
      // and cell 47 reads texel 506.
      const int tx = std::min(mask->width() - 1, int(n.x * float(mask->width())));
      const int ty = std::min(mask->height() - 1, int(n.y * float(mask->height())));
      hidden[size_t(cy * N + cx)] = mask->At(tx, ty) >= 128;
    }

  // The parts: cells joined side by side.
  std::vector<int> part(size_t(N) * N, -1), best;
  // A flood fill from each hidden cell not yet claimed. Cells are marked when queued, not when
  // visited, so none enters the list twice.
  for (int start = 0; start < N * N; ++start) {
    if (!hidden[size_t(start)] || part[size_t(start)] >= 0) continue;
    std::vector<int> cells{start};
    part[size_t(start)] = start;
    for (size_t i = 0; i < cells.size(); ++i) {
      const int c = cells[i], cx = c % N, cy = c / N;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int x = cx + dx, y = cy + dy;
        if (x < 0 || y < 0 || x >= N || y >= N) continue;
        const int n = y * N + x;
        if (!hidden[size_t(n)] || part[size_t(n)] >= 0) continue;
        part[size_t(n)] = start;
        cells.push_back(n);
      }
    }
    // The strict comparison keeps the part found first when two are equally large.
    if (cells.size() > best.size()) best = std::move(cells);
  }
  if (best.empty()) return std::nullopt;

  // The cell nearest the part's centre lies in the part even when the part is bent round.
  engine::Vec2 mid{};
  for (int c : best) mid = mid + centre(c % N, c / N);
  mid = mid / float(best.size());
  int at = best.front();
  float nearest = 1e30f;
  for (int c : best) {
    const float d = (centre(c % N, c / N) - mid).SqrLength();
    if (d < nearest) nearest = d, at = c;
  }
  const engine::Vec2 n = centre(at % N, at / N);
  // The offset from the middle is divided by the scale because TransformPoint applies it again.
  // With bounds 4, scale 2 and n.x 0.75, the local x is (3 - 2) / 2 = 0.5, one world unit from the
  // centre.
  return surface->TransformPoint({(n.x * b.x - b.x / 2) / s.x, (n.y * b.y - b.y / 2) / s.y, 0});
}

void FillStuckHint::Update() {
  GameManager* gm = GameManager::Ins.get();
  ScratchCard* card = gm ? gm->Card.get() : nullptr;
  ScratchCardManager* scratch = gm ? gm->Scratch.get() : nullptr;
  const bool colouring = gm && card && scratch && gm->Eraseprocess && gm->CanFillColor && !gm->IsDrawOutline() &&
                         card->RenderTexture && Shown(scratch->gameObject()) && gm->PenFillColor &&
                         Shown(gm->PenFillColor->gameObject()) && !Shown(VXO::ObjectOf(gm->DoneBtn)) &&
                         !Shown(VXO::ObjectOf(gm->DoneBtnGalleyBonus));
  if (!colouring) {
    StopPointing();
    // Forgetting the step makes a return to the same sprite start with a fresh clock.
    step_ = nullptr;
    return;
  }
  Watch(gm->Eraseprocess->currentProgress, scratch->ScratchSurfaceSprite.sprite.get());
}

void FillStuckHint::Watch(float hidden, const void* step) {
  if (step != step_) {
    StopPointing();
    step_ = step;
    best_ = hidden;
    still_ = 0;
    return;
  }
  // best_ moves only on real progress, so small gains add up: from 0.600, a share of 0.596 is
  // still no progress but 0.594 is.
  if (hidden < best_ - kProgressStep) {
    best_ = hidden;
    still_ = 0;
    StopPointing();
    return;
  }
  if (hidden <= kHiddenAbove) {
    StopPointing();
    return;
  }
  still_ += engine::Time::unscaledDeltaTime();
  // The clock is not reset here; pointing_ is what keeps Point from running again each frame.
  if (still_ > kStillSeconds && !pointing_) Point();
  // Placed again every frame: a presenter made this frame lays its canvas out only later, which
  // would carry a hand placed once off its point.
  if (auto* hand = pointing_ ? VXO::Tutorial::TutorialManager::Existing() : nullptr)
    if (hand->pointerTrans) hand->pointerTrans->SetPosition(point_);
}

// Relies on Update having checked the manager, card and scratch surface earlier in the same frame.
void FillStuckHint::Point() {
  GameManager* gm = GameManager::Ins.get();
  const engine::Sprite* region = gm->Scratch->ScratchSurfaceSprite.sprite.get();
  const std::optional<engine::Vec3> at = LargestHiddenPart(*gm->Card, region);
  auto* hand = at ? VXO::Tutorial::TutorialManager::Instance() : nullptr;
  if (!hand) {
    still_ = 0;  // nothing to point at now; another look after the next wait
    return;
  }
  // Whatever hint was waiting gives way; the hand stays until the child makes progress.
  hand->StopNow();
  // Must follow StopNow, which hides the hand.
  hand->SetupPointer(*at, VXO::Tutorial::Gesture::PointAt, true);
  point_ = *at;
  pointing_ = true;
}

void FillStuckHint::StopPointing() {
  if (!pointing_) return;
  pointing_ = false;
  if (auto* hand = VXO::Tutorial::TutorialManager::Existing()) hand->StopPointer();
}

void FillStuckHint::OnDisable() { StopPointing(); }
