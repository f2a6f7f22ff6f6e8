// Figures of the whole game on the real scene and baked content, headless on one core. Each part
// runs in a process of its own (this program starts itself again), so start-up and peak memory
// are the process's own:
//   ready        process start to the first interactive frame (game started, level 0 on screen),
//                drawing in software at 1080 x 1920 as the headless executable does, and without
//   switches     100 level switches through GameManager.ChangeLevels: time to the new level on
//                screen, and resident memory after the 10th and the 100th switch
//   frames       CPU time per frame while tracing and while filling, the automatic player at the
//                pointer, without drawing and with software drawing at 1080 x 1920
//   playthrough  peak resident memory over a play-through of every level (automatic player)
//   drawn [N]    a seeded play-through of every level (or N) drawn in software: main-thread CPU of every
//                frame (p50, p99, max), the worst frame of each level switch, memory after each level
//                (resident, heap in use, decoded pictures), against the 3rd and the 12th level, then
//                with every album page turned to and back
//   still        CPU of a frame on a resting screen (the palette waiting, the complete panel, the
//                album open) with still frames kept against every frame drawn, and of a minute
//                untouched at level 0
// Goals: ready under 0.5 s, a switch under 50 ms, a frame's update under 1 ms and with drawing
// under 8 ms, peak memory under 200 MB. Printed only; nothing here fails.
//
// Not a Google Benchmark program: each figure is a state of a whole run, not a repeatable call.
#include <malloc.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "album/SaveImageLevelManager.h"
#include "app/AutoPlayer.h"
#include "data/DataLevel.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Storage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareBlit.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "play/LevelManager.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

extern char** environ;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Seconds since this process started (the kernel's start time, in clock ticks since boot).
double SinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = s.rfind(')');
  if (close == std::string::npos) return -1;
  std::vector<std::string> fields;
  size_t at = close + 2;
  while (at < s.size()) {
    size_t end = s.find(' ', at);
    fields.push_back(s.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  if (fields.size() < 20) return -1;
  const double started = std::stod(fields[19]) / double(sysconf(_SC_CLK_TCK));  // field 22 of the line
  timespec up{};
  clock_gettime(CLOCK_BOOTTIME, &up);
  return double(up.tv_sec) + double(up.tv_nsec) * 1e-9 - started;
}

// User and system time of every thread so far, start-up before main included.
double ProcessCpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes the allocator has handed out and not had back: what the game holds, without the pages
// the allocator keeps for reuse.
double HeapInUseMb() {
  struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double PeakResidentMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

void PinToOneCore() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(c, &one);
      sched_setaffinity(0, sizeof one, &one);
      return;
    }
}

// The game as the headless executable runs it, on a fresh save folder.
struct Game {
  explicit Game(bool draw) {
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("tracetint-bench-{}", ::getpid());
    std::filesystem::remove_all(dir);
    engine::Storage::SetFolder(dir.string());
    engine::AudioDevice::UseNull();
    engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);
    world = std::make_unique<engine::World>();
    if (draw) world->GetSystem<engine::RenderSystem>();
    world->GetSystem<engine::EventSystem>();
    world->GetSystem<engine::InputSystem>();
    loaded = world->LoadScene("SampleScene");
    folder = dir;
  }
  ~Game() {
    world.reset();
    std::filesystem::remove_all(folder);
  }
  GameManager* gm() const { return GameManager::Ins.get(); }
  LevelManager* level() const { return gm() ? gm()->IDCurrentLevel() : nullptr; }
  bool LevelOnScreen(int id) const { return gm() && gm()->IsGameStart && level() && level()->IDLevel == id; }
  // Steps until pred holds; false after maxFrames.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      // Frames come no faster than the worker reads templates, as they would not in real time.
      if (engine::AssetLoader* loader = world->FindSystem<engine::AssetLoader>())
        while (loader->reading() > 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
      world->Step(kFrame);
      ++frames;
    }
    return pred();
  }

  std::unique_ptr<engine::World> world;
  std::filesystem::path folder;
  bool loaded = false;
  long long frames = 0;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int Ready(bool draw) {
  const double sinceStartAtMain = SinceProcessStart();
  const double t0 = Now();
  Game g(draw);
  if (!g.loaded) return std::printf("ready: the game scene could not be loaded\n"), 1;
  const bool ok = g.StepUntil([&] { return g.LevelOnScreen(0); }, 60 * 60);
  const double inProcess = Now() - t0;
  std::printf("ready%s: %s %.0f ms from process start (%.0f ms in main, %.0f ms of CPU in all threads; %lld "
              "frames, %.2f s of game time)\n",
              draw ? "" : " without drawing", ok ? "level 0 interactive" : "NOT READY",
              (sinceStartAtMain + inProcess) * 1000, inProcess * 1000, ProcessCpu() * 1000, g.frames,
              double(g.frames) * kFrame);
  return 0;
}

