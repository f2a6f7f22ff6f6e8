// soundbake: turns a sound recipe into a WAV file; a bad recipe prints why and exits 1.
//   soundbake <recipe.json> <out.wav>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Synth.h"
#include "WavWriter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soundbake <recipe.json> <out.wav>\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw soundbake::RecipeError(std::string(argv[1]) + ": cannot be opened");
    std::stringstream text;
    text << in.rdbuf();
    soundbake::Recipe r = soundbake::ParseRecipe(text.str(), argv[1]);
    soundbake::WriteWav(argv[2], soundbake::Render(r), r.sampleRate);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
