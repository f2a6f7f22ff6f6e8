/*
 * Turns the argument list into the fields of CommandLine and stops at the first mistake, leaving a
 * message in `error`. Parse works from the text alone: it splits `--flag=value`, fetches a value
 * for the flags TakesValue lists, stores it in the matching branch, and at the end checks flags
 * that exclude or need one another. CheckAgainstMachine reads the filled fields next to the
 * environment and the level catalogue, so it belongs after a Parse that returned true. A failed
 * Parse leaves the fields it had already set.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "data/DataLevel.h"

namespace tracetint {
namespace {
// The whole text must be one decimal number: `60` passes, while `60x` fails because `p` stops at
// the x. Empty text, a leading plus or space, and a number too large for long long fail as well. A
// minus sign is accepted, so callers check the range themselves.
bool ParseInt(std::string_view s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Flags that take a value; "--autoplay" takes one only when a number follows it.
bool TakesValue(std::string_view flag) {
  // A flag whose branch in Parse reads `v` must be listed here, or `v` stays empty there;
  // `--autoplay` is the exception and fetches its own.
  for (std::string_view f : {"--frames", "--screenshot", "--screenshot-dir", "--screenshot-every", "--window",
                             "--scene", "--data-dir", "--seed", "--jump-level"})
    if (flag == f) return true;
  return false;
}
}  // namespace

// The defaults and codes in this text are typed by hand: SampleScene comes from CommandLine.h, the
// 60 s from AutoPlayOptions and exit code 3 from GameSession::Finish. Change them together.
std::string CommandLine::Usage() {
  return "usage: tracetint [options]   (a value goes after the flag or after '=': --frames=60)\n"
         "  --help                 show this text\n"
         "  --headless             render off-screen, no window (also when there is no display)\n"
         "  --frames N             quit after N frames\n"
         "  --fixed-step           advance 1/60 s per frame whatever the clock says, and wait\n"
         "                         for level reads, as headless runs always do\n"
         "  --screenshot PATH      write a PNG of the last frame (in a window, with --frames)\n"
         "  --screenshot-dir DIR   with --screenshot-every N: write a PNG every N frames\n"
         "  --screenshot-every N\n"
         "  --window WxH           window size in pixels (kept at the 9:16 aspect)\n"
         "  --scene NAME           scene to start (default SampleScene; RenderTest is built in\n"
         "                         and shown when a scene cannot be read)\n"
         "  --data-dir DIR         folder for the save file and pictures (also TRACETINT_DATA_DIR)\n"
         "  --offline | --online   force the network reachability answer\n"
         "  --print-record         print the stored player record (JSON) and exit\n"
         "  --jump-level N         once the game has started, open level N (1-based) with the\n"
         "                         debug level jump tool, marking the levels before it completed\n"
         "  --autoplay [N]         the automatic player plays N levels (default all), then quits;\n"
         "                         exit code 3 when the game makes no progress for 60 s\n"
         "  --seed S               seed of the automatic player and the game's random numbers\n"
         "  --monkey               random presses, drags and releases anywhere and on every\n"
         "                         button, at random times (seeded by --seed), for soak runs\n"
         "  --draw-every-frame     draw every frame in full, also when nothing on screen changed\n";
}

bool CommandLine::Parse(int argc, char** argv, std::string& error) {
  // Both are remembered until the loop ends, since `network` alone could hold just the later one
  // and the contradiction would go unnoticed.
  bool offline = false, online = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // "--flag=value" is the same as "--flag value".
    std::string_view inlineValue;
    bool hasInline = false;
    if (a.starts_with("--")) {
      // The first equals sign splits, so `--data-dir=a=b` gives the value `a=b`.
      if (size_t eq = a.find('='); eq != std::string_view::npos) {
        inlineValue = a.substr(eq + 1);
        a = a.substr(0, eq);
        hasInline = true;
      }
    }
    const std::string flag(a);
    std::string_view v;
    if (TakesValue(a)) {
      if (hasInline) {
        v = inlineValue;
      } else if (i + 1 < argc) {
        // Taken whatever it looks like, and skipped by the loop: `--frames --headless` fails on
        // the number instead of running headless.
        v = argv[++i];
      } else {
        error = flag + " needs a value";
        return false;
      }
    } else if (hasInline && a != "--autoplay") {
      error = flag + " takes no value, got '" + std::string(inlineValue) + "'";
      return false;
    }
    auto bad = [&](const char* wants) {
      error = flag + " needs " + wants + ", got '" + std::string(v) + "'";
      return false;
    };
    long long n = 0;
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--fixed-step") {
      fixedStep = true;
    } else if (a == "--frames") {
      if (!ParseInt(v, frames) || frames < 1) return bad("a positive whole number");
    } else if (a == "--screenshot") {
      if (v.empty()) return bad("a file path");
      screenshot = v;
    } else if (a == "--screenshot-dir") {
      if (v.empty()) return bad("a folder");
      screenshotDir = v;
    } else if (a == "--screenshot-every") {
      if (!ParseInt(v, n) || n < 1 || n > 1000000) return bad("a positive whole number");
      screenshotEvery = int(n);
    } else if (a == "--window") {
      size_t x = v.find('x');
      long long w = 0, h = 0;
      // `540x960` splits at index 3 into 540 and 960. The test for a missing x must come first,
      // because the later ones use its position; a second x makes ParseInt refuse the height.
      if (x == std::string_view::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 90 ||
          h < 160 || w > 8192 || h > 8192)
        return bad("WxH between 90x160 and 8192x8192");
      windowWidth = int(w);
      windowHeight = int(h);
    } else if (a == "--scene") {
      if (v.empty() || v.find('/') != std::string_view::npos || v.find("..") != std::string_view::npos)
        return bad("a scene name");
      scene = v;
    } else if (a == "--data-dir") {
      // An empty folder (an unset shell variable) must not mean the player's own folder.
      if (v.empty()) return bad("a folder");
      dataDir = v;
    } else if (a == "--offline") {
      offline = true;
    } else if (a == "--online") {
      online = true;
    } else if (a == "--print-record") {
      printRecord = true;
    } else if (a == "--autoplay") {
      autoplay = true;
      // The next argument is consumed just when it is a whole number: `--autoplay 5` takes the 5,
      // `--autoplay --seed 7` leaves `--seed` for the next round.
      if (!hasInline && i + 1 < argc && ParseInt(argv[i + 1], n)) v = argv[++i];
      else if (hasInline) v = inlineValue;
      // Plain `--autoplay` skips this and keeps 0, which means every level, while `--autoplay=`
      // comes in with empty text and is refused. So is a 0 given outright.
      if (hasInline || !v.empty()) {
        if (!ParseInt(v, n) || n < 1 || n > 1000000) return bad("a positive whole number");
        autoplayLevels = int(n);
      }
    } else if (a == "--seed") {
      if (!ParseInt(v, n) || n < 0) return bad("a whole number of 0 or more");
      seed = (unsigned long long)n;
    } else if (a == "--monkey") {
      monkey = true;
    } else if (a == "--draw-every-frame") {
      drawEveryFrame = true;
    } else if (a == "--jump-level") {
      // Only the form is checked here; the range waits for CheckAgainstMachine, which has the
      // catalogue. The text itself is kept because it is typed into the jump tool.
      if (!ParseInt(v, n)) return bad("a whole number");
      jumpLevel = v;
    } else {
      error = "unknown option '" + std::string(argv[i]) + "'";
      return false;
    }
  }
  if (offline && online) { error = "--offline and --online contradict each other; choose one"; return false; }
  if (offline || online) network = online ? 1 : 0;
  if (monkey && autoplay) { error = "--monkey and --autoplay both want the pointer; choose one"; return false; }
  if (!screenshotDir.empty() && screenshotEvery == 0) { error = "--screenshot-dir needs --screenshot-every N"; return false; }
  if (screenshotDir.empty() && screenshotEvery != 0) { error = "--screenshot-every needs --screenshot-dir DIR"; return false; }
  return true;
}

bool CommandLine::CheckAgainstMachine(std::string& error) const {
  // A window runs until it is closed, so there is no last frame to capture.
  if (!screenshot.empty() && frames < 0 && !headless && HasDisplay()) {
    error = "--screenshot in a window needs --frames N (or run with --headless)";
    return false;
  }
  // A set but empty variable is a script's mistake; the player's own record must not pay for it.
  if (dataDir.empty())
    if (const char* env = std::getenv("TRACETINT_DATA_DIR"); env && !*env) {
      error = "TRACETINT_DATA_DIR is set but empty; name a folder, or unset it to use the player's own";
      return false;
    }
  // Printing the record exits before the jump is used, so the level need not exist then.
  if (!jumpLevel.empty() && !printRecord) {
    const DataLevel* catalogue = DataLevel::Ins();
    // Without a catalogue the count is 0, and each jump is refused.
    const long long levels = catalogue ? (long long)catalogue->Level.size() : 0;
    long long n = 0;
    ParseInt(jumpLevel, n);
    if (n < 1 || n > levels) {
      error = "--jump-level needs a level from 1 to " + std::to_string(levels) + ", got '" + jumpLevel + "'";
      return false;
    }
  }
  return true;
}

}  // namespace tracetint