int Switches() {
  Game g(false);
  if (!g.loaded || !g.StepUntil([&] { return g.LevelOnScreen(0); }, 60 * 60))
    return std::printf("switches: the game did not start\n"), 1;
  DataLevel* catalogue = DataLevel::Ins();
  const int levels = catalogue ? int(catalogue->Level.size()) : 0;
  if (levels < 2) return std::printf("switches: the catalogue has %d levels\n", levels), 1;
  std::vector<double> ms;
  std::vector<int> frames;
  double after1 = 0, after10 = 0, after50 = 0, after100 = 0, heap1 = 0, heap10 = 0, heap100 = 0;
  for (int i = 1; i <= 100; ++i) {
    const int target = i % levels;
    const double t0 = Now();
    const long long f0 = g.frames;
    g.gm()->Level() = target;
    g.gm()->ChangeLevels();
    if (!g.StepUntil([&] { return g.LevelOnScreen(target); }, 600)) {
      std::printf("switches: level %d did not appear after switch %d\n", target, i);
      return 1;
    }
    g.StepUntil([] { return false; }, 1);  // its first frame: Starts run, the old level goes
    ms.push_back((Now() - t0) * 1000);
    frames.push_back(int(g.frames - f0));
    g.StepUntil([] { return false; }, 30);  // half a second of the level before the next switch
    if (i == 1) after1 = ResidentMb(), heap1 = HeapInUseMb();
    if (i == 10) after10 = ResidentMb(), heap10 = HeapInUseMb();
    if (i == 50) after50 = ResidentMb();
    if (i == 100) after100 = ResidentMb(), heap100 = HeapInUseMb();
  }
  std::printf("switches: 100 through ChangeLevels, median %.1f ms, slowest %.1f ms to the new level's first "
              "frame (median %.0f frames)\n",
              Median(ms), *std::max_element(ms.begin(), ms.end()),
              Median(std::vector<double>(frames.begin(), frames.end())));
  std::printf("switches: resident memory %.1f MB after the 10th, %.1f MB after the 50th, %.1f MB after the 100th "
              "(%+.1f %% from the 10th)\n",
              after10, after50, after100, (after100 / after10 - 1) * 100);
  std::printf("switches: resident %.1f MB after the 1st; heap in use %.1f MB after the 1st, %.1f MB after the "
              "10th, %.1f MB after the 100th\n",
              after1, heap1, heap10, heap100);
  std::printf("switches: peak resident memory %.1f MB over every level shown\n", PeakResidentMb());
  return 0;
}

// CPU time of each frame, by what the child is doing at its start.
struct FrameCost {
  std::vector<double> tracing, filling;
};

FrameCost PlayAndMeasure(bool draw, int levels, float maxSeconds, std::string& summary) {
  FrameCost cost;
  Game g(draw);
  if (!g.loaded) return cost;
  tracetint::AutoPlayer player(*g.world, tracetint::AutoPlayOptions{levels, 1});
  const int maxFrames = int(maxSeconds / kFrame);
  for (int i = 0; i < maxFrames && player.playing(); ++i) {
    GameManager* gm = g.gm();
    const bool held = engine::Input::GetMouseButton(0);
    const bool tracing = gm && gm->IsGameStart && gm->_isDrawOutline && held;
    const bool filling = gm && gm->IsGameStart && gm->CanFillColor && held;
    const double c0 = ThreadCpu();
    g.world->Step(kFrame);
    const double c = ThreadCpu() - c0;
    if (tracing) cost.tracing.push_back(c);
    else if (filling) cost.filling.push_back(c);
  }
  summary = player.Summary();
  return cost;
}

void PrintCost(const char* what, const std::vector<double>& v) {
  if (v.empty()) return (void)std::printf("frames: %s: no such frames were played\n", what);
  double sum = 0;
  for (double c : v) sum += c;
  std::printf("frames: %s: %.3f ms median, %.3f ms mean CPU over %zu frames\n", what, Median(v) * 1000,
              sum / double(v.size()) * 1000, v.size());
}

