// Where the gallery puts its buttons: rows of three that follow the number of pictures, each
// button scaled to fit its cell, a last row that is not full centred.
#include <gtest/gtest.h>

#include "bonus/GalleryLevelBonusManager.h"

namespace {

using Gallery = GalleryLevelBonusManager;

struct LayoutCase {
  int count, rows;
};

class GalleryLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GalleryLayout, RowsFollowTheCountAndEveryButtonFitsItsCell) {
  const LayoutCase c = GetParam();
  const engine::Vec2 area{960, 1320}, button{330, 400};
  EXPECT_EQ(Gallery::Rows(c.count, 3), c.rows);
  const float cellW = area.x / 3, cellH = area.y / float(c.rows);
  for (int i = 0; i < c.count; ++i) {
    SCOPED_TRACE("button " + std::to_string(i));
    const Gallery::Cell cell = Gallery::CellOf(i, c.count, 3, area, button, 1.15f);
    EXPECT_LE(cell.scale, 1.15f);
    EXPECT_LT(button.x * cell.scale, cellW);
    EXPECT_LT(button.y * cell.scale, cellH);
    EXPECT_LE(std::abs(cell.centre.x) + button.x * cell.scale / 2, area.x / 2);
    EXPECT_LE(std::abs(cell.centre.y) + button.y * cell.scale / 2, area.y / 2);
    EXPECT_FLOAT_EQ(cell.centre.y, area.y / 2 - (float(i / 3) + 0.5f) * cellH) << "row " << i / 3 << " from the top";
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, GalleryLayout,
                         ::testing::Values(LayoutCase{1, 1}, LayoutCase{3, 1}, LayoutCase{4, 2}, LayoutCase{12, 4},
                                           LayoutCase{13, 5}),
                         [](const auto& info) { return "Pictures" + std::to_string(info.param.count); });

TEST(GalleryLayout, ALastRowThatIsNotFullIsCentred) {
  const engine::Vec2 area{900, 900}, button{330, 400};
  // Four pictures: three on the top row, the fourth alone in the middle of the second.
  EXPECT_FLOAT_EQ(Gallery::CellOf(0, 4, 3, area, button, 1).centre.x, -300);
  EXPECT_FLOAT_EQ(Gallery::CellOf(2, 4, 3, area, button, 1).centre.x, 300);
  EXPECT_FLOAT_EQ(Gallery::CellOf(3, 4, 3, area, button, 1).centre.x, 0);
  // Five: the second row's two sit either side of the middle.
  EXPECT_FLOAT_EQ(Gallery::CellOf(3, 5, 3, area, button, 1).centre.x, -150);
  EXPECT_FLOAT_EQ(Gallery::CellOf(4, 5, 3, area, button, 1).centre.x, 150);
  EXPECT_EQ(Gallery::Rows(0, 3), 0);
}

}  // namespace
