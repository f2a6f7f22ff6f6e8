#pragma once
// Draws the world once per frame in the Render phase: the main camera's background, the world
// renderables (by sorting layer, order, hierarchy), then screen-overlay canvases. Headless, it
// draws with SDL's software renderer into a surface in memory the size of Screen; in a window it
// draws with the window's renderer inside the letterboxed game area and presents. A window without
// a renderer (no GPU) is drawn as headless is, then copied into the game area of its surface.
//
// A frame that would draw exactly what the last drawn frame shows is not drawn again: before
// drawing, every renderable writes what its drawing reads into a DrawState (world pose, colour,
// sprite, fill, text, points, texture versions, the draw order, the camera and the target), and
// when that record equals the last drawn frame's, the last frame stays. Headless and in a window
// without a renderer it stays in the software target; with the window's renderer the frame is
// drawn into a texture that is shown again, every frame. A window without a renderer is given
// only the rectangles drawn again (the whole frame when its surface is new or it was exposed).
// The draw order is sorted afresh each frame from the world's kept search for renderables, so a
// still frame walks no tree.
//
// A software frame that changed is drawn again only inside the rectangles that changed: where each
// item (a renderable, or a graphic of a canvas) whose record changed, appeared or went was drawn
// last and is drawn now, everything that reaches into them redrawn there, clipped. The whole
// target is drawn when the target, camera or clear colour changed, when things that stay changed
// their order, or when the changes cover most of it. The window's renderer draws in full whenever
// anything changed.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawState.h"
#include "engine/render/Png.h"


namespace engine {

class Camera;
class Renderable;
class RenderContext;

class RenderSystem : public System {
 public:
  explicit RenderSystem(World& w);
  ~RenderSystem() override;

  // Draws into the window's renderer inside the game area (x, y from the top-left); the caller
  // keeps the renderer and calls DetachWindow before destroying it.
  void AttachWindow(SDL_Renderer* renderer, int x, int y, int width, int height);
  // The same for a window without a renderer: the frame is copied to its surface.
  void AttachWindowSurface(SDL_Window* window, int x, int y, int width, int height);
  void DetachWindow();
  // The window lost what it showed (uncovered, restored): a window without a renderer, which is
  // otherwise given only what changed, is given the whole frame again.
  void WindowExposed() { exposed_ = true; }
  bool headless() const { return window_ == nullptr && surfaceWindow_ == nullptr; }

  // The frame, as the Render hook runs it.
  void RenderFrame();
  // RGBA pixels of the last frame drawn (rows top to bottom). In a window the frame must have been
  // asked for with CaptureNextFrame before it was drawn (unless drawn in software); otherwise this
  // is empty.
  PixelImage Capture();
  void CaptureNextFrame() { captureNext_ = true; }
  bool SaveScreenshot(const std::string& path);

  // Draws the camera's view (without screen overlays) into an off-screen target of the given
  // size and returns its pixels.
  PixelImage RenderCameraToImage(Camera* camera, int width, int height);

  // Everything drawn this frame with this camera, in drawing order: world renderables by sorting
  // layer, order and hierarchy, then overlays (all renderables are overlays without a camera).
  static std::vector<Renderable*> DrawOrder(World& w, Camera* camera);

  // Figures of the last frame.
  int drawCalls() const { return drawCalls_; }
  int triangles() const { return triangles_; }
  // Colour of the bars and of frames without a camera.
  Color clearColor = Color::Black();
  // Off draws every frame in full (to compare, or to chase a drawing fault).
  bool skipStillFrames = true;
  // Whether the last frame was drawn, and how many frames have been drawn since the start.
  bool lastFrameDrawn() const { return lastFrameDrawn_; }
  long long framesDrawn() const { return framesDrawn_; }
  // The rectangles of the target the last drawn software frame drew (the whole target when it
  // was drawn in full).
  const std::vector<SDL_Rect>& lastRedrawn() const { return lastRedrawn_; }
  // Rectangles cut to the target and joined until none overlap or lie close, and a few at most.
  static std::vector<SDL_Rect> MergeRects(std::vector<SDL_Rect> rects, int width, int height);

 private:
  void EnsureSoftwareTarget(int width, int height);
  void DrawScene(RenderContext& ctx, Camera* camera, const std::vector<Renderable*>& order, bool overlays);
  static void SetView(RenderContext& ctx, Camera* camera, const Mat4& view, Renderable* item);
  // The last item that hides the whole target (cleared false), else 0 (cleared true).
  static size_t FirstShown(RenderContext& ctx, Camera* camera, const Mat4& view, const std::vector<Renderable*>& items,
                           bool& cleared);
  void WriteFrameState(RenderContext& ctx, Camera* camera, const std::vector<Renderable*>& order);
  // Replays the software frame's list where it changed from the kept frame (everywhere when that
  // frame cannot be used or the change cannot be placed).
  void DrawChanged(DrawList& list, bool keptFrameUsable);
  // False when the whole target must be drawn.
  bool ChangedRects(const std::vector<DrawList::ItemBounds>& bounds, std::vector<SDL_Rect>& out) const;
  // The texture the window's renderer draws each frame into; null when it cannot have one.
  SDL_Texture* WindowFrame(int width, int height);
  void DropWindowFrame();
  void DrawToWindow(RenderContext& ctx, SDL_Texture* frame, Camera* camera, const std::vector<Renderable*>& order,
                    bool draw);
  PixelImage ReadPixels(SDL_Renderer* r, int x, int y, int width, int height);
  void PresentToWindowSurface(bool redrawn);

  World& world_;
  World::HookId hook_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* software_ = nullptr;
  SDL_Renderer* window_ = nullptr;
  SDL_Window* surfaceWindow_ = nullptr;
  bool presentFailed_ = false;
  bool exposed_ = false;
  SDL_Texture* windowFrame_ = nullptr;
  bool windowFrameFailed_ = false;
  // The window surface last given a frame, to know when it must be given it again.
  SDL_Surface* shownSurface_ = nullptr;
  int shownW_ = 0, shownH_ = 0;
  DrawState state_, drawnState_;
  std::vector<DrawList::ItemBounds> drawnBounds_;
  std::vector<SDL_Rect> lastRedrawn_;
  bool haveFrame_ = false, lastFrameDrawn_ = false;
  long long framesDrawn_ = 0;
  int viewX_ = 0, viewY_ = 0, viewW_ = 0, viewH_ = 0;
  bool captureNext_ = false;
  PixelImage lastCapture_;
  int drawCalls_ = 0, triangles_ = 0;
};

}  // namespace engine
