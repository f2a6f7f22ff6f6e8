// The album as it is built at start: pages of four slots for the completed levels, the record's
// entries brought in line, and the first page's stored pictures, good or bad.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "AlbumFixture.h"

namespace album_test {
namespace {

// Checks what the album holds once it is built: how slots fall into pages, how the record's
// entries are settled and what the first page's files lead to. Most cases set the completed
// levels, and any entries or files they need, before starting the album, because the build reads
// them then. They go on to compare slots, labels, entries and the loading counter. The last two
// cases start no album and call the file and decoding functions directly.
class AlbumBuild : public AlbumFixture {};

// One row of the page table: the number of completed levels and the slot count expected on each
// page, in page order. With nothing completed the row expects {1}, a single slot waiting for the
// first level.
struct PageCase {
  int played;
  std::vector<int> slots;
};

class AlbumPages : public AlbumFixture, public ::testing::WithParamInterface<PageCase> {};

TEST_P(AlbumPages, HoldFourSlotsEachForTheCompletedLevels) {
  const PageCase& c = GetParam();
  Played(c.played);
  Start();
  EXPECT_EQ(SlotsPerPage(), c.slots);
  // Stops the test on an empty album, where the last index below would be -1.
  ASSERT_FALSE(album->PictureInGalleys.empty());
  const int last = int(album->PictureInGalleys.size()) - 1;
  // Labels count levels from 1 while slot ids count from 0, so slot 0 names level 1.
  EXPECT_EQ(Label(0), "Complete level 1 to show");
  EXPECT_EQ(Label(last), fmt::format("Complete level {} to show", last + 1));
  for (int i = 0; i <= last; ++i) {
    EXPECT_EQ(Slot(i)->ID, i);
    EXPECT_TRUE(Slot(i)->IsLoadedArt) << "a slot can replay its level before its picture loads";
  }
  EXPECT_TRUE(album->PageGalleys[0]->gameObject()->activeSelf());
  for (size_t p = 1; p < album->PageGalleys.size(); ++p) EXPECT_FALSE(album->PageGalleys[p]->gameObject()->activeSelf());
  EXPECT_EQ(Shown(album->RightBtn), c.slots.size() > 1);
  EXPECT_FALSE(Shown(album->LeftBtn));
  EXPECT_TRUE(album->isLoadGalleyComplete);
  // Entries follow the completed levels, not the slots: with 0 played there is one slot but no
  // entry.
  EXPECT_EQ(int(Record().ImageDatas().size()), c.played);
  // The counter moves past missing files but stops at the page's end or at the last entry: 3
  // played gives 3, 40 played gives 4.
  EXPECT_EQ(album->CurrentIDPictureLoaded, std::min(c.played, 4)) << "no picture file, each id tried once";
}

// The rows sit around the page limit: 4 levels still fill one page, a fifth opens a second.
INSTANTIATE_TEST_SUITE_P(CompletedLevels, AlbumPages,
                         ::testing::Values(PageCase{0, {1}}, PageCase{3, {3}}, PageCase{4, {4}}, PageCase{5, {4, 1}},
                                           PageCase{8, {4, 4}}, PageCase{40, std::vector<int>(10, 4)}),
                         [](const auto& info) { return "Played" + std::to_string(info.param.played); });

TEST_F(AlbumBuild, CellsAreAThirdOfThePageAndTheGridHoldsTwoByTwo) {
  Played(2);
  Start();
  EXPECT_FLOAT_EQ(album->Content->cellSize.x, 300);
  EXPECT_FLOAT_EQ(album->Content->cellSize.y, 500);
  // Two cells of 300 and one gap of 50 make 650, which leaves no room for a third column.
  EXPECT_FLOAT_EQ(album->Contents->size().x, 650);
  EXPECT_FLOAT_EQ(album->Content->spacing.x, 50);
  EXPECT_FLOAT_EQ(album->Content->spacing.y, 50);
}

TEST_F(AlbumBuild, TheControllerWaitsForTheFirstPageWhichLoadsAfterATenthOfASecond) {
  Played(1);
  WritePicture(0, Picture(200));
  // Activated by hand so that the state between building and loading can be observed.
  album->gameObject()->SetActive(true);
  h->Step();
  ASSERT_EQ(AlbumState::Current(), album) << "the album tells the controller when it is loaded";
  EXPECT_FALSE(AlbumState::Current()->IsLoadGalleyComplete());
  EXPECT_FALSE(HasPicture(0));
  h->StepSeconds(0.15f);
  EXPECT_TRUE(AlbumState::Current()->IsLoadGalleyComplete());
  EXPECT_TRUE(HasPicture(0));
  EXPECT_TRUE(album->PageGalleys[0]->IsloadedPicture);
}

TEST_F(AlbumBuild, EntriesOutOfStepWithTheCompletedLevelsAreReplaced) {
  Played(3);
  auto& entries = Record().ImageDatas();
  // Five entries against three levels: the counts differ, so ids 0 to 2 must take their place.
  for (int id : {7, 1, 9, 4, 2}) {
    entries.emplace_back();
    entries.back().Id() = id;
  }
  Start();
  ASSERT_EQ(entries.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(entries[size_t(i)].Id(), i);
    EXPECT_FALSE(entries[size_t(i)].SaveSuccess());
  }
}

TEST_F(AlbumBuild, EntriesInStepAreKeptAsTheyAre) {
  Played(2);
  auto& entries = Record().ImageDatas();
  // Two entries for two levels: the count alone decides, so ids that match no slot still stay.
  for (int id : {5, 3}) {
    entries.emplace_back();
    entries.back().Id() = id;
  }
  Start();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Id(), 5);
  EXPECT_EQ(entries[1].Id(), 3);
}

// A picture that is missing, not a PNG, cut short or absurdly large leaves its slot labelled,
// is named in one log line, and stays on disk; the good one beside it shows.
TEST_F(AlbumBuild, BadPictureFilesLeaveTheirSlotsLabelledAndAreKept) {
  std::vector<uint8_t> good = Picture(220);
  std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size()) / 2);
  std::vector<uint8_t> huge = good;  // the header claims 5000 x 16
  // Bytes 16 to 19 of a PNG hold its width, high byte first: 0x1388 is 5000.
  huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = 0x88;
  const std::string text = "this is not a picture";
  Played(4);
  WritePicture(0, good);
  WritePicture(1, std::vector<uint8_t>(text.begin(), text.end()));
  WritePicture(2, truncated);
  WritePicture(3, huge);
  Start();
  EXPECT_TRUE(HasPicture(0));
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(HasPicture(i));
    EXPECT_TRUE(Slot(i)->Noti->activeSelf());
    EXPECT_EQ(Label(i), fmt::format("Complete level {} to show", i + 1));
    EXPECT_TRUE(Slot(i)->IsLoadedArt);
    const std::string path = FileLib::ConvertShortPathToFullPath("sample" + std::to_string(i));
    EXPECT_TRUE(std::filesystem::exists(path));
    int lines = 0;
    // Each log line adds at most one, however often it repeats the path.
    for (const auto& l : engine::Log::Lines()) lines += l.text.find(path) != std::string::npos;
    EXPECT_EQ(lines, 1) << "one line names " << path;
  }
  // Refused files advance the counter too, so a bad picture does not hold up those after it.
  EXPECT_EQ(album->CurrentIDPictureLoaded, 4);
}

