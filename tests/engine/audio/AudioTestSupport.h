#pragma once
// Test clips written as real WAV files into a scratch resource folder.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Paths.h"

namespace engine::testsupport {

// 16-bit mono PCM at 8 kHz.
inline void WriteWav(const std::filesystem::path& file, float seconds) {
  std::filesystem::create_directories(file.parent_path());
  const uint32_t rate = 8000, frames = uint32_t(seconds * rate), data = frames * 2;
  std::ofstream o(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  o.write("RIFF", 4); u32(36 + data); o.write("WAVE", 4);
  o.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  o.write("data", 4); u32(data);
  std::string silence(data, '\0');
  o.write(silence.data(), std::streamsize(silence.size()));
}

// Points the assets root at a fresh scratch folder for the test's life.
class ScratchAssets {
 public:
  ScratchAssets() {
    old_ = Paths::AssetsRoot();
    root_ = std::filesystem::temp_directory_path() / ("tracetint-assets-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "Resources");
    Paths::SetAssetsRoot(root_.string());
  }
  ~ScratchAssets() {
    Paths::SetAssetsRoot(old_);
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path resources() const { return root_ / "Resources"; }

 private:
  std::string old_;
  std::filesystem::path root_;
};

}  // namespace engine::testsupport
