// levelbake: bakes level and bonus SVGs into templates and sprites, writes the catalogue, and
// renders the contact sheet. A refused source prints every breach and exits 1, so the build fails.
//
//   levelbake level <file.svg> <resources dir> [--scene <game scene>]
//   levelbake bonus <file.svg> <resources dir> [--scene <game scene>]
//   levelbake check <game scene> [--levels f...] [--bonus f...]   (prints what the proofs measured)
//   levelbake catalogue <resources dir> [--levels f...] [--bonus f...] [--music clip...]
//   levelbake contact-sheet <out.png> [--levels f...] [--bonus f...]
//   levelbake sprite <file.svg> <out.png>          (UI art: the whole drawing, one pixel per unit)
//   levelbake words <words.json> <out dir>          (praise words: {"name": {"text", "fill", "outline"}})
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "LevelBaker.h"
#include "Playability.h"
#include "Rasterizer.h"

using namespace levelbake;

namespace {

struct Lists {
  std::vector<std::string> levels, bonus, music;
};

// The pointer marks the list named by the latest switch, and plain arguments go there until
// another switch moves it. A repeated switch adds to its list: "--levels a b --bonus c --levels d"
// gives levels a, b, d and bonus c. An argument ahead of the first switch has no list to go to and
// is refused.
Lists ReadLists(int argc, char** argv, int from) {
  Lists l;
  std::vector<std::string>* into = nullptr;
  for (int i = from; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--levels") into = &l.levels;
    else if (a == "--bonus") into = &l.bonus;
    else if (a == "--music") into = &l.music;
    else if (into) into->push_back(a);
    else throw BakeError("unexpected argument '" + a + "'");
  }
  return l;
}

// A failed open leaves the stream in its failed state and the output after it does nothing, so the
// one check at the end covers opening as well as writing.
void WriteJson(const std::string& path, const ojson& doc) {
  std::ofstream out(path, std::ios::trunc);
  out << doc.dump(1) << "\n";
  if (!out) throw BakeError(path + ": could not be written");
}

// The pen radius and press clearance are doubled to print as widths, and the unreachable share
// becomes a percentage, so 0.25 shows as 25.0. The area takes the zoom twice because it grows with
// its square: 100 at zoom 2 prints as 400.
void PrintFigures(const LevelSource& src, const PlayFigures& f) {
  for (auto& r : f.regions)
    std::printf("%-40s %-14s zoom %.2f  body %5.1f  reach %6.1f  unreachable %5.1f %%  narrowest gap %6.1f  room %5.1f  area %8.0f\n",
                src.file.c_str(), r.name.c_str(), r.scale, 2 * r.pen.radius, r.pen.reach, 100 * r.reach.unreachableShare,
                r.reach.narrowestGap, 2 * r.reach.pressClearance, r.reach.area * r.scale * r.scale);
}

int Usage() {
  std::fprintf(stderr,
               "usage: levelbake level|bonus <file.svg> <resources dir> [--scene <game scene>]\n"
               "       levelbake check <game scene> [--levels f...] [--bonus f...]\n"
               "       levelbake catalogue <resources dir> [--levels f...] [--bonus f...] [--music clip...]\n"
               "       levelbake contact-sheet <out.png> [--levels f...] [--bonus f...]\n"
               "       levelbake sprite <file.svg> <out.png>\n"
               "       levelbake words <words.json> <out dir>\n");
  return 2;
}

}  // namespace

