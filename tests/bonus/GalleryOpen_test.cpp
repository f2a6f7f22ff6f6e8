// Opening a picture from the gallery: the record it is first given, the region it opens at, the
// thumbnail, and what happens without a network.
#include "BonusScene.h"

#include <array>
#include <memory>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"

namespace bonus_test {
namespace {

using Gallery = BonusScene;

// The template's own true colours, which the thumbnail pieces take in order.
std::vector<engine::Color> TemplateColours(int id) {
  // Picture ids count from zero while the template files count from one with two digits, so id 0
  // reads Bonus/bonus_01 and id 11 reads Bonus/bonus_12. A failed read gives an empty list, which
  // the callers catch by checking its size before they index it.
  auto t = engine::Template::Read(fmt::format("Bonus/bonus_{:02}", id + 1));
  EXPECT_TRUE(t);
  std::vector<engine::Color> out;
  if (!t) return out;
  // The path is fixed: the picture's component must be the first one on the first object of the
  // template. Putting another object or component ahead of it breaks this lookup, and with it the
  // colour checks below.
  for (const auto& c : t->document()["objects"][0]["components"][0]["fields"]["LevelContent"]["TrueColor"])
    out.push_back({c["r"].get<float>(), c["g"].get<float>(), c["b"].get<float>(), c["a"].get<float>()});
  return out;
}

// The gallery builds a button per picture of the catalogue, three to a row in catalogue order,
// all on the gallery's card and none over another.
TEST_F(Gallery, EveryButtonHasOnePiecePerRegionOfItsPicture) {
  // A fatal assertion inside a helper returns from that helper alone, so the macro is what stops
  // the test here. Without it the body would go on with a null gm or gallery.
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenGallery());
  const auto& pictures = DataLevel::Ins()->LevelBonus;
  ASSERT_EQ(pictures.size(), 12u);
  engine::Transform* card = GalleryPanel()->transform()->Find("Card");
  ASSERT_TRUE(card);
  // Two opposite corners are enough to describe the upright rectangle. Buttons and card are all
  // measured in world space, so their boxes compare directly although their parents differ.
  auto box = [](engine::Object* o) {
    engine::Vec3 c[4];
    o->rectTransform()->GetWorldCorners(c);
    return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};  // left, bottom, right, top
  };
  const auto onCard = box(card->gameObject());
  std::vector<std::array<float, 4>> placed;
  for (int id = 0; id < int(pictures.size()); ++id) {
    SCOPED_TRACE("picture " + std::to_string(id));
    LevelBonusBtn* b = Button(id);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->IDBtn, id);
    EXPECT_EQ(b->levelBonus.path(), pictures[size_t(id)].path());
    const auto r = box(b->gameObject());
    EXPECT_TRUE(r[0] >= onCard[0] && r[1] >= onCard[1] && r[2] <= onCard[2] && r[3] <= onCard[3]) << "on the card";
    // Two boxes are apart when one ends before the other begins on at least one axis. Edges that
    // just touch count as apart.
    for (const auto& o : placed) EXPECT_TRUE(r[2] <= o[0] || r[0] >= o[2] || r[3] <= o[1] || r[1] >= o[3]) << "overlap";
    if (id % 3 != 0) {
      EXPECT_GT(r[0], placed.back()[0]) << "left to right in a row";
    }
    // The button three places back sits in the same column one row up, so id 3 is compared with id
    // 0 and id 11 with id 8. Comparing top edges is enough, as overlap is ruled out above.
    if (id >= 3) {
      EXPECT_LT(r[3], placed[size_t(id - 3)][3]) << "a row below the one before";
    }
    placed.push_back(r);
    const std::vector<engine::Color> colours = TemplateColours(id);
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(b->pic.size(), colours.size());
    ASSERT_TRUE(b->Picture);
    EXPECT_EQ(b->Picture->ColorPieceImage.size(), colours.size());
    ASSERT_TRUE(b->AdsIcon);
    EXPECT_TRUE(b->AdsIcon->activeSelf()) << "never opened: the badge shows";
  }
  Shot("gallery");
}

