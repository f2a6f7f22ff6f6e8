/*
 * Checks the level catalogue and the level templates it lists, first on small JSON files written
 * into a per-test folder, then on the baked content of the build. Data goes from disk through
 * DataLevel::Ins() or Template::Read into instantiated objects, whose LevelManager fields and
 * references are compared with what was written. The catalogue is held in process-wide state, so a
 * changed file shows up after Resources::Clear(), not before. The baked test has no sandbox
 * fixture and therefore switches the assets root and empties the caches itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "GameSandbox.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "play/ColliderStep.h"
#include "play/DrawOutLine.h"
#include "play/LevelManager.h"

namespace {

class LevelContent : public GameSandbox {};

TEST_F(LevelContent, CatalogueIsLoadedOnceAndAgainAfterTheCacheIsCleared) {
  WriteCatalogue(3);
  WriteResource("ModifyLevel.asset.json", {{"ID", {0, 1, 2}}});
  DataLevel* first = DataLevel::Ins();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Level.size(), 3u);
  // The last index is zero-based, so three levels give 2.
  EXPECT_EQ(first->LastLevelIndex(), 2);
  EXPECT_EQ(first->Level[1].path(), "Levels/level_1");
  EXPECT_EQ(DataLevel::Ins(), first);
  EXPECT_EQ(ModifyLevel::Ins()->ID, (std::vector<int32_t>{0, 1, 2}));

  WriteCatalogue(1);
  EXPECT_EQ(DataLevel::Ins()->Level.size(), 3u) << "the cached catalogue stays";
  engine::Resources::Clear();
  ASSERT_NE(DataLevel::Ins(), nullptr);
  EXPECT_EQ(DataLevel::Ins()->Level.size(), 1u);
}

// Nothing is written here, so both lookups run against the empty resource folder that SetUp made.
TEST_F(LevelContent, MissingCatalogueIsNullAndLogged) {
  EXPECT_EQ(DataLevel::Ins(), nullptr);
  EXPECT_EQ(ModifyLevel::Ins(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("'Data Level' not found"));
}

TEST_F(LevelContent, TemplateFieldsReadAndInstancesPointAtTheirOwnObjects) {
  // One outline and two fills make three cards. Regions 1 to 3 get Card_1 to Card_3, the last two
  // also get a step marker, and TotalStep is 1 + 2 = 3.
  WriteLevel(4, 1, 2);
  auto tpl = engine::Template::Read("Levels/level_4");
  ASSERT_TRUE(tpl);
  EXPECT_TRUE(tpl->RootHasComponent("LevelManager"));
  engine::testing::Harness h;
  engine::Object* a = tpl->Instantiate(h.world());
  // A second instance of the same template shows that references are resolved per instance and not
  // shared between copies.
  engine::Object* b = tpl->Instantiate(h.world());
  ASSERT_TRUE(a && b);
  auto* la = a->GetComponent<LevelManager>();
  auto* lb = b->GetComponent<LevelManager>();
  ASSERT_TRUE(la && lb);
  EXPECT_EQ(la->IDLevel, 4);
  EXPECT_EQ(la->CountOutLine, 1);
  EXPECT_EQ(la->TotalStep, 3);
  ASSERT_EQ(la->LevelContent.ImageCard.size(), 3u);
  EXPECT_EQ(la->LevelContent.ImageCard[2]->name(), "Card_3");
  EXPECT_TRUE(la->LevelContent.ImageCard[2]->transform()->IsChildOf(a->transform()));
  EXPECT_NE(la->LevelContent.ImageCard[2].get(), lb->LevelContent.ImageCard[2].get());
  ASSERT_EQ(la->PointFocus.size(), 1u);
  EXPECT_EQ(la->PointFocus[0]->gameObject()->name(), "Focus");
  EXPECT_FALSE(la->DrawOutline) << "this template has no tracing pen";
  // Step markers are found below the card's parent even while hidden.
  engine::Object* region = la->LevelContent.ImageCard[1]->transform()->parent()->gameObject();
  // Card index 1 is the first fill step, since index 0 is the outline and has no marker. The
  // marker is written inactive, so the search finds it when told to include inactive objects and
  // misses it otherwise.
  EXPECT_NE(region->GetComponentInChildren<ColliderStep>(true), nullptr);
  EXPECT_EQ(region->GetComponentInChildren<ColliderStep>(false), nullptr);
}

// The baked content of the build, when it has been baked: the catalogue lists every level in
// order, and each template satisfies the template invariants and stores its own index.
TEST(BakedLevels, CatalogueAndTemplatesAgree) {
  const std::string assets = TRACETINT_BINARY_DIR "/assets";
  // Checked before the root is switched, so a build without baked content stops here with the
  // process state untouched.
  ASSERT_TRUE(std::filesystem::exists(assets + "/Resources/Data Level.asset.json")) << "no baked content in " << assets;
  std::string saved = engine::Paths::AssetsRoot();
  // The root has to change before the caches are emptied and Ins() is called, so that the lookup
  // reads the baked catalogue.
  engine::Paths::SetAssetsRoot(assets);
  engine::Resources::Clear();
  DataLevel::ins.reset();
  DataLevel* catalogue = DataLevel::Ins();
  ASSERT_NE(catalogue, nullptr);
  size_t files = 0;
  // Counts names with exactly two digits, such as level_07.prefab.json, to compare the folder with
  // the catalogue.
  for (auto& e : std::filesystem::directory_iterator(assets + "/Resources/Levels"))
    files += std::regex_match(e.path().filename().string(), std::regex("level_[0-9][0-9]\\.prefab\\.json"));
  EXPECT_EQ(catalogue->Level.size(), files);
  EXPECT_FALSE(catalogue->BGM.empty());
  engine::testing::Harness h;
  for (size_t i = 0; i < catalogue->Level.size(); ++i) {
    SCOPED_TRACE(catalogue->Level[i].path());
    auto tpl = engine::Template::Read(catalogue->Level[i].path());
    ASSERT_TRUE(tpl);
    engine::Object* o = tpl->Instantiate(h.world());
    ASSERT_TRUE(o);
    auto* l = o->GetComponent<LevelManager>();
    ASSERT_TRUE(l);
    // With CountOutLine 1 and TotalStep 3 there are 1 outline and 2 fills. A TotalStep below
    // CountOutLine would wrap to a huge size and fail the size checks below.
    const size_t outlines = size_t(l->CountOutLine), fills = size_t(l->TotalStep - l->CountOutLine);
    EXPECT_EQ(l->IDLevel, int32_t(i));
    EXPECT_EQ(l->LevelContent.SpriteFillColor.size(), size_t(l->TotalStep));
    EXPECT_EQ(l->LevelContent.ImageCard.size(), size_t(l->TotalStep));
    EXPECT_EQ(l->LevelContent.OutLineShow.size(), outlines);
    // A level without outlines still needs one scale.
    EXPECT_EQ(l->ScaleLevel.size(), std::max<size_t>(outlines, 1));
    EXPECT_FALSE(l->PointFocus.empty());
    EXPECT_EQ(l->LevelContent.PointFirstPressPen.size(), fills);
    EXPECT_EQ(l->LevelContent.TrueColor.size(), fills);
    EXPECT_EQ(l->FillBlurColor.size(), fills);
    EXPECT_EQ(l->FillTutorial.size(), fills);
    EXPECT_TRUE(l->ImageLevel);
    ASSERT_TRUE(l->DrawOutline);
    EXPECT_TRUE(l->DrawOutline->transform()->IsChildOf(o->transform()));
    for (auto& c : l->LevelContent.ImageCard) EXPECT_TRUE(c);
    for (auto& p : l->LevelContent.PointFirstPressPen) EXPECT_TRUE(p);
    for (auto& img : l->FillBlurColor) EXPECT_TRUE(img);
    // Every fill step's card has its step marker below the card's parent.
    for (size_t k = outlines; k < l->LevelContent.ImageCard.size(); ++k)
      EXPECT_NE(l->LevelContent.ImageCard[k]->transform()->parent()->gameObject()->GetComponentInChildren<ColliderStep>(true),
                nullptr);
    // Destroyed at once so that the levels do not pile up in the one world shared by the loop.
    h.world().DestroyImmediate(o);
  }
  DataLevel::ins.reset();
  engine::Resources::Clear();
  engine::Paths::SetAssetsRoot(saved);
}

}  // namespace