// A branch that recognises its command returns by itself; an unknown word, or a count a branch
// does not accept, falls through to the usage text. The count test up front lets the branches
// without one of their own read argv[2].
int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::string cmd = argv[1];
  try {
    if ((cmd == "level" || cmd == "bonus") && (argc == 4 || (argc == 6 && std::string(argv[4]) == "--scene"))) {
      PictureKind kind = cmd == "level" ? PictureKind::Level : PictureKind::Bonus;
      LevelSource src = ReadLevelSource(ParseSvgFile(argv[2]), kind);
      // The proof comes before the bake, so when it throws, BakeLevel has not run and has written
      // nothing.
      if (argc == 6) ProvePlayable(src, ReadPlayScene(argv[5]));
      BakeOptions opt;
      opt.resourcesDir = argv[3];
      BakeLevel(src, opt);
      return 0;
    }
    if (cmd == "sprite" && argc == 4) {
      SvgDocument doc = ParseSvgFile(argv[2]);
      std::filesystem::create_directories(std::filesystem::path(argv[3]).parent_path());
      WriteSprite(doc, argv[3]);
      return 0;
    }
    if (cmd == "words" && argc == 4) {
      std::ifstream in(argv[2]);
      if (!in) throw BakeError(std::string(argv[2]) + ": cannot be opened");
      ojson words;
      try {
        words = ojson::parse(in);
      } catch (const std::exception& e) {
        throw BakeError(std::string(argv[2]) + ": not JSON: " + e.what());
      }
      if (!words.is_object()) throw BakeError(std::string(argv[2]) + ": must be an object of words");
      std::filesystem::create_directories(argv[3]);
      for (auto& [name, w] : words.items()) {
        // May only be called once the entry is known to be an object, because value() throws on
        // other kinds of JSON; the check below runs first.
        auto colour = [&](const char* key) {
          std::string text = w.value(key, std::string());
          auto c = ParseColor(text);
          if (!c) throw BakeError(std::string(argv[2]) + ": " + name + "." + key + ": \"" + text + "\" is not a colour");
          return *c;
        };
        // The order of the tests matters: contains() keeps the [] lookup from being made on a
        // missing key, which would insert a null entry.
        if (!w.is_object() || !w.contains("text") || !w["text"].is_string())
          throw BakeError(std::string(argv[2]) + ": " + name + ": needs a \"text\"");
        // Entries are checked and drawn one at a time, so a bad one ends the run after the earlier
        // images have been handled.
        WriteWordArt(w["text"].get<std::string>(), colour("fill"), colour("outline"), 140,
                     std::string(argv[3]) + "/" + name + ".png");
      }
      ReleaseFontCaches();
      return 0;
    }
    if (cmd == "catalogue") {
      Lists l = ReadLists(argc, argv, 3);
      std::filesystem::create_directories(argv[2]);
      std::string dir = argv[2];
      WriteJson(dir + "/Data Level.asset.json", CatalogueDocument(l.levels, l.bonus, l.music));
      // Only main levels count here: three levels and two bonus pictures pass 3.
      WriteJson(dir + "/ModifyLevel.asset.json", ModifyLevelDocument(l.levels.size()));
      return 0;
    }
    if (cmd == "check") {
      Lists l = ReadLists(argc, argv, 3);
      PlayScene scene = ReadPlayScene(argv[2]);
      std::printf("fill pen body %.1f across (%s); brush reach %.1f (%s)\n", 2 * scene.penRadius, scene.penSource.c_str(),
                  scene.brushRadiusPixels * scene.brushScale, scene.brushSource.c_str());
      int refused = 0;
      // A BakeError is caught per file, so one refused picture does not hide the results of the
      // rest. A file counts once whether it was refused by an exception or by breaches in its
      // figures; other exceptions end the whole run.
      auto one = [&](const std::string& file, PictureKind kind) {
        try {
          LevelSource src = ReadLevelSource(ParseSvgFile(file), kind);
          PlayFigures f = MeasurePlayable(src, scene);
          PrintFigures(src, f);
          if (!f.breaches.empty()) {
            std::printf("%s\n", f.breaches.c_str());
            ++refused;
          }
        } catch (const BakeError& e) {
          std::printf("%s\n", e.what());
          ++refused;
        }
      };
      for (auto& f : l.levels) one(f, PictureKind::Level);
      for (auto& f : l.bonus) one(f, PictureKind::Bonus);
      ReleaseFontCaches();
      return refused ? 1 : 0;
    }
    if (cmd == "contact-sheet") {
      Lists l = ReadLists(argc, argv, 3);
      // Unlike in check, a single refused source throws out of this branch before the sheet is
      // drawn.
      std::vector<LevelSource> all;
      for (auto& f : l.levels) all.push_back(ReadLevelSource(ParseSvgFile(f), PictureKind::Level));
      for (auto& f : l.bonus) all.push_back(ReadLevelSource(ParseSvgFile(f), PictureKind::Bonus));
      WriteContactSheet(all, argv[2]);
      ReleaseFontCaches();
      std::printf("contact sheet: %s\n", argv[2]);
      return 0;
    }
  } catch (const BakeError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "levelbake: %s\n", e.what());
    return 1;
  }
  return Usage();
}
