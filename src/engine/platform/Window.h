#pragma once
// The game's desktop window: resizable, hardware accelerated with vsync where the machine has it,
// showing the 1080 x 1920 portrait game area letterboxed in the middle. Without acceleration it has
// no renderer: the game draws into a software target of its own and copies that to the window's
// surface, since SDL's software renderer reads outside large textures drawn turned.
// Full screen covers the desktop at its own resolution; the game area stays letterboxed.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct GameArea {
  int x = 0, y = 0, width = 1, height = 1;  // renderer pixels, from the top-left corner
};

class Window {
 public:
  // Null, with a log line, when SDL cannot open a window (no display).
  static std::unique_ptr<Window> Open(int width, int height, const std::string& title);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  // Null when the window is drawn in software through its surface.
  SDL_Renderer* renderer() const { return renderer_; }
  bool vsync() const { return vsync_; }
  // The letterboxed area in renderer pixels, and Screen told its size. Call after a resize.
  const GameArea& UpdateGameArea();
  const GameArea& gameArea() const { return area_; }
  // A point in window coordinates to game-area pixels with the origin at the bottom-left.
  Vec2 ToGamePixels(float windowX, float windowY) const;
  // A point in 0..1 of the window (touch events) to game-area pixels.
  Vec2 NormalizedToGamePixels(float nx, float ny) const;

  // RGBA pixels, rows top to bottom; false (logged) when SDL cannot take them.
  bool SetIcon(int width, int height, const uint8_t* rgba);
  // Between the window and full screen; the size-changed event that follows updates the area.
  void ToggleFullscreen();
  bool fullscreen() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  GameArea area_;
  float pixelsPerPoint_ = 1;
};

}  // namespace engine
