// The album and the skin chooser in the real game scene on the baked content: the album rebuilt
// at start from the record and the stored pictures (a broken one among them), opened from its
// button, turned by the page-turn area, and a level replayed from its picture; the chooser with its
// markers. Screenshots of both go to <build>/album_*.png and <build>/skins_chooser.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "album/AlbumScreen.h"
#include "album/FileLib.h"
#include "album/SaveImageLevelManager.h"
#include "common/util/RefUtil.h"
#include "data/DataLevel.h"
#include "data/DataStatusGame.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/platform/Reachability.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCache.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "play/PenOutline.h"
#include "play/PenReceive.h"
#include "ui/ButtonPenSkin.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "../support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

class AlbumScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AudioDevice::UseNull();
    engine::Network::Force(engine::Reachability::LocalNetwork);
  }
  void TearDown() override { h.reset(); }
  LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }

  // The game as a player who has finished levels 0 to count - 1 would start it.
  void Launch(int count) {
    auto& played = Record().IDLevelHadPlayed();
    for (int i = 0; i < count; ++i) played.push_back(i);
    Record().IDCurrentLevel() = count;
    h = std::make_unique<engine::testing::Harness>();
    ASSERT_TRUE(h->LoadScene("SampleScene"));
    ASSERT_TRUE(StepUntil([] { return GameManager::Ins && GameManager::Ins->IsGameStart; }));
    album = SaveImageLevelManager::instance.get();
    ASSERT_NE(album, nullptr);
  }
  bool StepUntil(const std::function<bool()>& done) { return game_test::StepUntilLoaded(*h, done); }
  engine::Vec2 At(const engine::Component* c) const {
    auto* canvas = c->gameObject()->GetComponentInParent<engine::Canvas>();
    engine::Vec3 p = canvas->ToPixels().MultiplyPoint(c->transform()->position());
    return {p.x, p.y};
  }
  void Shot(const std::string& name) { game_test::Shot(*h, name); }
  // A finished picture: the baker's own render of the level, as a capture would show it.
  static void StorePicture(int id) {
    const fs::path thumb = fmt::format(TRACETINT_BINARY_DIR "/assets/Resources/Levels/level_{:02}/thumb.png", id + 1);
    std::ifstream in(thumb, std::ios::binary);
    ASSERT_TRUE(in) << thumb;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(FileLib::SaveFileOnDiskAsync("sample" + std::to_string(id), bytes));
  }
  bool HasPicture(int id) const {
    auto* slot = album->PictureInGalleys.at(size_t(id)).get();
    return slot->Picture->sprite && !slot->Noti->activeSelf();
  }
  // A picture stands behind the slot, shown while its page is on screen.
  bool Found(int id) const { return !album->PictureInGalleys.at(size_t(id))->Noti->activeSelf(); }

  game_test::GameFolders folders_{"e2e-album"};
  std::unique_ptr<engine::testing::Harness> h;
  SaveImageLevelManager* album = nullptr;
};