int Frames() {
  for (bool draw : {false, true}) {
    std::string summary;
    FrameCost c = PlayAndMeasure(draw, 2, 600, summary);
    const char* how = draw ? "with software drawing at 1080 x 1920" : "without drawing";
    std::printf("frames: %s (%s)\n", how, summary.c_str());
    PrintCost(draw ? "tracing, drawn" : "tracing", c.tracing);
    PrintCost(draw ? "filling, drawn" : "filling", c.filling);
  }
  return 0;
}

int Playthrough() {
  std::string summary;
  const double t0 = Now();
  PlayAndMeasure(false, 0, 60 * 60, summary);
  std::printf("playthrough: peak resident memory %.1f MB over %.0f s (%s)\n", PeakResidentMb(), Now() - t0,
              summary.c_str());
  return 0;
}

// ---- drawn: frame times and memory of a drawn play-through ----

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Frames from the one in which the level on show changes that count as its switch: the new
// level's set-up and first drawings land in them.
constexpr int kSwitchFrames = 90;

int Drawn(int levels) {
  Game g(true);
  if (!g.loaded) return std::printf("drawn: the game scene could not be loaded\n"), 1;
  tracetint::AutoPlayer player(*g.world, tracetint::AutoPlayOptions{levels, 1});
  std::vector<double> all, switchWorst;
  std::vector<std::pair<double, std::string>> slowest;  // the ten slowest frames and what was going on
  double worstSwitchFrame = 0;
  long long switchStart = -1;
  const LevelManager* shown = nullptr;
  double rss3 = 0, peak3 = 0, rss12 = 0, peak12 = 0;
  int finished = 0;
  // What was held in the frame that raised the peak, to tell which kind of memory makes it.
  double highest = 0;
  std::string highestAt;
  auto step = [&] {
    if (engine::AssetLoader* loader = g.world->FindSystem<engine::AssetLoader>()) loader->WaitForReads();
    const double c0 = ThreadCpu();
    g.world->Step(kFrame);
    const double c = (ThreadCpu() - c0) * 1000;
    all.push_back(c);
    ++g.frames;
    return c;
  };
  const long long maxFrames = 60LL * 60 * 60;
  while (player.playing() && g.frames < maxFrames) {
    const std::string doing = player.doing();
    const double c = step();
    if (slowest.size() < 10 || c > slowest.back().first) {
      slowest.emplace_back(c, fmt::format("frame {}: {}", g.frames - 1, doing));
      std::sort(slowest.begin(), slowest.end(), [](auto& a, auto& b) { return a.first > b.first; });
      if (slowest.size() > 10) slowest.pop_back();
    }
    const LevelManager* now = g.level();
    if (now != shown && shown != nullptr) {
      if (switchStart >= 0) switchWorst.push_back(worstSwitchFrame);
      switchStart = g.frames - 1;
      worstSwitchFrame = 0;
    }
    shown = now;
    // The high-water mark also catches what a frame held only for a moment (a capture's encoding).
    if (const double peak = PeakResidentMb(); peak > highest) {
      highest = peak;
      highestAt = fmt::format("frame {} ({}): peak {:.1f} MB, now resident {:.1f} MB, heap in use {:.1f} MB, decoded pictures {:.1f} MB, "
                              "prepared pictures {:.1f} MB",
                              g.frames - 1, doing, peak, ResidentMb(), HeapInUseMb(), double(engine::SpriteCache::Bytes()) / (1 << 20),
                              double(engine::SoftwareBlitCacheBytes()) / (1 << 20));
    }
    if (switchStart >= 0 && g.frames - 1 - switchStart < kSwitchFrames) worstSwitchFrame = std::max(worstSwitchFrame, c);
    if (player.levelsFinished() != finished) {
      finished = player.levelsFinished();
      std::printf("drawn: after level %d: resident %.1f MB (peak %.1f), heap in use %.1f MB, decoded pictures %.1f MB, "
                  "prepared pictures %.1f MB\n",
                  finished, ResidentMb(), PeakResidentMb(), HeapInUseMb(), double(engine::SpriteCache::Bytes()) / (1 << 20),
                  double(engine::SoftwareBlitCacheBytes()) / (1 << 20));
    }
    if (player.levelsFinished() == 3 && rss3 == 0) rss3 = ResidentMb(), peak3 = PeakResidentMb();
    if (player.levelsFinished() == 12 && rss12 == 0) rss12 = ResidentMb(), peak12 = PeakResidentMb();
  }
  if (switchStart >= 0) switchWorst.push_back(worstSwitchFrame);
  const size_t playFrames = all.size();
  std::printf("drawn: %s\n", player.Summary().c_str());
  std::printf("drawn: main-thread CPU per frame over %zu frames: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", playFrames,
              Percentile(all, 0.5), Percentile(all, 0.99), Percentile(all, 1.0));
  std::printf("drawn: worst frame of each of %zu level switches (%d frames from the change): median %.2f ms, max %.2f ms\n",
              switchWorst.size(), kSwitchFrames, Percentile(switchWorst, 0.5), Percentile(switchWorst, 1.0));
  std::printf("drawn: resident %.1f MB (peak %.1f) after level 3, %.1f MB (peak %.1f) after level 12: %+.1f MB\n", rss3,
              peak3, rss12, peak12, peak12 - peak3);
  for (auto& [ms, what] : slowest) std::printf("drawn: slow frame %.2f ms, %s\n", ms, what.c_str());
  std::printf("drawn: the peak rose last in %s\n", highestAt.c_str());
  const double peakPlay = PeakResidentMb();
  // The game ends on the album; every page is turned to and back, as a child leafing through it.
  SaveImageLevelManager* album = SaveImageLevelManager::instance.get();
  const int pages = album ? int(album->PageGalleys.size()) : 0;
  for (int i = 0; i < 60; ++i) step();
  for (int turn = 0; album && turn < 2 * (pages - 1); ++turn) {
    if (turn < pages - 1) album->NextPage();
    else album->PreviousPage();
    for (int i = 0; i < 60; ++i) step();
  }
  std::printf("drawn: album of %d pages browsed: frames after play p99 %.2f ms, max %.2f ms; resident %.1f MB\n", pages,
              Percentile(std::vector<double>(all.begin() + long(playFrames), all.end()), 0.99),
              Percentile(std::vector<double>(all.begin() + long(playFrames), all.end()), 1.0), ResidentMb());
  std::printf("drawn: peak resident memory %.1f MB over the play-through, %.1f MB with the album browsed\n", peakPlay,
              PeakResidentMb());
  return 0;
}

