#pragma once
// Album picture files in the application's private storage folder: whole-file reads and atomic
// writes by short name, and the decoding of a stored picture into a sprite.
//
// The reads and writes finish before they return: the album waits for each at once, so a read
// blocks the frame for the time it takes, and nothing can interleave with a write.
//
// Picture bytes are outside input. Anything that is not a PNG, is cut short, or is larger than
// kMaxPictureSide either way gives no sprite and one log line naming the file; the file is kept.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Png.h"
#include "engine/render/Sprite.h"

class FileLib {
 public:
  static constexpr int kMaxPictureSide = 4096;

  // The storage folder, "/", the short path.
  static std::string ConvertShortPathToFullPath(const std::string& shortPath);
  // All bytes of the file; none when it does not exist (or cannot be read, which is logged).
  static std::optional<std::vector<uint8_t>> LoadFileOnDiskAsync(const std::string& shortPath);
  // Replaces the file with the bytes; false (logged) when it could not be written, the old file
  // then staying as it was.
  static bool SaveFileOnDiskAsync(const std::string& shortPath, const std::vector<uint8_t>& bytes);
  // A sprite over the whole decoded picture, pivot at the bottom-left corner; null on bad bytes.
  // what names the source in the log line.
  static std::shared_ptr<engine::Sprite> ConvertBytesToSprite(const std::vector<uint8_t>& bytes,
                                                              const std::string& what = "picture");

  // What an album card shows of a picture: the part crop names (0..1 of the picture, origin at
  // the bottom left) when the picture is a capture of the 9:16 screen, else the whole picture,
  // scaled down to fit maxWidth x maxHeight pixels; pivot at the bottom-left corner. A crop that
  // leaves nothing shows the whole picture. Null when the picture is empty.
  static std::shared_ptr<engine::Sprite> Card(const engine::PixelImage& picture, engine::Rect crop, int maxWidth,
                                              int maxHeight);
  // The card of a stored picture file; null, logged as ConvertBytesToSprite does, when the file
  // is missing or refused. Touches no world, so it may run on the loader's worker.
  static std::shared_ptr<engine::Sprite> LoadCard(const std::string& shortPath, engine::Rect crop, int maxWidth,
                                                  int maxHeight);
};
