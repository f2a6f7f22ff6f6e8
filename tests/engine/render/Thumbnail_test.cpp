/*
 * Checks Thumbnail on a 4 x 2 picture whose red channel carries the test values: the scaled size,
 * the averaged reds, and the inputs that must give an empty picture.
 */
#include "engine/render/Thumbnail.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// A picture whose red channel is given row by row (top row first); the rest grey and opaque.
PixelImage Reds(int w, int h, const std::vector<int>& red) {
  PixelImage p{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 100)};
  // Only the listed pixels get their own red and an alpha of 255; with an empty list every byte
  // stays 100.
  for (size_t i = 0; i < red.size(); ++i) {
    p.rgba[i * 4] = uint8_t(red[i]);
    p.rgba[i * 4 + 3] = 255;
  }
  return p;
}

std::vector<int> RedsOf(const PixelImage& p) {
  std::vector<int> out;
  for (size_t i = 0; i < p.rgba.size(); i += 4) out.push_back(p.rgba[i]);
  return out;
}

TEST(Thumbnail, EachPixelIsTheAverageOfWhatItCovers) {
  const PixelImage p = Reds(4, 2, {0, 100, 200, 255,
                                   40, 60, 0, 1});
  struct Case {
    const char* what;
    RectInt area;
    int maxW, maxH;
    int w, h;
    std::vector<int> red;
  };
  for (const Case& c : {
           // Where the height bounds, 4 x 2 has to fit 4 x 1, so both sides are halved to 2 x 1.
           // Where the area is cut, only the pixel at (3, 1) lies inside the picture, and its red
           // is 1.
           Case{"halved both ways", {0, 0, 4, 2}, 2, 1, 2, 1, {50, 114}},       // (0+100+40+60)/4, (200+255+0+1)/4
           Case{"the shape is kept: the height bounds", {0, 0, 4, 2}, 4, 1, 2, 1, {50, 114}},
           Case{"never enlarged", {0, 0, 4, 2}, 40, 20, 4, 2, {0, 100, 200, 255, 40, 60, 0, 1}},
           Case{"an area from the top-left corner", {2, 0, 2, 1}, 1, 1, 1, 1, {228}},  // (200+255)/2 rounded
           Case{"an area past the edge is cut", {3, 1, 5, 5}, 10, 10, 1, 1, {1}},
       }) {
    SCOPED_TRACE(c.what);
    const PixelImage t = Thumbnail(p, c.area, c.maxW, c.maxH);
    // A wrong size ends the test here, before any pixel is read.
    ASSERT_EQ(t.width, c.w);
    ASSERT_EQ(t.height, c.h);
    EXPECT_EQ(RedsOf(t), c.red);
    EXPECT_EQ(t.rgba[3], 255);
  }
}

TEST(Thumbnail, NothingToShowGivesNothing) {
  const PixelImage p = Reds(4, 2, {});
  EXPECT_TRUE(Thumbnail(p, {4, 0, 2, 2}, 10, 10).empty()) << "the area lies outside";
  EXPECT_TRUE(Thumbnail(p, {0, 0, 4, 2}, 0, 10).empty()) << "no room";
  EXPECT_TRUE(Thumbnail(PixelImage{4, 2, {}}, {0, 0, 4, 2}, 2, 1).empty()) << "no pixels behind the size";
}

}  // namespace
}  // namespace engine
