#pragma once
// Pieces every level-play fixture builds the same way.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"
#include "play/ScratchCard.h"

namespace play_test {

// The main camera the pens and the harness convert through: orthographic, size 10, at z -10.
inline engine::Camera* AddMainCamera(engine::World& w) {
  auto* cam = w.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographicSize = 10;
  return camera;
}

// The controller stays inactive: it only holds the shared objects and flags. The game has started
// and presses count as begun on the drawing area.
inline GameManager* AddIdleController(engine::World& w) {
  auto* gmObj = w.CreateObject("GameManager");
  gmObj->SetActive(false);
  auto* gm = gmObj->AddComponent<GameManager>();
  gm->Register();
  gm->IsGameStart = true;
  gm->isTrackingPressPen = true;
  return gm;
}

// A reveal surface the pens can stamp and clear, initialised on a small surface of its own as a
// built step leaves it (a card is not to be used before Init).
inline ScratchCard* AddReadyCard(engine::World& w) {
  auto* surface = w.CreateObject("CardSurface", nullptr, true);
  surface->rectTransform()->SetSizeDelta({10, 10});
  auto* card = w.CreateObject("Card")->AddComponent<ScratchCard>();
  card->Surface = surface->transform();
  card->Init();
  return card;
}

}  // namespace play_test
