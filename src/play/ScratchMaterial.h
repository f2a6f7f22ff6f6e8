#pragma once
// The reveal surface's materials: a named built-in effect and its properties. The effects run on
// the CPU against the mask:
//   "ScratchCard/Mask"               the image with its alpha times (1 - mask), for the surface
//   "ScratchCard/Brush"              the brush added to ("_BlendOpValue" 0) or taken from (2) the mask
//   "ScratchCard/MaskProgress"       the mean mask value
//   "ScratchCard/MaskProgressCutOff" the mean over texels whose image alpha reaches "_CutOff"
// Properties: "_MainTex" (the picture, the brush, or for the progress effects the mask),
// "_MaskTex" (Mask), "_SourceTex" (cut-off only), "_BlendOpValue" (Brush), "_CutOff" (cut-off).
// Those names are for whoever addresses a material by name; the game's own code uses the typed
// accessors, which the named ones forward to.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "play/ScratchMask.h"

enum class ScratchEffect { Mask, Brush, MaskProgress, MaskProgressCutOff };

class ScratchMaterial {
 public:
  static constexpr const char* kMaskShader = "ScratchCard/Mask";
  static constexpr const char* kBrushShader = "ScratchCard/Brush";
  static constexpr const char* kMaskProgressShader = "ScratchCard/MaskProgress";
  static constexpr const char* kMaskProgressCutOffShader = "ScratchCard/MaskProgressCutOff";
  static constexpr const char* kMainTex = "_MainTex";
  static constexpr const char* kMaskTex = "_MaskTex";
  static constexpr const char* kSourceTex = "_SourceTex";
  static constexpr const char* kBlendOp = "_BlendOpValue";
  static constexpr const char* kCutOff = "_CutOff";

  // Null, with a log line, when the shader names no built-in effect.
  static std::shared_ptr<ScratchMaterial> Create(const std::string& shader);

  ScratchEffect effect() const { return effect_; }
  const std::string& shader() const { return shader_; }
  bool HasProperty(std::string_view name) const;

  // Typed properties. A setter the effect has no such property for logs and changes nothing.
  // The picture (Mask) or the brush image (Brush).
  const std::shared_ptr<engine::Sprite>& mainSprite() const { return main_; }
  void SetMainSprite(std::shared_ptr<engine::Sprite> sprite);
  // A texture stands for a sprite covering all of it.
  void SetMainTexture(std::shared_ptr<engine::Texture> texture);
  // The image whose alpha decides which texels count (cut-off progress only).
  void SetSource(std::shared_ptr<engine::Sprite> sprite);
  // The mask drawn through (Mask) or measured (progress effects).
  void SetMask(std::shared_ptr<ScratchMask> mask);
  const std::shared_ptr<ScratchMask>& mask() const { return mask_; }
  // Brush effect: how a stamp combines with the mask.
  void SetBlend(StampBlend blend);
  StampBlend blend() const { return blend_; }
  void SetCutOff(float cutOff);
  float cutOff() const { return cutOff_; }

  // Named properties.
  void SetTexture(std::string_view name, std::shared_ptr<engine::Texture> texture);
  void SetSprite(std::string_view name, std::shared_ptr<engine::Sprite> sprite);
  std::shared_ptr<engine::Texture> GetTexture(std::string_view name) const;
  std::shared_ptr<engine::Sprite> GetSprite(std::string_view name) const;
  // The mask: "_MaskTex" of the surface effect, "_MainTex" of the progress effects.
  void SetMask(std::string_view name, std::shared_ptr<ScratchMask> mask);
  std::shared_ptr<ScratchMask> GetMask(std::string_view name) const;
  void SetInt(std::string_view name, int value);
  int GetInt(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // The brush as coverage bytes, rebuilt when the brush texture changes; empty without one.
  const BrushCoverage& coverage();

  // Progress effects: the mean mask value (0 without a mask).
  float Measure();

  // Mask effect: what a UI image draws with. Its texture is the picture through the mask, the
  // size of the picture's sprite rectangle, refreshed by Refresh for the changed texels only.
  const std::shared_ptr<engine::Material>& drawn() const { return drawn_; }
  void Refresh();

 private:
  ScratchMaterial(std::string shader, ScratchEffect effect);
  bool IsProgress() const { return effect_ == ScratchEffect::MaskProgress || effect_ == ScratchEffect::MaskProgressCutOff; }
  void Refuse(const char* kind, std::string_view name) const;
  void Compose(int px0, int py0, int px1, int py1);

  std::string shader_;
  ScratchEffect effect_;
  std::shared_ptr<engine::Sprite> main_, source_;
  std::shared_ptr<ScratchMask> mask_;
  StampBlend blend_ = StampBlend::Add;
  float cutOff_ = 0.33f;

  BrushCoverage coverage_;
  std::shared_ptr<engine::Texture> coverageOf_;

  std::shared_ptr<engine::Material> drawn_ = std::make_shared<engine::Material>();
  std::shared_ptr<engine::Sprite> composedMain_;
  std::weak_ptr<ScratchMask> composedMask_;  // weak: a replaced mask is freed at once
  std::vector<uint8_t> scratchPixels_;
  std::vector<int> sourceColumns_, maskColumns_;
};
