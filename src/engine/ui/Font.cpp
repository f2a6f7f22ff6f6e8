/*
 * Finds font files and opens them through SDL_ttf, keeping one open font per file and pixel size
 * until the program exits. Get starts the library on first use, settles on a file, then answers
 * from the cache or opens the font. The cache owns the returned pointers, so callers must not
 * close them.
 */
#include "engine/ui/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {
bool Ready() {
  // The static keeps the first outcome, so a failed start is logged once and not tried again.
  static bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log::Errorf("Text: SDL_ttf could not start: {}", TTF_GetError());
    return false;
  }();
  return ok;
}

std::string FirstExisting(std::initializer_list<const char*> files) {
  std::error_code ec;
  for (const char* f : files) {
    std::string p = f;
    // Only names starting with Fonts/ are placed under the assets root; the others are used as
    // they stand.
    if (p.rfind("Fonts/", 0) == 0) p = Paths::AssetsRoot() + "/" + p;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}
}  // namespace

const std::string& Font::DefaultFile(bool bold) {
  static const std::string regular = FirstExisting({"Fonts/Default.ttf",
                                                    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf",
                                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  static const std::string boldFile = FirstExisting({"Fonts/Default-Bold.ttf",
                                                     "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
                                                     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
  // Without a bold file the regular one stands in. The result is empty when neither was found,
  // which Get reports as a failure.
  return bold && !boldFile.empty() ? boldFile : regular;
}

TTF_Font* Font::Get(const std::string& name, int pixelSize, bool bold) {
  if (!Ready()) return nullptr;
  // Clamped before the key is built, so sizes 1500 and 1000 share one entry.
  pixelSize = std::clamp(pixelSize, 1, 1000);
  std::string file = name.empty() ? DefaultFile(bold) : name;
  if (!name.empty() && !std::filesystem::exists(file)) file = Paths::AssetsRoot() + "/Fonts/" + name;
  // Closed at exit so nothing SDL_ttf holds outlives the program's own teardown.
  struct OpenFonts {
    std::map<std::tuple<std::string, int>, TTF_Font*> fonts;
    ~OpenFonts() {
      for (auto& [key, f] : fonts) TTF_CloseFont(f);
      if (TTF_WasInit()) TTF_Quit();
    }
  };
  static OpenFonts openFonts;
  auto& open = openFonts.fonts;
  static std::set<std::string> failed;
  // Bold needs no place in the key: it only affects which default file is picked.
  auto key = std::make_tuple(file, pixelSize);
  if (auto it = open.find(key); it != open.end()) return it->second;
  // Failure is remembered per file, not per size, so a bad font is logged once and later requests
  // at other uncached sizes return null at once.
  if (failed.count(file)) return nullptr;
  TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
  if (!f) {
    failed.insert(file);
    Log::Errorf("Text: font '{}' could not be opened: {}", name.empty() ? file : name,
                file.empty() ? "no font installed" : TTF_GetError());
    return nullptr;
  }
  open.emplace(key, f);
  return f;
}

}  // namespace engine