// The blocker's state is the opposite of the gallery's: on while closed, off while open. It must
// be back on in the frame of the closing tap, before the 0.6 seconds allowed for the panel to go,
// so that a second tap cannot open a picture from a gallery that is leaving.
TEST_F(Gallery, ClosesWithItsOwnButtonAndBlocksTapsWhileClosed) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  engine::Object* blocker = UIManager::Ins->BlockTouchGalleyBonus.get();
  EXPECT_TRUE(blocker->activeSelf());
  ASSERT_NO_FATAL_FAILURE(OpenGallery());
  EXPECT_FALSE(blocker->activeSelf());
  Tap(h->Find("CloseGalleyBonus"));
  EXPECT_TRUE(blocker->activeSelf()) << "closing: the buttons no longer answer";
  h->StepSeconds(0.6f);
  EXPECT_FALSE(GalleryPanel()->activeSelf());
  EXPECT_EQ(Bonus(), nullptr);
  EXPECT_TRUE(gm->IDCurrentLevel());
}

TEST_F(Gallery, FirstTapCreatesAndStoresAnEmptyRecordAndOpensAtRegionOne) {
  // This has to come before Launch, which saves the record, unloads it and then loads the scene,
  // so the game starts at level 2 from stored data.
  Record().IDCurrentLevel() = 2;
  ASSERT_NO_FATAL_FAILURE(Launch());
  // The Ref turns false once its object is destroyed, so it can be asked about the old level
  // later, when a plain pointer would dangle.
  engine::Ref<engine::Object> normal(gm->IDCurrentLevel()->gameObject());
  ASSERT_EQ(gm->IDCurrentLevel()->IDLevel, 2);
  ASSERT_NO_FATAL_FAILURE(OpenGallery());
  LevelBonusBtn* b = Button(1);
  Tap(b->gameObject());
  EXPECT_FALSE(UIManager::Ins->GalleyBonusBtn->activeSelf()) << "the game's own controls went away";

  // The record is checked straight after the tap, before the wait for the picture, because it is
  // created by the tap itself and does not depend on the load finishing.
  ASSERT_EQ(Record().LevelBonusProperties().size(), 1u);
  EXPECT_EQ(Record().LevelBonusProperties()[0].Id(), 1);
  EXPECT_TRUE(Record().LevelBonusProperties()[0].StepDone().empty());
  const LocalData stored = Stored();
  ASSERT_EQ(const_cast<LocalData&>(stored).LevelBonusProperties().size(), 1u) << "the new record is stored at once";
  EXPECT_TRUE(h->LogContains("1"));
  EXPECT_EQ(gallery->CurrentIdButton, 1);

  ASSERT_TRUE(Settle([&] { return Bonus() != nullptr; }));
  EXPECT_FALSE(b->AdsIcon->activeSelf());
  // One more frame lets the destruction of the normal level take effect before the Ref is asked.
  h->Step();
  EXPECT_FALSE(normal) << "the normal level is gone";
  EXPECT_EQ(gm->IDCurrentLevel(), nullptr);
  EXPECT_EQ(Bonus()->IDLevel, 1);
  EXPECT_EQ(Bonus()->transform()->parent(), gallery->PosSpawnLevelBonus.get());
  EXPECT_TRUE(UIManager::Ins->BackGalleyBonusLevel->activeSelf());
  ASSERT_NO_FATAL_FAILURE(WaitReady());
  EXPECT_EQ(Bonus()->LevelContent.ImageCard.size(), 5u);
  EXPECT_EQ(gm->Scratch->ImageCard.get(), Bonus()->LevelContent.ImageCard[0].get());
  EXPECT_FALSE(GalleryPanel()->activeSelf()) << "the gallery has closed";
}

