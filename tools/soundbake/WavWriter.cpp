/*
 * Builds a whole WAV file in memory, header first and samples after it, and then writes it out in
 * one go.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace soundbake {
namespace {
// Low byte first, the order WAV files use whatever the machine's own.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}
}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int rate) {
  const uint32_t data = uint32_t(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + data);
  PutTag(b, "RIFF");
  // Counts the bytes after this field: 1000 samples make 2000 data bytes, so 2036 here and 2044 in
  // the file.
  Put32(b, 36 + data);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, uint32_t(rate));
  Put32(b, uint32_t(rate) * 2);
  Put16(b, 2);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, data);
  // Scaling by 32767 on both sides keeps -1 and 1 symmetric and inside 16 bits.
  for (float s : samples) Put16(b, uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  return b;
}

void WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
  auto bytes = EncodeWav(samples, rate);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error(path + ": could not be written");
}

}  // namespace soundbake
