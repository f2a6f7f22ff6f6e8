#pragma once
// The percentage label of a fill step: how much of the region has been painted, in the chosen
// colour. It listens to the reveal meter only while enabled, and starts each showing at "0%".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class EraseProgress;

class ProgressFillColor : public engine::Component {
 public:
  engine::Ref<engine::Text> txtProgress;

  // The label's text for a share still hidden (1 = none of the region painted): 100 minus the
  // hidden share in whole percent rounded up, computed in single precision, so a hidden share
  // of 0.251 reads "74%" and one of 0.25 reads "75%".
  static std::string Format(float progress);

  void InitColor(engine::Color color);
  void OnProgressColorFill(float progress);

  void OnEnable() override;
  void OnDisable() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Ref<EraseProgress> meter_;  // the meter subscribed to, so the same one is left
};