TEST_F(AlbumScene, IsRebuiltAtStartTurnedAndReplaysALevel) {
  for (int id : {0, 1, 2, 4, 5}) StorePicture(id);
  ASSERT_TRUE(FileLib::SaveFileOnDiskAsync("sample3", {'n', 'o', 'p', 'e'}));
  Launch(6);
  ASSERT_EQ(album->PageGalleys.size(), 2u);
  EXPECT_EQ(album->PageGalleys[0]->SlotCount(), 4);
  EXPECT_EQ(album->PageGalleys[1]->SlotCount(), 2);
  // The album is closed, so no page holds a picture yet.
  for (int id = 0; id < 6; ++id) EXPECT_FALSE(album->PictureInGalleys[size_t(id)]->Picture->sprite) << id;
  EXPECT_EQ(album->CurrentIDPictureLoaded, 4) << "a later page loads on its first visit";
  EXPECT_TRUE(fs::exists(FileLib::ConvertShortPathToFullPath("sample3")));

  // Level 6 is finished: the completion step stores the screen as its picture and adds its slot.
  GameManager* gm = GameManager::Ins.get();
  ASSERT_TRUE(StepUntil([gm] { return gm->IDCurrentLevel() != nullptr; }));
  h->world().GetSystem<engine::RenderSystem>();
  h->StepSeconds(0.5f);
  Record().IDLevelHadPlayed().push_back(6);
  album->CamCapture(6);
  h->Step(3);
  auto stored = FileLib::LoadFileOnDiskAsync("sample6");
  ASSERT_TRUE(stored);
  auto picture = FileLib::ConvertBytesToSprite(*stored);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->texture->width(), 1080);
  EXPECT_EQ(picture->texture->height(), 1920);
  EXPECT_EQ(album->PageGalleys[1]->SlotCount(), 3);
  EXPECT_TRUE(Found(6));
  EXPECT_FALSE(album->PictureInGalleys[6]->Picture->sprite) << "its page is not on screen, so it holds no picture";
  // A slot with no picture shows a picture's outline, no words.
  engine::Object* empty = album->PictureInGalleys[3]->Noti.get();
  EXPECT_TRUE(empty->activeSelf());
  EXPECT_TRUE(empty->GetComponent<engine::Image>()->sprite);
  for (auto* label : empty->GetComponentsInChildren<engine::Text>(true)) EXPECT_FALSE(label->gameObject()->activeInHierarchy());
  EXPECT_TRUE(UIManager::Ins->NavigationPanel->activeSelf());
  UIManager::Ins->NavigationPanel->SetActive(false);

  AlbumScreen* screen = AlbumScreen::Ins.get();
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->IsShowing());
  UIButton* open = nullptr;
  for (UIButton* b : h->world().FindObjectsOfType<UIButton>(false))
    if (b->IDButton == "Galley1" && b->gameObject()->activeInHierarchy()) open = b;
  ASSERT_NE(open, nullptr);
  h->Tap(At(open));
  h->StepSeconds(0.5f);
  ASSERT_TRUE(screen->IsShowing());
  for (int id : {0, 1, 2}) EXPECT_TRUE(HasPicture(id)) << id;
  EXPECT_FALSE(HasPicture(3)) << "a broken picture file leaves its slot as it was";
  const engine::Sprite* thumb = album->PictureInGalleys[0]->Picture->sprite.get();
  const auto whole = FileLib::ConvertBytesToSprite(*FileLib::LoadFileOnDiskAsync("sample0"));
  ASSERT_TRUE(whole);
  EXPECT_NEAR(thumb->rect.width / thumb->rect.height, whole->rect.width / whole->rect.height, 0.02f)
      << "a picture that is no screen capture shows whole";
  Shot("album_page_1");

  h->PressWorld({4.6f, -6.6f, 0});  // the page-turn area right of the pictures
  h->Step(2);
  h->Release();
  h->StepSeconds(1.0f);
  EXPECT_EQ(album->CurrentPageShow(), 1);
  EXPECT_TRUE(HasPicture(4));
  EXPECT_TRUE(HasPicture(5));
  EXPECT_TRUE(HasPicture(6));
  // The card shows the picture's square of the capture, not the whole screen, at the size of its
  // slot on screen; the file keeps the whole capture.
  const engine::Sprite* card = album->PictureInGalleys[6]->Picture->sprite.get();
  const engine::Vec2 slot = album->PictureInGalleys[6]->Picture->rectTransform()->size();
  EXPECT_EQ(card->texture->width(), card->texture->height());
  EXPECT_EQ(card->rect.width, float(card->texture->width()));
  EXPECT_LE(card->rect.width, std::max(slot.x, album->Content->cellSize.x) + 1);
  EXPECT_GE(card->rect.width, 0.9f * slot.x);
  Shot("album_page_2");

  h->Tap(At(album->PictureInGalleys[4].get()));
  ASSERT_TRUE(StepUntil([gm] { return gm->IDCurrentLevel() && gm->IDCurrentLevel()->IDLevel == 4; }));
  EXPECT_TRUE(gm->isLevelRetryFromGalley);
  EXPECT_EQ(gm->idLevelFromGalley, 4);
  EXPECT_EQ(Record().IDCurrentLevel(), 6) << "a replay leaves the player's own level";
  EXPECT_EQ(Record().ImageDatas().size(), 7u);
  EXPECT_FALSE(screen->IsShowing());
}

