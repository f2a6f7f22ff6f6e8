// The completion step: the finished screen stored as the level's picture file and shown in its
// slot at once, then the navigation panel, the completion effect and the stored record.
#include <gtest/gtest.h>

#include <filesystem>

#include "AlbumFixture.h"
#include "data/BinaryDataManager.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace album_test {
namespace {

class AlbumCapture : public AlbumFixture {
 protected:
  void SetUp() override {
    AlbumFixture::SetUp();
    engine::Screen::SetSize(108, 192);
    h->world().GetSystem<engine::RenderSystem>();
  }
  void TearDown() override {
    SaveImageLevelManager::OnFinishCapture.Clear();
    engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);
    AlbumFixture::TearDown();
  }
  // The call the completion panels make, then the frame drawn, the capture taken and, a frame
  // later, stored by the loader's worker.
  void Complete(int level) {
    album->CamCapture(level);
    h->Step(3);
  }
  static LocalData Stored() { return VXO::BinaryData::BinaryDataManager::LoadData<LocalData>("data.vxo"); }
};

TEST_F(AlbumCapture, StoresTheScreenAsTheLevelsPictureAndShowsItInItsSlot) {
  Played(0);
  Start();
  Record().IDLevelHadPlayed() = {0};
  // The presenter shows the navigation panel on this, before the record is stored.
  std::vector<size_t> storedWhenFinished;
  SaveImageLevelManager::OnFinishCapture.Add([&] { storedWhenFinished.push_back(Stored().ImageDatas().size()); });
  Complete(0);
  EXPECT_EQ(storedWhenFinished, std::vector<size_t>{0});
  auto bytes = FileLib::LoadFileOnDiskAsync("sample0");
  ASSERT_TRUE(bytes);
  auto sprite = FileLib::ConvertBytesToSprite(*bytes);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture->width(), 108);
  EXPECT_EQ(sprite->texture->height(), 192);
  EXPECT_FALSE(std::filesystem::exists(FileLib::ConvertShortPathToFullPath("sample0.tmp")));
  EXPECT_TRUE(HasPicture(0)) << "the first slot was waiting for level 1";
  EXPECT_EQ(SlotsPerPage(), std::vector<int>{1});
  ASSERT_EQ(Stored().ImageDatas().size(), 1u) << "the record is stored with the new entry";
  EXPECT_EQ(Stored().ImageDatas()[0].Id(), 0);
  EXPECT_EQ(album->CurrentIDPictureLoaded, 1);
  EXPECT_TRUE(album->PageGalleys[0]->IsloadedPicture);
}

TEST_F(AlbumCapture, ANewLevelGetsASlotAndAFifthOneANewPage) {
  Played(3);
  Start();
  for (int level = 3; level <= 5; ++level) {
    Record().IDLevelHadPlayed().push_back(level);
    Complete(level);
  }
  EXPECT_EQ(SlotsPerPage(), (std::vector<int>{4, 2}));
  EXPECT_TRUE(HasPicture(3));
  EXPECT_EQ(Record().ImageDatas().size(), 6u);
  EXPECT_EQ(Label(5), "Complete level 6 to show");
  EXPECT_FALSE(album->PageGalleys[1]->gameObject()->activeSelf());
  Turn(true);
  EXPECT_TRUE(HasPicture(4));
  EXPECT_TRUE(HasPicture(5));
}

// A later page not visited yet keeps its first visit: the pictures before the new one still load.
TEST_F(AlbumCapture, ACaptureOnAnUnvisitedPageLeavesItsOtherPicturesToLoad) {
  Played(5);
  WritePicture(4, Picture(40));
  Start();
  Record().IDLevelHadPlayed().push_back(5);
  Complete(5);
  EXPECT_TRUE(Slot(4)->Noti->activeSelf());
  EXPECT_FALSE(Slot(5)->Noti->activeSelf()) << "stored; shown when its page is";
  Turn(true);
  EXPECT_TRUE(HasPicture(4));
  EXPECT_TRUE(HasPicture(5));
}

// A replayed level on a page not visited yet: the pictures after it on that page still load.
TEST_F(AlbumCapture, AReplayOnAnUnvisitedPageKeepsThatPagesFirstVisit) {
  Played(8);
  WritePicture(5, Picture(50));
  Start();
  ASSERT_EQ(album->CurrentIDPictureLoaded, 4);
  Complete(4);
  EXPECT_FALSE(Slot(4)->Noti->activeSelf());
  EXPECT_FALSE(album->PageGalleys[1]->IsloadedPicture);
  Turn(true);
  EXPECT_TRUE(HasPicture(4));
  EXPECT_TRUE(HasPicture(5));
  EXPECT_EQ(album->CurrentIDPictureLoaded, 8);
}

TEST_F(AlbumCapture, AReplayedLevelReplacesItsPictureWithoutASecondEntry) {
  Played(2);
  WritePicture(1, Picture(10));
  Start();
  const auto before = FileLib::LoadFileOnDiskAsync("sample1");
  Complete(1);
  EXPECT_NE(FileLib::LoadFileOnDiskAsync("sample1"), before);
  EXPECT_EQ(Record().ImageDatas().size(), 2u);
  EXPECT_EQ(SlotsPerPage(), std::vector<int>{2});
}

}  // namespace
}  // namespace album_test
