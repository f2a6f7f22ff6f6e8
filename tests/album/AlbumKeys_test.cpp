// The development keys: P fills the fixed picture holders, C captures the level on show, L builds
// the album again; they answer only while the level-jump tool's field shows.
#include <gtest/gtest.h>

#include "AlbumFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Keyboard.h"

namespace album_test {
namespace {

class AlbumKeys : public AlbumFixture {
 protected:
  // The field and the three holders are wired here, before Start first activates the album. The
  // field starts hidden, so a test that wants the keys answered must call ShowDebugField before
  // Press.
  void SetUp() override {
    AlbumFixture::SetUp();
    Object* field = h->world().CreateObject("InputLevel", canvas->transform(), true);
    game->inputField = field->AddComponent<engine::InputField>();
    field->SetActive(false);
    for (int i = 0; i < 3; ++i)
      album->pictureInGalley.emplace_back(Rect("Holder" + std::to_string(i), canvas->gameObject(), {0, 0}, {10, 10})
                                              ->GetComponent<engine::Image>());
  }
  // The typed key is handled during the second of stepping that follows, so results can be checked
  // as soon as this returns.
  void Press(const char* key) {
    h->world().GetSystem<engine::Keyboard>().Type(key);
    h->StepSeconds(1.0f);
  }
  void ShowDebugField() { game->inputField->gameObject()->SetActive(true); }
};

TEST_F(AlbumKeys, AreIgnoredWhileTheDebugFieldIsHidden) {
  Played(2);
  WritePicture(0, Picture(10));
  Start();
  Press("p");
  Press("l");
  EXPECT_FALSE(album->pictureInGalley[0]->sprite);
  EXPECT_EQ(album->PageGalleys.size(), 1u);
}

TEST_F(AlbumKeys, PFillsTheFixedHoldersUpToTheFirstMissingFile) {
  // With no level completed the album has no slots to load, so the stored files matter only to the
  // holders.
  Played(0);
  WritePicture(0, Picture(10));
  WritePicture(1, Picture(20));
  // sample2 is left out on purpose: loading stops at index 2 and does not skip ahead to sample3.
  WritePicture(3, Picture(30));
  Start();
  ShowDebugField();
  Press("P");
  EXPECT_TRUE(album->pictureInGalley[0]->sprite);
  EXPECT_TRUE(album->pictureInGalley[1]->sprite);
  EXPECT_FALSE(album->pictureInGalley[2]->sprite);
  EXPECT_EQ(album->indexImageLoaded, 2);
}

TEST_F(AlbumKeys, LBuildsTheAlbumAgainInPlaceOfTheOldOne) {
  Played(5);
  WritePicture(0, Picture(10));
  Start();
  ShowDebugField();
  // The record grows after the first build, which made two pages (4 + 1); the rebuild must read it
  // afresh to reach 4 + 4 + 1.
  Played(9);
  Press("l");
  EXPECT_EQ(SlotsPerPage(), (std::vector<int>{4, 4, 1}));
  EXPECT_EQ(album->PictureInGalleys.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Slot(i)->ID, i);
  EXPECT_TRUE(HasPicture(0));
  // The template sits under the same parent and counts as one; the two old pages, if left behind,
  // would make it 6.
  int pagesUnderAlbum = 0;
  for (engine::Transform* t : album->Album->children()) pagesUnderAlbum += t->gameObject()->GetComponent<PageGalley>() != nullptr;
  EXPECT_EQ(pagesUnderAlbum, 4) << "the template and the three new pages";
}

}  // namespace
}  // namespace album_test