// ---- still: frames that show nothing new ----

// Still frames: the CPU of a frame on a screen where nothing moves, kept against drawn (the skip
// switched off on the same screen), and a minute of a child doing nothing.
struct StillCost {
  double kept = 0, drawn = 0;  // median CPU per frame
  long long framesDrawn = 0;   // of the kept run
};

StillCost MeasureStill(Game& g, int frames) {
  auto& render = g.world->GetSystem<engine::RenderSystem>();
  StillCost cost;
  for (bool skip : {true, false}) {
    render.skipStillFrames = skip;
    const long long drawn0 = render.framesDrawn();
    std::vector<double> cpu;
    for (int i = 0; i < frames; ++i) {
      const double c0 = ThreadCpu();
      g.world->Step(kFrame);
      cpu.push_back(ThreadCpu() - c0);
    }
    (skip ? cost.kept : cost.drawn) = Median(cpu);
    if (skip) cost.framesDrawn = render.framesDrawn() - drawn0;
  }
  render.skipStillFrames = true;
  return cost;
}

void PrintStill(const char* screen, const StillCost& c, int frames) {
  std::printf("still: %s: %.3f ms kept against %.3f ms drawn, median CPU per frame (%.1f %%; %lld of %d frames drawn)\n",
              screen, c.kept * 1000, c.drawn * 1000, c.drawn > 0 ? c.kept / c.drawn * 100 : 0, c.framesDrawn, frames);
}

// Plays with the automatic player until `until` holds, lets go of the pointer and lets the screen
// settle; false when it never held.
bool PlayTo(Game& g, tracetint::AutoPlayOptions options, const std::function<bool()>& until) {
  auto player = std::make_unique<tracetint::AutoPlayer>(*g.world, options);
  const bool ok = g.StepUntil([&] { return until() || !player->playing(); }, 60 * 120) && until();
  player.reset();
  if (engine::Input::GetMouseButton(0)) g.world->GetSystem<engine::InputSystem>().PointerUp(engine::Input::mousePosition().xy());
  g.StepUntil([] { return false; }, 180);
  return ok;
}

