// The reveal surface side by side with straightforward alternatives, at the mask sizes the game
// meets (256², 512², 1024²) and with its two brush sizes (a 64-pixel brush at scale 1 for outlines
// and 2 for fills):
//   measuring  our running share against summing the whole mask after each frame's stamps
//   stamping   our stamp against the same brush (nearest sampling, saturating add) drawn by cairo
//              onto an A8 surface
//   fill frame one segment of stamps, the measurement and the upload of the changed rectangle
// Ratios are printed after the table, from CPU time (steadier than wall time on a busy machine).
#include <benchmark/benchmark.h>
#include <cairo/cairo.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "play/EraseProgress.h"
#include "play/ScratchCard.h"
#include "play/ScratchCardManager.h"
#include "play/ScratchMask.h"

namespace {

constexpr int kBrush = 64;

// A soft round brush: full in the middle, fading to nothing at the rim.
std::shared_ptr<engine::Texture> SoftBrush() {
  std::vector<uint8_t> px(size_t(kBrush) * kBrush * 4, 255);
  for (int y = 0; y < kBrush; ++y)
    for (int x = 0; x < kBrush; ++x) {
      float dx = (x + 0.5f) / kBrush * 2 - 1, dy = (y + 0.5f) / kBrush * 2 - 1;
      float a = engine::Clamp01(1.5f * (1 - std::sqrt(dx * dx + dy * dy)));
      px[size_t(y * kBrush + x) * 4 + 3] = uint8_t(a * 255);
    }
  return std::make_shared<engine::Texture>(kBrush, kBrush, std::move(px));
}

const BrushCoverage& Coverage() {
  static BrushCoverage c = BrushCoverage::From(*SoftBrush());
  return c;
}

// Stamp centres of one frame's segment: 30 stamps one pixel apart, moving across the mask.
engine::Rect StampRect(int size, float scale, int frame, int i) {
  float w = kBrush * scale;
  float cx = float((frame * 37 + i) % (size - 40) + 20), cy = float((frame * 53) % (size - 40) + 20);
  return {(cx - w / 2) / size, (cy - w / 2) / size, w / size, w / size};
}
constexpr int kStampsPerFrame = 30;

int64_t WholeSum(const ScratchMask& m) {
  const auto& t = m.texels();
  return std::accumulate(t.begin(), t.end(), int64_t(0));
}

// The measurement after a frame's stamps. Stamps are the same for both ways and are left out:
// the running share's bookkeeping inside the stamp is in the stamping figures below.
ScratchMask StampedMask(int size) {
  ScratchMask m(size, size);
  m.Fill(255);
  for (int i = 0; i < kStampsPerFrame; ++i) m.StampRect(StampRect(size, 2, 0, i), Coverage(), StampBlend::Subtract);
  return m;
}

void BM_Measure_Running(benchmark::State& state) {
  ScratchMask m = StampedMask(int(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(m.Share());
  }
}

void BM_Measure_WholeSum(benchmark::State& state) {
  int size = int(state.range(0));
  ScratchMask m = StampedMask(size);
  for (auto _ : state) {
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(float(double(WholeSum(m)) / (255.0 * size * size)));
  }
}

// One frame's segment of stamps; range(1) is the brush scale in tenths.
void BM_Stamp_Ours(benchmark::State& state) {
  int size = int(state.range(0));
  float scale = float(state.range(1)) / 10;
  ScratchMask m(size, size);
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < kStampsPerFrame; ++i) m.StampRect(StampRect(size, scale, frame, i), Coverage(), StampBlend::Add);
    ++frame;
    if (frame % 8 == 0) m.Fill(0);  // keep the adds from saturating everywhere
  }
  benchmark::DoNotOptimize(m.Share());
}

void BM_Stamp_Cairo(benchmark::State& state) {
  int size = int(state.range(0));
  float scale = float(state.range(1)) / 10;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, size, size);
  cairo_surface_t* brush = cairo_image_surface_create(CAIRO_FORMAT_A8, kBrush, kBrush);
  cairo_surface_flush(brush);
  unsigned char* bp = cairo_image_surface_get_data(brush);
  int stride = cairo_image_surface_get_stride(brush);
  const BrushCoverage& c = Coverage();
  for (int y = 0; y < kBrush; ++y)
    for (int x = 0; x < kBrush; ++x) bp[y * stride + x] = c.values[size_t(kBrush - 1 - y) * kBrush + size_t(x)];
  cairo_surface_mark_dirty(brush);
  cairo_t* cr = cairo_create(mask);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  cairo_pattern_t* pat = cairo_pattern_create_for_surface(brush);
  cairo_pattern_set_filter(pat, CAIRO_FILTER_NEAREST);
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < kStampsPerFrame; ++i) {
      engine::Rect r = StampRect(size, scale, frame, i);
      double x = r.x * size, y = (1 - r.y - r.height) * size, w = r.width * size;
      cairo_matrix_t mtx;
      cairo_matrix_init_scale(&mtx, kBrush / w, kBrush / w);
      cairo_matrix_translate(&mtx, -x, -y);
      cairo_pattern_set_matrix(pat, &mtx);
      cairo_set_source(cr, pat);
      cairo_rectangle(cr, x, y, w, w);
      cairo_fill(cr);
    }
    ++frame;
    if (frame % 8 == 0) {
      cairo_save(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr);
      cairo_restore(cr);
    }
  }
  cairo_surface_flush(mask);
  benchmark::DoNotOptimize(cairo_image_surface_get_data(mask)[0]);
  cairo_pattern_destroy(pat);
  cairo_destroy(cr);
  cairo_surface_destroy(brush);
  cairo_surface_destroy(mask);
}

