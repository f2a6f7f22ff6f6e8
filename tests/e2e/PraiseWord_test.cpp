// A closed fill step with more to colour praises the child with a floating word that fades and
// goes, so words never pile up over the picture.
#include "AutoPlayFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "ui/TextEffect.h"

namespace autoplay_test {
namespace {

TEST_F(AutoPlay, AClosedFillStepFloatsAPraiseWordThatFadesAndGoes) {
  Launch({.levels = 1, .seed = 3});
  auto words = [&] { return h->world().FindObjectsOfType<VXO::UIExtend::TextEffect>(); };
  ASSERT_TRUE(h->StepUntil([&] { return !words().empty(); }, 120)) << "no praise word after a done; " << Where();
  auto* word = words().front();
  auto* group = word->gameObject()->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(word->gameObject()->transform()->IsChildOf(gm()->PenDrawOutline.get()->transform()->parent()));
  engine::Ref<engine::Object> held = word->gameObject();
  h->StepSeconds(2.3f);
  ASSERT_TRUE(held);
  EXPECT_LT(group->alpha, 1.0f) << "fading after its two seconds";
  h->StepSeconds(0.6f);
  EXPECT_FALSE(held) << "gone once faded";
}

}  // namespace
}  // namespace autoplay_test
