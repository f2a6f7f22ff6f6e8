/*
 * Reads and writes album picture files through the storage folder and turns their bytes into
 * sprites. Both decoding paths check the PNG header first, so a wrong type or an oversized picture
 * is refused before pixel memory is spent on it. A failure comes back as an empty optional, false
 * or null. LoadCard chains the whole path: read, check, decode, crop and scale down.
 */
#include "album/FileLib.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"
#include "engine/render/Png.h"
#include "engine/render/Thumbnail.h"

namespace {

// Width and height from the PNG header, so an absurd size is refused before anything is decoded.
bool ReadPngSize(const std::vector<uint8_t>& b, uint32_t& w, uint32_t& h) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // 4 each for width and height. The fixed offsets below rely on this check.
  if (b.size() < 24) return false;
  for (size_t i = 0; i < 8; ++i)
    if (b[i] != kSignature[i]) return false;
  if (std::string_view(reinterpret_cast<const char*>(b.data()) + 12, 4) != "IHDR") return false;
  // PNG stores numbers with the high byte first: 00 00 04 38 reads as 4 * 256 + 56 = 1080.
  auto be32 = [&](size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
  };
  w = be32(16);
  h = be32(20);
  return true;
}

}  // namespace

std::string FileLib::ConvertShortPathToFullPath(const std::string& shortPath) {
  return engine::Storage::Folder() + "/" + shortPath;
}

std::optional<std::vector<uint8_t>> FileLib::LoadFileOnDiskAsync(const std::string& shortPath) {
  std::optional<std::string> bytes = engine::Storage::Read(shortPath);
  if (!bytes) return std::nullopt;
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

bool FileLib::SaveFileOnDiskAsync(const std::string& shortPath, const std::vector<uint8_t>& bytes) {
  return engine::Storage::Write(shortPath,
                                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

namespace {

// Header checks shared by every reader of a stored picture; false (logged) when it is refused.
bool Acceptable(const std::vector<uint8_t>& bytes, const std::string& what) {
  uint32_t w = 0, h = 0;
  if (!ReadPngSize(bytes, w, h)) {
    engine::Log::Warningf("Album picture '{}' is not a PNG ({} bytes); its slot stays empty", what, bytes.size());
    return false;
  }
  // The sides stay unsigned here, so a header value with its top bit set counts as huge and is
  // refused instead of turning negative.
  if (w == 0 || h == 0 || w > uint32_t(FileLib::kMaxPictureSide) || h > uint32_t(FileLib::kMaxPictureSide)) {
    engine::Log::Warningf("Album picture '{}' is {} x {}, outside 1 to {} a side; its slot stays empty", what, w, h,
                          FileLib::kMaxPictureSide);
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<engine::Sprite> FileLib::ConvertBytesToSprite(const std::vector<uint8_t>& bytes,
                                                              const std::string& what) {
  if (!Acceptable(bytes, what)) return nullptr;
  std::shared_ptr<engine::Texture> texture = engine::Png::DecodeTexture(bytes, "Album picture '" + what + "'");
  if (!texture) return nullptr;  // the decoder has said why
  return engine::Sprite::Create(std::move(texture), engine::Vec2{0, 0});
}

std::shared_ptr<engine::Sprite> FileLib::Card(const engine::PixelImage& picture, engine::Rect crop, int maxWidth,
                                              int maxHeight) {
  const float w = float(picture.width), h = float(picture.height);
  engine::RectInt area{0, 0, picture.width, picture.height};
  // The crop applies only to pictures within 0.01 of 9:16 (0.5625). 1080 x 1920 matches; 1080 x
  // 2400 gives 0.45 and is shown whole. Testing h first avoids a division by zero.
  if (h > 0 && std::abs(w / h - 9.0f / 16.0f) <= 0.01f) {
    // Both edges are clamped, not the size, so a crop hanging over the border loses only the part
    // outside. With h = 1920, crop.y 0.1 and crop.height 0.5 give y0 = 192 and y1 = 1152, so the
    // area starts at row 1920 - 1152 = 768 and is 960 rows high.
    const float x0 = std::clamp(crop.x, 0.0f, 1.0f) * w, y0 = std::clamp(crop.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(crop.x + crop.width, 0.0f, 1.0f) * w, y1 = std::clamp(crop.y + crop.height, 0.0f, 1.0f) * h;
    // Rows are stored from the top; the crop counts from the bottom.
    if (x1 - x0 >= 1 && y1 - y0 >= 1)
      area = {int(std::lround(x0)), int(std::lround(h - y1)), int(std::lround(x1 - x0)), int(std::lround(y1 - y0))};
  }
  engine::PixelImage card = engine::Thumbnail(picture, area, maxWidth, maxHeight);
  if (card.empty()) return nullptr;
  const int cw = card.width, ch = card.height;
  return engine::Sprite::Create(std::make_shared<engine::Texture>(cw, ch, std::move(card.rgba)), engine::Vec2{0, 0});
}

std::shared_ptr<engine::Sprite> FileLib::LoadCard(const std::string& shortPath, engine::Rect crop, int maxWidth,
                                                  int maxHeight) {
  std::optional<std::vector<uint8_t>> bytes = LoadFileOnDiskAsync(shortPath);
  if (!bytes) return nullptr;
  // The full path serves only to name the file in log lines; reading goes by the short path.
  const std::string what = ConvertShortPathToFullPath(shortPath);
  if (!Acceptable(*bytes, what)) return nullptr;
  engine::PixelImage picture = engine::Png::Decode(bytes->data(), bytes->size(), "Album picture '" + what + "'");
  if (picture.empty()) return nullptr;  // the decoder has said why
  return Card(picture, crop, maxWidth, maxHeight);
}
