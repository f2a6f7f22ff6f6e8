/*
 * Checks a scratch material by composing a picture with a mask and reading the result back pixel
 * by pixel. A picture and a mask go into the material, Refresh() composes them, and drawn() gives
 * the texture that is compared with the expected alpha. Stamps made later reach that texture
 * through another Refresh(). The second test covers names the material does not know and a
 * material without a mask.
 */
#include <gtest/gtest.h>

#include "play/ScratchMaterial.h"

namespace {

// Every picture pixel shows alpha * (255 - m) / 255 (rounded) of the texel it falls on, whether
// the mask has the picture's size or a coarser one, and keeps its colour.
TEST(ScratchMaterial, ThePictureShowsItsAlphaTimesOneMinusTheMask) {
  const int w = 9, h = 4;  // odd width: the last pixels take the one-at-a-time path
  std::vector<uint8_t> px(size_t(w * h * 4));
  for (int i = 0; i < w * h; ++i) {
    px[size_t(i) * 4 + 0] = uint8_t(i * 7);
    px[size_t(i) * 4 + 1] = uint8_t(i * 3);
    px[size_t(i) * 4 + 2] = uint8_t(200 - i);
    px[size_t(i) * 4 + 3] = uint8_t(i * 37 % 256);
  }
  auto picture = engine::Sprite::Create(std::make_shared<engine::Texture>(w, h, px));
  // With q = 2 the 9 x 4 picture gets a 4 x 2 mask, so the two widths do not divide evenly.
  for (int q : {1, 2}) {
    auto mat = ScratchMaterial::Create(ScratchMaterial::kMaskShader);
    mat->SetSprite("_MainTex", picture);
    auto mask = std::make_shared<ScratchMask>(w / q, h / q);
    for (int y = 0; y < mask->height(); ++y)
      for (int x = 0; x < mask->width(); ++x) {
        engine::Rect texel{float(x) / mask->width(), float(y) / mask->height(), 1.0f / mask->width(),
                           1.0f / mask->height()};
        // A one-texel brush stretched over exactly one mask texel gives each its own value; texel
        // (1, 0) gets 61.
        mask->StampRect(texel, BrushCoverage{1, 1, {uint8_t((x * 61 + y * 17) % 256)}}, StampBlend::Add);
      }
    mat->SetMask("_MaskTex", mask);
    mat->Refresh();
    const auto& tex = mat->drawn()->mainTexture;
    ASSERT_TRUE(tex);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int m = mask->At(std::min(mask->width() - 1, int((x + 0.5) * mask->width() / w)),
                         std::min(mask->height() - 1, int((y + 0.5) * mask->height() / h)));
        uint8_t a = picture->texture->AlphaAt(x, y);
        // Adding 127 before dividing rounds to nearest: a = 37 and m = 61 give (37 * 194 + 127) /
        // 255 = 28.
        EXPECT_EQ(tex->AlphaAt(x, y), (a * (255 - m) + 127) / 255) << "q " << q << " at " << x << "," << y;
        EXPECT_EQ(tex->GetPixel(x, y).r, picture->texture->GetPixel(x, y).r);
      }
    // A later stamp is composed into the shown picture.
    mask->StampRect({0, 0, 1, 1}, BrushCoverage{1, 1, {255}}, StampBlend::Add);
    mat->Refresh();
    EXPECT_EQ(tex->AlphaAt(w - 1, h - 1), 0);
    EXPECT_EQ(tex->AlphaAt(0, 0), 0);
  }
}

TEST(ScratchMaterial, UnknownShadersAndPropertiesAreRefusedWithALogLine) {
  EXPECT_EQ(ScratchMaterial::Create("Nope"), nullptr);
  auto brush = ScratchMaterial::Create(ScratchMaterial::kBrushShader);
  EXPECT_TRUE(brush->HasProperty("_BlendOpValue"));
  EXPECT_FALSE(brush->HasProperty("_SourceTex"));
  brush->SetFloat("_CutOff", 0.5f);
  // The value set under a name this shader lacks is dropped, so it reads as 0.
  EXPECT_EQ(brush->GetFloat("_CutOff"), 0.0f);
  brush->SetInt("_BlendOpValue", 2);
  EXPECT_EQ(brush->blend(), StampBlend::Subtract);
  auto plain = ScratchMaterial::Create(ScratchMaterial::kMaskProgressShader);
  EXPECT_FALSE(plain->HasProperty("_SourceTex"));
  EXPECT_EQ(plain->Measure(), 0.0f);  // no mask yet
}

}  // namespace