bool CompletePanelShowing() {
  UIManager* ui = UIManager::Ins.get();
  if (!ui) return false;
  engine::Image* v1 = ui->PanelComplete.get();
  engine::CanvasGroup* v2 = ui->PanelCompleteV2.get();
  return (v1 && v1->gameObject()->activeInHierarchy()) || (v2 && v2->gameObject()->activeInHierarchy() && v2->alpha > 0.99f);
}

bool AlbumOpen(Game& g) {
  for (UIButton* b : g.world->FindObjectsOfType<UIButton>(false))
    if (b->IDButton == "CloseGalley1" && b->gameObject()->activeInHierarchy()) return true;
  return false;
}

// One screen per process: the record a run leaves behind stays in memory.
int Still(const std::string& screen) {
  constexpr int kFrames = 120;
  Game g(true);
  if (!g.loaded) return std::printf("still: the game scene could not be loaded\n"), 1;
  tracetint::AutoPlayOptions straight{1, 1};
  straight.albumChance = straight.bonusChance = straight.undoChance = 0;
  if (screen == "palette") {
    if (!PlayTo(g, straight, [&] { return g.gm() && g.gm()->CanFillColor; }))
      return std::printf("still: the palette never showed\n"), 1;
    PrintStill("the palette waiting", MeasureStill(g, kFrames), kFrames);
  } else if (screen == "complete") {
    if (!PlayTo(g, straight, CompletePanelShowing)) return std::printf("still: the complete panel never showed\n"), 1;
    PrintStill("the complete panel resting", MeasureStill(g, kFrames), kFrames);
  } else if (screen == "album") {
    // Opened from the first level, as a child taps the album button before tracing.
    tracetint::AutoPlayOptions toAlbum = straight;
    toAlbum.albumChance = 1;
    if (!PlayTo(g, toAlbum, [&] { return AlbumOpen(g); })) return std::printf("still: the album never opened\n"), 1;
    PrintStill("the album open", MeasureStill(g, kFrames), kFrames);
  } else {
    // A minute at the first level untouched, the hand tutorial showing: CPU per second of game time.
    if (!g.StepUntil([&] { return g.LevelOnScreen(0); }, 60 * 60)) return std::printf("still: level 0 never showed\n"), 1;
    auto& render = g.world->GetSystem<engine::RenderSystem>();
    render.skipStillFrames = screen == "idle-kept";
    const long long drawn0 = render.framesDrawn();
    const double c0 = ProcessCpu();
    g.StepUntil([] { return false; }, 60 * 60);
    std::printf("still: a minute untouched at level 0, %s: %.1f ms CPU per second (%lld of 3600 frames drawn)\n",
                render.skipStillFrames ? "still frames kept" : "every frame drawn", (ProcessCpu() - c0) / 60 * 1000,
                render.framesDrawn() - drawn0);
  }
  return 0;
}

int RunChild(const char* self, const char* part) {
  char* argv[] = {const_cast<char*>(self), const_cast<char*>(part), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) return 1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Resources::UseOneHeap();  // as the game does
  PinToOneCore();
  engine::Paths::SetAssetsRoot(TRACETINT_BINARY_DIR "/assets");
  const std::string part = argc > 1 ? argv[1] : "";
  if (part == "ready") return Ready(true);
  if (part == "ready-without-drawing") return Ready(false);
  if (part == "switches") return Switches();
  if (part == "frames") return Frames();
  if (part == "playthrough") return Playthrough();
  if (part == "drawn") return Drawn(argc > 2 ? std::atoi(argv[2]) : 0);  // a number of levels: fewer, to look closer
  const char* still[] = {"still-palette", "still-complete", "still-album", "still-idle-drawn", "still-idle-kept"};
  if (part == "still") {
    for (const char* p : still) std::fflush(stdout), RunChild(argv[0], p);
    return 0;
  }
  if (part.starts_with("still-")) return Still(part.substr(6));
  if (!part.empty())
    return std::fprintf(stderr,
                        "usage: game_bench [ready|ready-without-drawing|switches|frames|playthrough|drawn|still]\n"),
           2;
  for (const char* p : {"ready", "ready-without-drawing", "switches", "frames", "playthrough", "drawn", "still"}) {
    std::fflush(stdout);
    RunChild(argv[0], p);
  }
  return 0;
}
