#pragma once
// 16-bit PCM mono WAV files.
#include <cstdint>
#include <string>
#include <vector>

namespace soundbake {

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate);
// Throws std::runtime_error when the file cannot be written.
void WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace soundbake
