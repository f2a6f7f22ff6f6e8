#include "app/CommandLine.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace tracetint {
namespace {
bool ParseInt(std::string_view s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string CommandLine::Usage() {
  return "usage: tracetint [options]\n"
         "  --help                 show this text\n"
         "  --headless             render off-screen, no window (also when there is no display)\n"
         "  --frames N             quit after N frames\n"
         "  --fixed-step           advance 1/60 s per frame whatever the clock says, and wait\n"
         "                         for level reads, as headless runs always do\n"
         "  --screenshot PATH      write a PNG of the last frame\n"
         "  --screenshot-dir DIR   with --screenshot-every N: write a PNG every N frames\n"
         "  --screenshot-every N\n"
         "  --window WxH           window size in pixels (kept at the 9:16 aspect)\n"
         "  --scene NAME           scene to start (default SampleScene; RenderTest is built in\n"
         "                         and shown when a scene cannot be read)\n"
         "  --data-dir DIR         folder for the save file and pictures\n"
         "  --offline | --online   force the network reachability answer\n"
         "  --print-record         print the stored player record (JSON) and exit\n"
         "  --jump-level N         once the game has started, open level N (1-based) with the\n"
         "                         debug level jump tool, marking the levels before it completed\n"
         "  --autoplay[=N]         the automatic player plays N levels (default all), then quits;\n"
         "                         exit code 3 when the game makes no progress for 60 s\n"
         "  --seed S               seed of the automatic player and the game's random numbers\n"
         "  --monkey               random presses, drags and releases anywhere and on every\n"
         "                         button, at random times (seeded by --seed), for soak runs\n";
}

bool CommandLine::Parse(int argc, char** argv, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--fixed-step") {
      fixedStep = true;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ParseInt(v, frames) || frames < 1) { error = "--frames needs a positive whole number, got '" + std::string(v) + "'"; return false; }
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      screenshot = v;
    } else if (a == "--screenshot-dir") {
      if (!value(v)) return false;
      screenshotDir = v;
    } else if (a == "--screenshot-every") {
      if (!value(v)) return false;
      long long n = 0;
      if (!ParseInt(v, n) || n < 1 || n > 1000000) { error = "--screenshot-every needs a positive whole number, got '" + std::string(v) + "'"; return false; }
      screenshotEvery = int(n);
    } else if (a == "--window") {
      if (!value(v)) return false;
      size_t x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string_view::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 90 ||
          h < 160 || w > 8192 || h > 8192) {
        error = "--window needs WxH between 90x160 and 8192x8192, got '" + std::string(v) + "'";
        return false;
      }
      windowWidth = int(w);
      windowHeight = int(h);
    } else if (a == "--scene") {
      if (!value(v)) return false;
      if (v.empty() || v.find('/') != std::string_view::npos || v.find("..") != std::string_view::npos) {
        error = "--scene needs a scene name, got '" + std::string(v) + "'";
        return false;
      }
      scene = v;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      dataDir = v;
    } else if (a == "--offline") {
      network = 0;
    } else if (a == "--online") {
      network = 1;
    } else if (a == "--print-record") {
      printRecord = true;
    } else if (a == "--autoplay" || a.starts_with("--autoplay=")) {
      autoplay = true;
      if (a != "--autoplay") {
        long long n = 0;
        if (!ParseInt(a.substr(11), n) || n < 1 || n > 1000000) { error = "--autoplay=N needs a positive whole number, got '" + std::string(a.substr(11)) + "'"; return false; }
        autoplayLevels = int(n);
      }
    } else if (a == "--seed") {
      if (!value(v)) return false;
      long long n = 0;
      if (!ParseInt(v, n) || n < 0) { error = "--seed needs a whole number of 0 or more, got '" + std::string(v) + "'"; return false; }
      seed = (unsigned long long)n;
    } else if (a == "--monkey") {
      monkey = true;
    } else if (a == "--jump-level") {
      if (!value(v)) return false;
      long long n = 0;
      // Out-of-range numbers go through: the tool itself answers them with its warning.
      if (!ParseInt(v, n)) { error = "--jump-level needs a whole number, got '" + std::string(v) + "'"; return false; }
      jumpLevel = v;
    } else {
      error = "unknown option '" + std::string(a) + "'";
      return false;
    }
  }
  if (monkey && autoplay) { error = "--monkey and --autoplay both want the pointer; choose one"; return false; }
  if (!screenshotDir.empty() && screenshotEvery == 0) { error = "--screenshot-dir needs --screenshot-every N"; return false; }
  if (screenshotDir.empty() && screenshotEvery != 0) { error = "--screenshot-every needs --screenshot-dir DIR"; return false; }
  return true;
}

}  // namespace tracetint