// Only the picture on screen keeps its template, so pictures opened one after another over a long
// session are not all held in memory; a picture let go opens again from its template.
TEST_F(Gallery, OpeningAPictureLetsGoOfThePictureOpenedBefore) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  // A valid operation handle on the button's asset reference is the sign that the template is
  // still held.
  auto held = [&](int id) { return Button(id)->levelBonus.OperationHandle().valid(); };
  auto back = [&] {
    Tap(UIManager::Ins->BackGalleyBonusLevel.get());
    // Both conditions are needed: the picture goes and the normal level has to spawn again before
    // the gallery can be opened for the next picture.
    ASSERT_TRUE(Settle([&] { return Bonus() == nullptr && gm->IDCurrentLevel() != nullptr; })) << "back at the level";
  };
  ASSERT_NO_FATAL_FAILURE(OpenPicture(1));
  EXPECT_TRUE(held(1));
  ASSERT_NO_FATAL_FAILURE(back());
  ASSERT_NO_FATAL_FAILURE(OpenPicture(2));
  EXPECT_EQ(Bonus()->IDLevel, 2);
  EXPECT_TRUE(held(2));
  EXPECT_FALSE(held(1)) << "the first picture's template is still held";
  ASSERT_NO_FATAL_FAILURE(back());
  ASSERT_NO_FATAL_FAILURE(OpenPicture(1));
  EXPECT_EQ(Bonus()->IDLevel, 1);
  EXPECT_FALSE(held(2));
}

// The length of StepDone decides where the picture resumes. With two steps stored out of five
// regions, pieces 0 and 1 have their colours, three pieces stay white, and region 3 is the next to
// colour.
TEST_F(Gallery, PictureWithTwoRegionsDoneOpensAtRegionThreeWithOneAndTwoColoured) {
  SeedBonusRecord(0, 2);
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenGallery());
  LevelBonusBtn* b = Button(0);
  const std::vector<engine::Color> colours = TemplateColours(0);
  ASSERT_EQ(b->pic.size(), 5u);
  for (size_t k = 0; k < 5; ++k)
    EXPECT_TRUE(Same(b->pic[k]->color, k < 2 ? colours[k] : engine::Color::White())) << "piece " << k + 1;
  EXPECT_EQ(b->Picture->PieceImage.size(), 3u);
  EXPECT_FALSE(b->AdsIcon->activeSelf()) << "opened before: no badge";

  Tap(b->gameObject());
  ASSERT_NO_FATAL_FAILURE(WaitReady());
  EXPECT_EQ(Record().LevelBonusProperties().size(), 1u) << "no second record";
  EXPECT_EQ(Record().LevelBonusProperties()[0].StepDone().size(), 2u);
  LevelBonusManger* bonus = Bonus();
  // ImageCard lists the regions still to colour, 5 - 2 = 3, so its front entry is region 3. Layer
  // counts regions from one while colours counts from zero, hence region 3 with colours[2].
  EXPECT_EQ(bonus->LevelContent.ImageCard.size(), 3u);
  EXPECT_EQ(gm->Scratch->ImageCard.get(), Layer("Card", 3)->gameObject()) << "region 3 is being coloured";
  for (int k = 1; k <= 2; ++k) {
    EXPECT_TRUE(Same(Layer("Colour", k)->color, colours[size_t(k - 1)])) << "region " << k << " shows in its colour";
  }
  EXPECT_EQ(Layer("Colour", 3)->color.a, 0) << "region 3 not yet";
  EXPECT_TRUE(Same(Layer("Card", 3)->color, colours[2])) << "tinted with its colour";
}

// Five stored steps for five regions mean a finished picture. Opening it empties StepDone, whitens
// the thumbnail and refills PieceImage from 0 to 5, so a later launch would resume from region 1
// and not from the end.
TEST_F(Gallery, FinishedPictureStartsOverWithAWhiteThumbnailAndAnEmptiedList) {
  SeedBonusRecord(3, 5);
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenGallery());
  LevelBonusBtn* b = Button(3);
  EXPECT_TRUE(b->Picture->PieceImage.empty()) << "every piece coloured";
  Tap(b->gameObject());
  ASSERT_TRUE(Settle([&] { return Bonus() != nullptr; }));
  for (const auto& piece : b->pic) EXPECT_TRUE(Same(piece->color, engine::Color::White()));
  EXPECT_EQ(b->Picture->PieceImage.size(), 5u);
  EXPECT_EQ(b->Picture->ColorPieceImage.size(), 5u);
  ASSERT_NO_FATAL_FAILURE(WaitReady());
  EXPECT_TRUE(Record().LevelBonusProperties()[0].StepDone().empty());
  EXPECT_EQ(gm->Scratch->ImageCard.get(), Layer("Card", 1)->gameObject()) << "region 1 is prepared";
  EXPECT_EQ(Bonus()->LevelContent.ImageCard.size(), 5u);
}