// Forty finished levels: forty slots on ten pages of the scene's page template, and the page
// turns reach the last one, where the forward arrow goes.
TEST_F(AlbumScene, FortyFinishedLevelsFillTenPagesThatTheTurnsReach) {
  // A catalogue of forty (the shipped templates listed again), since the album makes slots only for
  // levels it has; the shipped one is restored afterwards.
  DataLevel* catalogue = DataLevel::Ins();
  ASSERT_NE(catalogue, nullptr);
  struct Restore {
    DataLevel* c;
    size_t n;
    ~Restore() { c->Level.resize(n); }
  } restore{catalogue, catalogue->Level.size()};
  for (size_t i = 0; catalogue->Level.size() < 40; ++i) catalogue->Level.emplace_back(catalogue->Level[i].path());
  Launch(40);
  ASSERT_EQ(album->PageGalleys.size(), 10u);
  ASSERT_EQ(album->PictureInGalleys.size(), 40u);
  for (auto& page : album->PageGalleys) EXPECT_EQ(page->SlotCount(), 4);
  EXPECT_EQ(album->PictureInGalleys[39]->ID, 39);
  for (int turn = 1; turn < 10; ++turn) {
    album->NextPage();
    h->StepSeconds(1.0f);
    ASSERT_EQ(album->CurrentPageShow(), turn);
  }
  EXPECT_FALSE(album->RightBtn->activeSelf()) << "nothing after the last page";
  EXPECT_TRUE(album->LeftBtn->activeSelf());
  EXPECT_TRUE(album->PageGalleys[9]->gameObject()->activeSelf());
}

TEST_F(AlbumScene, TheSkinChooserShowsEachSkinsState) {
  Record().IDPenSkinHasUnlock() = {0, 1};
  Record().IDPenSkinWaitUnlock() = {2};
  Record().IDCurrentPenSkin() = 1;
  Launch(10);
  UIManager* ui = UIManager::Ins.get();
  ASSERT_NE(ui, nullptr);
  GameManager* gm = GameManager::Ins.get();
  if (ui->ButtonPenSkinList.empty()) {
    // Until the presenter lists the chooser's buttons in the scene, the test lists them.
    for (const char* name : {"ButtonPenSkin_0", "ButtonPenSkin_1", "ButtonPenSkin_2", "ButtonPenSkin_3"})
      ui->ButtonPenSkinList.emplace_back(h->Find(name)->GetComponent<ButtonPenSkin>());
    gm->LoadDataSkin();
  }
  EXPECT_EQ(gm->PenDrawOutline.get()->ID, 1);
  ASSERT_EQ(gm->PenSkinCanReceive.size(), 5u) << "unlocked and waiting skins are no longer offered";
  EXPECT_EQ(gm->PenSkinCanReceive[0].get()->ID, 3);
  ASSERT_TRUE(StepUntil([gm] { return gm->IDCurrentLevel() != nullptr; }));
  ui->ShowPanelPenSkin();
  h->StepSeconds(0.6f);
  auto& buttons = ui->ButtonPenSkinList;
  EXPECT_FALSE(buttons[0]->Lock->activeSelf());
  EXPECT_TRUE(buttons[1]->IsChoose->activeSelf());
  EXPECT_TRUE(buttons[2]->Get->activeSelf());
  for (size_t locked = 3; locked < buttons.size(); ++locked) EXPECT_TRUE(buttons[locked]->Lock->activeSelf());
  Shot("skins_chooser");

  // Choosing skin 0 while tracing: the pen on screen is swapped in place.
  ASSERT_TRUE(gm->IsDrawOutline());
  engine::Object* old = VXO::ObjectOf(gm->PenDrawOutline);
  const bool wasShowing = old->activeInHierarchy();
  const engine::Vec3 at = old->transform()->position();
  h->Tap(At(buttons[0].get()));
  h->StepSeconds(0.6f);
  EXPECT_EQ(gm->PenDrawOutline.get()->ID, 0);
  EXPECT_EQ(Record().IDCurrentPenSkin(), 0);
  if (wasShowing) {
    EXPECT_TRUE(VXO::ObjectOf(gm->PenDrawOutline)->activeInHierarchy());
    EXPECT_NEAR(VXO::ObjectOf(gm->PenDrawOutline)->transform()->position().x, at.x, 1e-3);
  }
  EXPECT_FALSE(ui->PanelPenSkin->activeSelf());
  EXPECT_TRUE(buttons[0]->IsChoose->activeSelf());
  EXPECT_FALSE(buttons[1]->IsChoose->activeSelf());
}

}  // namespace