// The whole game path on one card: a segment through the renderer, the meter and the picture
// refresh, then the upload of the changed rectangle to a software renderer.
void BM_FillFrame(benchmark::State& state) {
  int size = int(state.range(0));
  engine::Screen::SetSize(1080, 1920);
  engine::World world;
  auto* surface = world.CreateObject("ImageCard", nullptr, true);
  surface->rectTransform()->SetSizeDelta({float(size), float(size)});
  surface->AddComponent<engine::Image>();
  auto* card = world.CreateObject("Card")->AddComponent<ScratchCard>();
  auto* meter = world.CreateObject("Meter")->AddComponent<EraseProgress>();
  meter->Card = card;
  auto* manager = world.CreateObject("Scratch")->AddComponent<ScratchCardManager>();
  manager->Card = card;
  manager->ImageCard = surface;
  manager->EraseTexture = engine::Sprite::Create(SoftBrush());
  manager->ScratchSurfaceSprite = engine::Sprite::Create(std::make_shared<engine::Texture>(size, size, engine::Color(0.3f, 0.5f, 0.7f, 1)));
  manager->InitValue();
  card->Init();
  card->SetMode(ScratchCard::ScratchMode::Restore);
  card->FillInstantly();
  card->BrushScale = {2, 2};
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  auto texture = card->ScratchSurface->drawn();
  card->ScratchSurface->Refresh();
  texture->mainTexture->Bind(renderer);
  int frame = 0;
  for (auto _ : state) {
    float y = float((frame * 53) % (size - 40) + 20), x = float((frame * 37) % (size - 80) + 20);
    card->ScratchLine({x, y}, {x + kStampsPerFrame, y});
    meter->UpdateProgress();
    card->ScratchSurface->Refresh();
    texture->mainTexture->Bind(renderer);
    ++frame;
    if (frame % 16 == 0) {
      // A new step's fill redraws the whole picture once; it is not part of a drawing frame.
      state.PauseTiming();
      card->FillInstantly();
      card->ScratchSurface->Refresh();
      texture->mainTexture->Bind(renderer);
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(meter->currentProgress);
  SDL_DestroyRenderer(renderer);
  engine::Texture::RendererDestroyed(renderer);
  SDL_FreeSurface(target);
}

BENCHMARK(BM_Measure_Running)->Arg(256)->Arg(512)->Arg(1024);
BENCHMARK(BM_Measure_WholeSum)->Arg(256)->Arg(512)->Arg(1024);
BENCHMARK(BM_Stamp_Ours)->ArgsProduct({{256, 512, 1024}, {10, 20}});
BENCHMARK(BM_Stamp_Cairo)->ArgsProduct({{256, 512, 1024}, {10, 20}});
BENCHMARK(BM_FillFrame)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);

// Keeps each run's CPU time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) ns[r.benchmark_name()] = r.GetAdjustedCPUTime() * Scale(r.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
  static double Scale(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  auto at = [&](const std::string& n) { auto it = rep.ns.find(n); return it == rep.ns.end() ? NAN : it->second; };
  std::printf("\nmeasuring, whole-mask sum / running share (goal >= 200 at 1024):\n");
  for (int s : {256, 512, 1024}) {
    std::string k = "/" + std::to_string(s);
    std::printf("  %4d^2  %10.1fx\n", s, at("BM_Measure_WholeSum" + k) / at("BM_Measure_Running" + k));
  }
  std::printf("stamping, ours / cairo A8 (goal <= 1.0):\n");
  for (int s : {256, 512, 1024})
    for (int sc : {10, 20}) {
      std::string k = "/" + std::to_string(s) + "/" + std::to_string(sc);
      std::printf("  %4d^2 scale %.1f  %6.3f\n", s, sc / 10.0, at("BM_Stamp_Ours" + k) / at("BM_Stamp_Cairo" + k));
    }
  std::printf("fill-step frame (goal <= 0.2 ms at 1024):\n");
  for (int s : {256, 512, 1024})
    std::printf("  %4d^2  %.4f ms\n", s, at("BM_FillFrame/" + std::to_string(s)) / 1e6);
  benchmark::Shutdown();
  return 0;
}
