#pragma once
// A paint dot left under the fill pen: its picture pops in small and grows a little, in the
// region's colour. Dots come from the scene's pool and go back to it all at once.
//
// A dot on a region's edge is clipped to the region's own picture (its alpha), so paint never
// shows past the lines; a dot wholly inside keeps the shared picture and costs nothing more.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class Dot : public engine::Component {
 public:
  static constexpr float kStartScaleNormal = 0.6f, kStartScaleBonus = 0.4f;

  engine::Ref<engine::Image> spr;  // the dot's picture, a child of the dot

  // Places the dot at pos (world) and grows its picture from its start size to `scale` over
  // timeScale seconds, linearly. A dot reused from the pool starts over.
  void InitDot(engine::Color color_, engine::Vec3 pos, engine::Vec3 scale, float timeScale, bool isNormalLevel);

  // Cuts the picture to where `region` is opaque, for the dot at its grown size (`finalScale`);
  // the dot shrinks while it grows, never past the cut. Call after InitDot.
  void ClipToRegion(const engine::Image& region, float finalScale);

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::SpriteRef whole_;  // the template's picture, before any cut
};
