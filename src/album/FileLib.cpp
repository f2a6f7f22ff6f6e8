#include "album/FileLib.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"
#include "engine/render/Png.h"

namespace {

// Width and height from the PNG header, so an absurd size is refused before anything is decoded.
bool ReadPngSize(const std::vector<uint8_t>& b, uint32_t& w, uint32_t& h) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 24) return false;
  for (size_t i = 0; i < 8; ++i)
    if (b[i] != kSignature[i]) return false;
  if (std::string_view(reinterpret_cast<const char*>(b.data()) + 12, 4) != "IHDR") return false;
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

std::shared_ptr<engine::Sprite> FileLib::ConvertBytesToSprite(const std::vector<uint8_t>& bytes,
                                                              const std::string& what) {
  uint32_t w = 0, h = 0;
  if (!ReadPngSize(bytes, w, h)) {
    engine::Log::Warningf("Album picture '{}' is not a PNG ({} bytes); its slot stays empty", what, bytes.size());
    return nullptr;
  }
  if (w == 0 || h == 0 || w > uint32_t(kMaxPictureSide) || h > uint32_t(kMaxPictureSide)) {
    engine::Log::Warningf("Album picture '{}' is {} x {}, outside 1 to {} a side; its slot stays empty", what, w, h,
                          kMaxPictureSide);
    return nullptr;
  }
  std::shared_ptr<engine::Texture> texture = engine::Png::DecodeTexture(bytes, "Album picture '" + what + "'");
  if (!texture) return nullptr;  // the decoder has said why
  return engine::Sprite::Create(std::move(texture), engine::Vec2{0, 0});
}
