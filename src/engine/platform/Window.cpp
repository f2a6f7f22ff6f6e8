/*
 * Opens the window, picks accelerated or software drawing, and keeps the letterboxed game area up
 * to date. UpdateGameArea computes the area and the pixel scale that the coordinate conversions
 * rely on, so it must run again after a size change. Open calls it once before handing the window
 * out.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

std::unique_ptr<Window> Window::Open(int width, int height, const std::string& title) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Errorf("Window: video could not start: {}", SDL_GetError());
    return nullptr;
  }
  // Owned from here on, so each early return below runs the destructor, which frees whatever was
  // made.
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    Log::Errorf("Window could not be opened: {}", SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 90, 160);
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  SDL_RendererInfo info{};
  if (w->renderer_) SDL_GetRendererInfo(w->renderer_, &info);
  // The render-driver hint can hand back SDL's software renderer even when acceleration is asked for.
  if (w->renderer_ && !(info.flags & SDL_RENDERER_ACCELERATED)) {
    // SDL does not let a window have both a renderer and a surface, so this one must go before the
    // surface is requested.
    SDL_DestroyRenderer(w->renderer_);
    w->renderer_ = nullptr;
    // Creation succeeded, so SDL has no error of its own for the warning below to print.
    SDL_SetError("the software one was chosen");
  }
  if (!w->renderer_) {
    Log::Warningf("No accelerated renderer ({}); drawing in software", SDL_GetError());
    if (!SDL_GetWindowSurface(w->window_)) {
      Log::Errorf("Window surface could not be made: {}", SDL_GetError());
      return nullptr;
    }
    // Clears flags left by a renderer that was dropped, so vsync_ comes out false.
    info = {};
    info.name = "software";
  }
  w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  Log::Infof("Window {}x{} with the '{}' renderer{}", width, height, info.name ? info.name : "?",
             w->vsync_ ? ", vsync" : "");
  w->UpdateGameArea();
  return w;
}

Window::~Window() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

const GameArea& Window::UpdateGameArea() {
  int ow = 1, oh = 1, ww = 1, wh = 1;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  else SDL_GetWindowSizeInPixels(window_, &ow, &oh);
  SDL_GetWindowSize(window_, &ww, &wh);
  pixelsPerPoint_ = ww > 0 ? float(ow) / float(ww) : 1;
  // The largest 9:16 rectangle that fits, centred; the rest are bars.
  const double aspect = double(Screen::kReferenceWidth) / double(Screen::kReferenceHeight);
  // Full width is tried first, then full height if that is too tall. Example: 1600 x 900 gives h =
  // 2844, over 900, so h = 900, w = 506 and x = 547.
  int w = ow, h = int(double(ow) / aspect + 0.5);
  if (h > oh) {
    h = oh;
    w = int(double(oh) * aspect + 0.5);
  }
  area_ = {(ow - w) / 2, (oh - h) / 2, std::max(1, w), std::max(1, h)};
  Screen::SetSize(area_.width, area_.height);
  return area_;
}

// Scales to pixels, subtracts the area's corner and flips y. With the area at (547, 0), height 900
// and scale 1, (800, 100) becomes (253, 800). Points on the bars are not clamped and fall outside
// the area.
Vec2 Window::ToGamePixels(float windowX, float windowY) const {
  float px = windowX * pixelsPerPoint_ - float(area_.x);
  float py = windowY * pixelsPerPoint_ - float(area_.y);
  return {px, float(area_.height) - py};
}

bool Window::SetIcon(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return false;
  // The surface borrows the caller's pixels, so freeing it leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                       SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Warningf("Window icon could not be made: {}", SDL_GetError());
    return false;
  }
  SDL_SetWindowIcon(window_, s);  // SDL copies the pixels
  SDL_FreeSurface(s);
  return true;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::ToggleFullscreen() {
  const bool on = !fullscreen();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warningf("Full screen could not be {}: {}", on ? "entered" : "left", SDL_GetError());
    return;
  }
  Log::Infof("Full screen {}", on ? "on" : "off");
}

Vec2 Window::NormalizedToGamePixels(float nx, float ny) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  return ToGamePixels(nx * float(ww), ny * float(wh));
}

}  // namespace engine