// A picture that cannot be loaded, or whose file passes the check but builds no picture at the
// root it is built from (here a frame listed before it), leaves the level and the gallery as they
// were.
TEST_F(Gallery, APictureThatCannotBeOpenedLeavesTheLevelAndTheGalleryAsTheyWere) {
  // The second root's picture is switched off, so nothing of it runs once built.
  auto framed = std::make_shared<engine::Template>("Bonus/bonus_framed", nlohmann::json::parse(R"({"objects": [
      {"id": 1, "name": "BrokenFrame"},
      {"id": 2, "name": "FramedPicture", "components": [{"type": "LevelBonusManger", "enabled": false}]}]})"));
  // The first path fails while loading. The second loads, but its root at the front of the list
  // has no LevelBonusManger, so it fails only after objects have been built and must be cleared
  // away.
  const struct {
    const char* path;
    const char* logged;
  } cases[] = {{"Bonus/bonus_missing", "bonus picture 2 could not be loaded"},
               {"Bonus/bonus_framed", "built no LevelBonusManger at its root"}};
  ASSERT_NO_FATAL_FAILURE(Launch());
  // Storing the template under its path makes the loader find it without a file. It must follow
  // Launch, which clears the resource cache.
  engine::Resources::Store(framed->path(), typeid(engine::Template), framed);
  engine::Ref<LevelManager> normal(gm->IDCurrentLevel());
  ASSERT_NO_FATAL_FAILURE(OpenGallery());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    LevelBonusBtn* b = Button(2);
    b->levelBonus = engine::AssetReference(c.path);
    Tap(b->gameObject());
    auto& loader = h->world().GetSystem<engine::AssetLoader>();
    // No picture will ever appear to wait for, so the wait is for the loader to run dry. The 0.6
    // seconds after it are as long as the gallery is given to close elsewhere, so a gallery that
    // had wrongly begun closing would be caught.
    ASSERT_TRUE(Settle([&] { return loader.pending() == 0; }));
    h->StepSeconds(0.6f);
    EXPECT_EQ(Bonus(), nullptr);
    EXPECT_TRUE(normal);
    EXPECT_EQ(gm->IDCurrentLevel(), normal.get());
    EXPECT_TRUE(GalleryPanel()->activeSelf()) << "the gallery stays open";
    EXPECT_TRUE(h->LogContains(c.logged));
    EXPECT_EQ(h->Find("BrokenFrame"), nullptr) << "what was built is taken down again";
    // Both passes tap button 2, and the second tap finds the record made by the first, so the
    // count stays at one.
    EXPECT_EQ(Record().LevelBonusProperties().size(), 1u) << "the picture counts as opened";
  }
}

TEST_F(Gallery, WithoutANetworkATapOnlyPlaysThePressFeedback) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  engine::Ref<LevelManager> normal(gm->IDCurrentLevel());
  ASSERT_NO_FATAL_FAILURE(OpenGallery());
  // The network goes only after the gallery is open, so what is tested is the picture's button
  // alone. TearDown lifts the forced state again.
  engine::Network::Force(engine::Reachability::None);
  LevelBonusBtn* b = Button(0);
  // Opening the gallery was a tap too, so earlier sounds are dropped to leave exactly one click to
  // count.
  device->ClearEvents();
  // Press and release are sent apart, unlike in Tap, so that the scale can be read while the
  // button is held down and again after it has sprung back.
  h->Press(At(b->gameObject()));
  h->StepSeconds(0.2f);
  EXPECT_NEAR(b->transform()->localScale().x, LevelBonusBtn::kPressScale, 1e-3f);
  EXPECT_EQ(device->Find(engine::NullAudioDevice::Kind::Play, "button_click").size(), 1u);
  h->Release();
  h->StepSeconds(0.3f);
  EXPECT_NEAR(b->transform()->localScale().x, 1, 1e-3f);
  EXPECT_EQ(Bonus(), nullptr);
  EXPECT_TRUE(Record().LevelBonusProperties().empty());
  EXPECT_TRUE(normal);
  EXPECT_EQ(gm->IDCurrentLevel(), normal.get());
  EXPECT_TRUE(GalleryPanel()->activeSelf());
  EXPECT_TRUE(b->AdsIcon->activeSelf());
}

}  // namespace
}  // namespace bonus_test
