#pragma once
// The fill pen in a headless world: the game controller (never started) with filling allowed, a
// bare reveal surface, the refused corner at (3, 8), the effects source with the colouring clip,
// and a pen on a gravity-free dynamic body with a small frictionless circle collider, resting at the
// origin.
// The camera is orthographic, size 10, at the origin, so world points are screen points / 96.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PlayScene.h"
#include "../support/GlobalsGuard.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "game/GameManager.h"
#include "play/PenControl.h"
#include "play/ScratchCard.h"

namespace penfill_test {

using engine::Vec3;

class PenFixture : public ::testing::Test {
 protected:
  static constexpr const char* kClip = "fill_color";

  void SetUp() override {
    device = &engine::AudioDevice::UseNull();
    h = std::make_unique<engine::testing::Harness>();
    auto& w = h->world();

    play_test::AddMainCamera(w);
    gm = play_test::AddIdleController(w);
    gm->CanFillColor = true;
    gm->Card = w.CreateObject("Card")->AddComponent<ScratchCard>();
    gm->Card->InputEnabled = false;
    auto* corner = w.CreateObject("Limit2");
    corner->transform()->SetPosition({3, 8, 0});
    gm->LimitPosPressPenDrawOutLine2 = corner->transform();

    auto* audioObj = w.CreateObject("Audio");
    sfx = w.CreateObject("SourceSFX", audioObj->transform())->AddComponent<engine::AudioSource>();
    audio = audioObj->AddComponent<AudioManager>();
    audio->SourceSFX = sfx;
    audio->FillColor = engine::AudioClipRef(std::make_shared<engine::AudioClip>("Sounds/fill_color.wav", 10.0f));

    penObj = w.CreateObject("PenFillColor");
    pen = penObj->transform();
    body = penObj->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetFixedRotation(true);  // the tilt is the pen's own; contacts must not spin it
    auto* collider = penObj->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(0.25f);
    collider->SetFriction(0);  // as the scene's pens: they slide along edges
    control = penObj->AddComponent<PenControl>();
    gm->PenFillColor = pen;
    h->Step();  // Start
  }

  void TearDown() override {
    GameManager::Ins.reset();
    h.reset();
  }

  void PressAt(Vec3 p) {
    h->PressWorld(p);
    h->Step();
  }
  void MoveTo(Vec3 p, int frames = 1) {
    h->MoveToWorld(p);
    h->Step(frames);
  }
  void Release() {
    h->Release();
    h->Step();
  }
  // Holds until the pen is within eps of p.
  bool SettleAt(Vec3 p, float eps = 0.02f, float maxSeconds = 3) {
    return h->StepUntil([&] { return Distance(pen->position(), p) <= eps; }, maxSeconds);
  }
  static float Distance(Vec3 a, Vec3 b) { return (a.xy() - b.xy()).Length(); }
  float TiltZ() const {
    float z = pen->eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  size_t SoundStarts() const { return device->Find(engine::NullAudioDevice::Kind::Play, kClip).size(); }
  bool SoundPlaying() const {
    auto clips = device->PlayingClips();
    return std::find(clips.begin(), clips.end(), kClip) != clips.end();
  }

  test_support::GlobalsGuard globals_;
  std::unique_ptr<engine::testing::Harness> h;
  engine::NullAudioDevice* device = nullptr;
  GameManager* gm = nullptr;
  AudioManager* audio = nullptr;
  engine::AudioSource* sfx = nullptr;
  engine::Object* penObj = nullptr;
  engine::Transform* pen = nullptr;
  engine::Rigidbody2D* body = nullptr;
  PenControl* control = nullptr;
};

}  // namespace penfill_test
