/*
 * Each frame, Update runs through its conditions, settles the region's colour, and only then takes
 * a dot from the pool, places it and starts its growth. Clearing runs apart from this: Start
 * registers RecycleDots as an event listener, OnDestroy removes it, and the recycling itself
 * happens in a delayed routine.
 */
#include "play/SpawnDotManager.h"

#include <optional>

#include "common/delay/DelayCallMaster.h"
#include "common/events/Callback.h"
#include "common/observer/EventDispatcher.h"
#include "common/pool/PoolManager.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics3D.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Image.h"
#include "play/PlayEvents.h"
#include "play/PlayState.h"
#include "play/LevelManager.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"

using VXO::Observer::EventDispatcher;
using VXO::Observer::EventKey;

ENGINE_COMPONENT(SpawnDotManager);

namespace {
// Registration and removal both build their callback here, so the two name the same object and
// method.
VXO::Callback<void()> Listener(SpawnDotManager* self) {
  return VXO::Callback<void()>::Bind(self, &SpawnDotManager::RecycleDots);
}

std::optional<engine::Color> ImageColor(const engine::Object* o) {
  const engine::Image* image = o ? o->GetComponent<engine::Image>() : nullptr;
  if (!image) return std::nullopt;
  return image->color;
}

// The colour of the region being rubbed: the normal level's current layer, or else the layer the
// bonus picture has given the reveal surface (its current region, in its true colour).
std::optional<engine::Color> RegionColor(const PlayState& gm) {
  // A normal level without layers yields no colour and does not fall through to the bonus picture.
  if (const LevelManager* level = gm.IDCurrentLevel()) {
    const auto& cards = level->LevelContent.ImageCard;
    return cards.empty() ? std::nullopt : ImageColor(cards[0].get());
  }
  if (gm.Events().RunningBonusPicture() && gm.Scratch) return ImageColor(gm.Scratch->ImageCard.get());
  return std::nullopt;
}
}  // namespace

void SpawnDotManager::Start() { EventDispatcher::Instance().RegisterListener<EventKey::RecycleDots>(Listener(this)); }

void SpawnDotManager::OnDestroy() { EventDispatcher::Instance().RemoveListener<EventKey::RecycleDots>(Listener(this)); }

void SpawnDotManager::RecycleDots() {
  // The lambda holds its own copy of the reference, so it does not read this component when the
  // delay ends.
  engine::Ref<Dot> dot = dotPre;
  StartRoutine(VXO::Common::DelayCallMaster::WaitAndDoIE(
      kRecycleDelaySeconds, [dot] { VXO::Common::ObjectPoolExtensions::RecycleAll(dot.get()); }, true));
}

void SpawnDotManager::Update() {
  PlayState* gm = PlayState::Current();
  if (!gm || !dotPre || !engine::Input::GetMouseButton(0) || gm->IsDrawOutline()) return;
  ScratchCard* card = gm->Card.get();
  if (!card || !card->IsScratching() || !card->followTrans || !gm->Scratch || !gm->Scratch->ImageCard) return;

  const engine::Vec3 p = card->followTrans->position();
  if (engine::Physics::Raycast(p, {0, 0, 1})) return;
  const std::optional<engine::Color> color = RegionColor(*gm);
  // Checked before Spawn, so no dot leaves the pool without a colour to give it.
  if (!color) return;

  const engine::Vec3 at = p + engine::Vec3{0, 0, kDepth};
  Dot* dot = VXO::Common::ObjectPoolExtensions::Spawn(dotPre.get(), gm->Scratch->ImageCard->transform(), at);
  if (!dot) return;
  // Sets a known starting scale before InitDot, whatever the dot's last use left behind.
  dot->transform()->SetLocalScale({1, 1, 1});
  const bool normal = gm->IDCurrentLevel() != nullptr;
  // The same end scale, 0.75 or 0.5, goes to both InitDot and ClipToRegion, so the cut is worked
  // out for the size the dot grows to.
  const float k = normal ? kEndScaleNormal : kEndScaleBonus;
  dot->InitDot(*color, at, {k, k, k}, kGrowSeconds, normal);
  if (const auto* region = gm->Scratch->ImageCard->GetComponent<engine::Image>()) dot->ClipToRegion(*region, k);
}

void SpawnDotManager::Fields(engine::FieldVisitor& v) { v("dotPre", dotPre); }
