/*
 * Shows the painted share as text: OnEnable() subscribes to the current reveal meter, each report
 * passes through Format(), and OnDisable() leaves that same meter.
 */
#include "ui/ProgressFillColor.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "game/GameManager.h"
#include "play/EraseProgress.h"

ENGINE_COMPONENT(ProgressFillColor);

namespace {
VXO::Callback<void(float)> Listener(ProgressFillColor* self) {
  return VXO::Callback<void(float)>::Bind(self, &ProgressFillColor::OnProgressColorFill);
}
}  // namespace

std::string ProgressFillColor::Format(float progress) {
  // Rounding the hidden share up keeps the label from running ahead: 0.001 hidden gives ceil(0.1)
  // = 1 and reads "99%", so "100%" needs nothing hidden.
  const float hiddenPercent = std::ceil(progress * 100.0f);  // float on purpose: 0.251f -> 26
  return fmt::format("{}%", 100 - static_cast<int>(hiddenPercent));
}

void ProgressFillColor::InitColor(engine::Color color) {
  if (txtProgress) txtProgress->color = color;
}

void ProgressFillColor::OnProgressColorFill(float progress) {
  if (txtProgress) txtProgress->text = Format(progress);
}

void ProgressFillColor::OnEnable() {
  GameManager* gm = GameManager::Ins.get();
  if (gm && gm->Eraseprocess) {
    meter_ = gm->Eraseprocess;
    meter_->OnProgress.Add(Listener(this));
  }
  if (txtProgress) txtProgress->text = "0%";
}

void ProgressFillColor::OnDisable() {
  // The callback is built afresh here, so removal relies on it matching the added one by object
  // and method.
  if (meter_) meter_->OnProgress.Remove(Listener(this));
  meter_.reset();
}

void ProgressFillColor::Fields(engine::FieldVisitor& v) { v("txtProgress", txtProgress); }