// Every prefix and every single-byte change of a good picture is refused or decoded within the
// size limit; none crashes (the sanitizer build runs this too).
TEST_F(AlbumBuild, CutOrDamagedPictureBytesAreRefusedWithoutHarm) {
  const std::vector<uint8_t> good = Picture(120, 5, 7);
  // The closing IEND chunk has no data: 4 bytes each for length, type and checksum make 12. The
  // loop's longest prefix is therefore 13 bytes short, missing at least one byte before that
  // chunk.
  const size_t endChunk = 12;  // a file cut only in its end marker still holds the whole picture
  for (size_t n = 0; n + endChunk < good.size(); ++n)
    EXPECT_FALSE(FileLib::ConvertBytesToSprite(std::vector<uint8_t>(good.begin(), good.begin() + long(n)))) << n;
  for (size_t i = 0; i < good.size(); ++i)
    for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
      std::vector<uint8_t> bad = good;
      // The masks flip the lowest bit, the highest bit and all eight bits of one byte.
      bad[i] ^= flip;
      if (auto sprite = FileLib::ConvertBytesToSprite(bad)) {
        EXPECT_LE(sprite->texture->width(), FileLib::kMaxPictureSide);
        EXPECT_LE(sprite->texture->height(), FileLib::kMaxPictureSide);
      }
    }
  engine::Log::Clear();
}

TEST_F(AlbumBuild, PicturesAreReadAsWholeFilesFromTheStorageFolder) {
  EXPECT_EQ(FileLib::ConvertShortPathToFullPath("sample3"), engine::Storage::Folder() + "/sample3");
  EXPECT_FALSE(FileLib::LoadFileOnDiskAsync("sample3").has_value());
  // Unequal sides, 3 by 5, would reveal a swapped width and height.
  const std::vector<uint8_t> bytes = Picture(10, 3, 5);
  ASSERT_TRUE(FileLib::SaveFileOnDiskAsync("sample3", bytes));
  // An empty result never equals the bytes, so this also proves that the file was found.
  EXPECT_EQ(FileLib::LoadFileOnDiskAsync("sample3"), bytes);
  auto sprite = FileLib::ConvertBytesToSprite(bytes);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture->width(), 3);
  EXPECT_EQ(sprite->texture->height(), 5);
  EXPECT_FLOAT_EQ(sprite->pivot.x, 0);
  EXPECT_FLOAT_EQ(sprite->pivot.y, 0);
  EXPECT_FLOAT_EQ(sprite->rect.width, 3);
  EXPECT_FALSE(FileLib::ConvertBytesToSprite({}));
}

}  // namespace
}  // namespace album_test
