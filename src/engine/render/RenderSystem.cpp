/*
 * Sorts what is visible, records what each item draws from, and compares that record with the last
 * drawn frame's to decide whether to draw at all. A window with a renderer draws into a kept
 * texture; otherwise the frame is queued, replayed into a surface in memory where it changed, and
 * copied to the window's surface if there is one. Reattaching, detaching or resizing a target
 * clears haveFrame_, which forces a full draw. The old record and bounds must stay as they are
 * until the changed rectangles are worked out, so RenderFrame swaps the records last.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderable.h"
#include "engine/render/SoftwareBlit.h"
#include "engine/render/SortingLayers.h"

namespace engine {

RenderSystem::RenderSystem(World& w) : world_(w) {
  hook_ = w.AddHook(Phase::Render, [this] { RenderFrame(); });
}

// The hook goes first, since it calls back into this object. The software renderer draws into
// surface_, so it is destroyed before the surface is freed, and Texture is told before the
// renderer goes.
RenderSystem::~RenderSystem() {
  world_.RemoveHook(hook_);
  if (windowFrame_) SDL_DestroyTexture(windowFrame_);
  if (software_) {
    Texture::RendererDestroyed(software_);
    SDL_DestroyRenderer(software_);
  }
  if (surface_) SDL_FreeSurface(surface_);
}

void RenderSystem::AttachWindow(SDL_Renderer* renderer, int x, int y, int width, int height) {
  // The frame texture belongs to the renderer that made it, so it goes when another takes over.
  // The same renderer with a new game area keeps it, and WindowFrame remakes it if the size
  // differs.
  if (renderer != window_) DropWindowFrame();
  window_ = renderer;
  surfaceWindow_ = nullptr;
  viewX_ = x;
  viewY_ = y;
  viewW_ = std::max(1, width);
  viewH_ = std::max(1, height);
  haveFrame_ = false;
}

void RenderSystem::AttachWindowSurface(SDL_Window* window, int x, int y, int width, int height) {
  AttachWindow(nullptr, x, y, width, height);
  // Set after AttachWindow, which clears it.
  surfaceWindow_ = window;
}

void RenderSystem::DetachWindow() {
  DropWindowFrame();
  if (window_) Texture::RendererDestroyed(window_);
  window_ = nullptr;
  surfaceWindow_ = nullptr;
  haveFrame_ = false;
}

void RenderSystem::DropWindowFrame() {
  if (windowFrame_) SDL_DestroyTexture(windowFrame_);
  windowFrame_ = nullptr;
  // Forgetting the failure gives the next renderer its own try at a frame texture.
  windowFrameFailed_ = false;
  haveFrame_ = false;
}

// Returns the kept texture while its size fits. A new one holds no picture, so haveFrame_ is
// cleared along with the old one. A failure is remembered, so creation is not tried and logged
// again every frame.
SDL_Texture* RenderSystem::WindowFrame(int width, int height) {
  if (windowFrame_) {
    int w = 0, h = 0;
    SDL_QueryTexture(windowFrame_, nullptr, nullptr, &w, &h);
    if (w == width && h == height) return windowFrame_;
    SDL_DestroyTexture(windowFrame_);
    windowFrame_ = nullptr;
    haveFrame_ = false;
  }
  if (windowFrameFailed_) return nullptr;
  windowFrame_ = SDL_CreateTexture(window_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!windowFrame_) {
    windowFrameFailed_ = true;
    Log::Infof("Frames are drawn in full every time: the renderer has no drawing target ({})", SDL_GetError());
    return nullptr;
  }
  // The frame replaces what is under it when copied to the window; its own alpha must not let the
  // bars' colour through.
  SDL_SetTextureBlendMode(windowFrame_, SDL_BLENDMODE_NONE);
  return windowFrame_;
}

void RenderSystem::EnsureSoftwareTarget(int width, int height) {
  if (surface_ && surface_->w == width && surface_->h == height) return;
  if (software_) {
    Texture::RendererDestroyed(software_);
    SDL_DestroyRenderer(software_);
    software_ = nullptr;
  }
  if (surface_) SDL_FreeSurface(surface_);
  haveFrame_ = false;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) {
    Log::Errorf("Off-screen target {}x{} could not be made: {}", width, height, SDL_GetError());
    return;
  }
  software_ = SDL_CreateSoftwareRenderer(surface_);
  if (!software_) Log::Errorf("Software renderer could not be made: {}", SDL_GetError());
}

std::vector<Renderable*> RenderSystem::DrawOrder(World& w, Camera* camera) {
  struct Item {
    Renderable* r;
    int layer;
  };
  // Two lists, so that overlays come after all world items whatever their layer. Without a camera
  // everything goes into the second.
  std::vector<Item> world, screen;
  for (Renderable* item : w.ActiveObjectsOfType<Renderable>()) {
    if (!item->enabled() || !item->visible()) continue;
    (item->overlay() || !camera ? screen : world).push_back({item, SortingLayers::IndexOf(item->sortingLayerName)});
  }
  auto bySorting = [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.r->sortingOrder < b.r->sortingOrder;
  };
  // Stable: equal keys keep hierarchy order.
  std::stable_sort(world.begin(), world.end(), bySorting);
  std::stable_sort(screen.begin(), screen.end(), bySorting);
  std::vector<Renderable*> out;
  out.reserve(world.size() + screen.size());
  for (auto& it : world) out.push_back(it.r);
  for (auto& it : screen) out.push_back(it.r);
  return out;
}

void RenderSystem::SetView(RenderContext& ctx, Camera* camera, const Mat4& view, Renderable* item) {
  ctx.SetView(!camera || item->overlay() ? Mat4::Identity() : view);
}

// Searches from the topmost item down. With five items where number 3 covers the view, it returns
// 3, and only items 3 and 4 are drawn or recorded. Each item's own view is set before asking,
// because the answer depends on where it lands in the target.
size_t RenderSystem::FirstShown(RenderContext& ctx, Camera* camera, const Mat4& view,
                                const std::vector<Renderable*>& items, bool& cleared) {
  // Under something that hides the whole target (a loading screen) nothing needs drawing, not
  // even the clear.
  for (size_t i = items.size(); i-- > 0;) {
    SetView(ctx, camera, view, items[i]);
    if (items[i]->CoversView(ctx)) {
      cleared = false;
      return i;
    }
  }
  cleared = true;
  return 0;
}

void RenderSystem::DrawScene(RenderContext& ctx, Camera* camera, const std::vector<Renderable*>& order,
                             bool overlays) {
  Mat4 view = camera ? camera->WorldToPixels(ctx.width(), ctx.height()) : Mat4::Identity();
  // Overlays that are not wanted are dropped before FirstShown looks, or one of them could hide
  // world items without being drawn itself.
  std::vector<Renderable*> items;
  for (Renderable* item : order) {
    bool isOverlay = !camera || item->overlay();
    if (!isOverlay || overlays) items.push_back(item);
  }
  bool clear = true;
  const size_t from = FirstShown(ctx, camera, view, items, clear);
  // The clear is queued before the first BeginItem, so it belongs to no item; ChangedRects allows
  // for such drawing.
  if (clear) ctx.Clear(camera ? camera->backgroundColor : clearColor);
  for (size_t i = from; i < items.size(); ++i) {
    SetView(ctx, camera, view, items[i]);
    ctx.BeginItem(items[i]);
    items[i]->Render(ctx);
  }
}

// Must start at the same item as DrawScene does. Recording hidden items would cause needless
// redraws, and leaving out a shown one would let its changes go unseen.
void RenderSystem::WriteFrameState(RenderContext& ctx, Camera* camera, const std::vector<Renderable*>& order) {
  const int width = ctx.width(), height = ctx.height();
  state_.Clear();
  state_.Add(width);
  state_.Add(height);
  state_.Add(clearColor);
  // Keeps a frame without a camera apart from one with a camera.
  state_.Add(camera != nullptr);
  Mat4 view = Mat4::Identity();
  if (camera) {
    view = camera->WorldToPixels(width, height);
    state_.Add(view);
    state_.Add(camera->backgroundColor);
  }
  // Only what is drawn: a cover hides all under it. Each item names itself (DrawState::BeginItem),
  // so what appeared or went shows item by item.
  bool cleared = true;
  const size_t from = FirstShown(ctx, camera, view, order, cleared);
  state_.target = &ctx;
  for (size_t i = from; i < order.size(); ++i) {
    SetView(ctx, camera, view, order[i]);
    order[i]->WriteDrawState(state_);
  }
  // The context lives only as long as RenderFrame, while the record is kept for the next frame, so
  // the pointer must not stay in it.
  state_.target = nullptr;
}

void RenderSystem::RenderFrame() {
  int w = headless() ? Screen::width() : viewW_;
  int h = headless() ? Screen::height() : viewH_;
  SDL_Renderer* r = window_;
  if (!window_) {
    EnsureSoftwareTarget(w, h);
    r = software_;
    if (!r) return;
  }
  Camera* camera = Camera::main();
  std::vector<Renderable*> order = DrawOrder(world_, camera);
  RenderContext ctx(r, w, h, window_ ? nullptr : surface_);
  WriteFrameState(ctx, camera, order);
  // Made (or remade at a new size) before the test: a new texture holds no frame yet.
  SDL_Texture* windowFrame = window_ ? WindowFrame(w, h) : nullptr;
  bool keepsFrame = !window_ || windowFrame;
  // The old picture stays only if skipping is on, a frame exists, there is somewhere it was kept,
  // and the records match. A window without a frame texture therefore draws every time.
  bool draw = !skipStillFrames || !haveFrame_ || !keepsFrame || !(state_ == drawnState_);
  lastFrameDrawn_ = draw;
  if (window_) {
    DrawToWindow(ctx, windowFrame, camera, order, draw);
  } else if (draw) {
    DrawScene(ctx, camera, order, true);
    DrawChanged(ctx.drawList(), skipStillFrames && haveFrame_);
    SoftwareBlitEndFrame();
  }
  // Called for still frames too, because the window's surface may be new or uncovered even when
  // nothing was drawn.
  if (!window_ && surfaceWindow_) PresentToWindowSurface(draw);
  if (draw) {
    // Done only after DrawChanged, which still needs the old record. The swap hands the old one's
    // storage to state_, which is cleared before its next use.
    drawnState_.swap(state_);
    haveFrame_ = true;
    ++framesDrawn_;
  }
  // A skipped frame leaves the figures of the last drawn one in place.
  if (draw) {
    drawCalls_ = ctx.drawCalls;
    triangles_ = ctx.triangles;
  }
  captureNext_ = false;
}

// Bounds are read before the list is cleared, then kept as the "was drawn" side of the next
// comparison. When the records differ but nothing visible moved, the rectangles can be empty:
// nothing is replayed and lastRedrawn_ is empty too.
void RenderSystem::DrawChanged(DrawList& list, bool keptFrameUsable) {
  std::vector<DrawList::ItemBounds> bounds = list.Bounds();
  std::vector<SDL_Rect> rects;
  const bool partial = keptFrameUsable && ChangedRects(bounds, rects);
  if (partial) {
    for (const SDL_Rect& rect : rects) list.Replay(surface_, software_, &rect);
    list.KeepPicturesOutside(rects, {0, 0, surface_->w, surface_->h});
  } else {
    list.Replay(surface_, software_, nullptr);
  }
  lastRedrawn_ = partial ? rects : std::vector<SDL_Rect>{{0, 0, surface_->w, surface_->h}};
  list.Clear();
  drawnBounds_.swap(bounds);
}

// Matches old and new items by key and gathers the places to repaint. It gives up, returning
// false, whenever a change cannot be tied to a place; the caller then draws the whole target.
bool RenderSystem::ChangedRects(const std::vector<DrawList::ItemBounds>& bounds, std::vector<SDL_Rect>& out) const {
  // The target, camera or clear colour changed: everything moves.
  if (!state_.SameHeader(drawnState_)) return false;
  const auto& was = drawnState_.items();
  const auto& now = state_.items();
  std::unordered_map<const void*, size_t> wasAt, nowAt;
  // emplace ignores a key already there, so a repeated key leaves the map smaller than the list,
  // which the size test below catches.
  for (size_t i = 0; i < was.size(); ++i) wasAt.emplace(was[i].key, i);
  for (size_t i = 0; i < now.size(); ++i) nowAt.emplace(now[i].key, i);
  // An item named twice cannot be told apart from itself.
  if (wasAt.size() != was.size() || nowAt.size() != now.size()) return false;
  std::unordered_map<const void*, SDL_Rect> wasDrawn, nowDrawn;
  for (const auto& b : drawnBounds_) wasDrawn.emplace(b.key, b.bounds);
  for (const auto& b : bounds) {
    // Drawing outside any item (the clear) goes with the frame's own record; drawing by something
    // the record does not name cannot be placed.
    if (b.key && !nowAt.count(b.key)) return false;
    nowDrawn.emplace(b.key, b.bounds);
  }
  auto drawnAt = [](const std::unordered_map<const void*, SDL_Rect>& m, const void* key) {
    auto it = m.find(key);
    // An item that drew nothing gets an empty rectangle, which MergeRects drops.
    return it == m.end() ? SDL_Rect{0, 0, 0, 0} : it->second;
  };
  std::vector<SDL_Rect> changed;
  std::vector<bool> kept(was.size(), false);
  size_t last = 0;
  bool any = false;
  for (size_t j = 0; j < now.size(); ++j) {
    const void* key = now[j].key;
    auto it = wasAt.find(key);
    if (it == wasAt.end()) {
      changed.push_back(drawnAt(nowDrawn, key));
      continue;
    }
    // Things that stay must stay in the same order, or what overlaps them is drawn in a new order.
    if (any && it->second < last) return false;
    any = true;
    last = it->second;
    kept[it->second] = true;
    if (!state_.SameItem(j, drawnState_, it->second)) {
      // Both places are needed: the old one to uncover what lay beneath, the new one to show the
      // item.
      changed.push_back(drawnAt(wasDrawn, key));
      changed.push_back(drawnAt(nowDrawn, key));
    }
  }
  // Items that went leave a hole where they were last drawn.
  for (size_t i = 0; i < was.size(); ++i)
    if (!kept[i]) changed.push_back(drawnAt(wasDrawn, was[i].key));
  out = MergeRects(std::move(changed), surface_->w, surface_->h);
  // Most of the screen: one full pass costs less than several cut ones.
  long long area = 0;
  for (const SDL_Rect& r : out) area += (long long)r.w * r.h;
  // True below 60 percent of the target. On 1080 x 1920, or 2073600 pixels, the changes must cover
  // fewer than 1244160.
  return area * 10 < (long long)surface_->w * surface_->h * 6;
}

std::vector<SDL_Rect> RenderSystem::MergeRects(std::vector<SDL_Rect> rects, int width, int height) {
  const SDL_Rect target{0, 0, width, height};
  std::vector<SDL_Rect> out;
  for (SDL_Rect r : rects)
    if (SDL_IntersectRect(&r, &target, &r)) out.push_back(r);
  // Replayed one after another, rectangles must not overlap, or a pixel would be blended twice.
  // Neighbours closer than this are drawn as one: a pass has its own cost.
  constexpr int kNear = 16;
  auto near = [](const SDL_Rect& a, const SDL_Rect& b) {
    // Near on both axes at once. A rectangle ending at x 10 joins one starting at 25, since 25 <
    // 26, but not one starting at 26.
    return a.x < b.x + b.w + kNear && b.x < a.x + a.w + kNear && a.y < b.y + b.h + kNear && b.y < a.y + a.h + kNear;
  };
  constexpr size_t kMostRects = 8;
  // Starts over after each join, since the grown rectangle may now reach others and the erase
  // shifts the indices. Every join removes one rectangle, so the loop ends.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < out.size() && !merged; ++i)
      for (size_t j = i + 1; j < out.size() && !merged; ++j)
        if (near(out[i], out[j])) {
          SDL_UnionRect(&out[i], &out[j], &out[i]);
          out.erase(out.begin() + long(j));
          merged = true;
        }
    if (!merged && out.size() > kMostRects) {
      // Too many: join the two whose union adds the least area.
      size_t bi = 0, bj = 1;
      // -1 stands for no pair yet. No rectangles overlap at this point, so a real growth is never
      // negative.
      long long best = -1;
      for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = i + 1; j < out.size(); ++j) {
          SDL_Rect u;
          SDL_UnionRect(&out[i], &out[j], &u);
          long long grow = (long long)u.w * u.h - (long long)out[i].w * out[i].h - (long long)out[j].w * out[j].h;
          if (best < 0 || grow < best) {
            best = grow;
            bi = i;
            bj = j;
          }
        }
      SDL_UnionRect(&out[bi], &out[bj], &out[bi]);
      out.erase(out.begin() + long(bj));
      merged = true;
    }
  }
  return out;
}

// With a frame texture, draws into it only when needed but copies it to the window every time.
// Without one, draws the whole scene straight into the window.
void RenderSystem::DrawToWindow(RenderContext& ctx, SDL_Texture* frame, Camera* camera,
                                const std::vector<Renderable*>& order, bool draw) {
  SDL_Renderer* r = window_;
  SDL_Rect vp{viewX_, viewY_, viewW_, viewH_};
  // Fills the whole window; the game area is drawn over it afterwards, which leaves the colour
  // showing as bars.
  auto clearBars = [&] {
    SDL_RenderSetViewport(r, nullptr);
    SDL_SetRenderDrawColor(r, ToByte(clearColor.r), ToByte(clearColor.g), ToByte(clearColor.b), 255);
    SDL_RenderClear(r);
  };
  if (frame && SDL_SetRenderTarget(r, frame) != 0) {
    Log::Infof("Frames are drawn in full every time: the renderer cannot draw into a texture ({})", SDL_GetError());
    DropWindowFrame();
    // Set after DropWindowFrame, which resets it. From here on WindowFrame returns null, and
    // frames go straight to the window until the renderer is changed or detached.
    windowFrameFailed_ = true;
    frame = nullptr;
    draw = true;
  }
  if (!frame) {
    // Straight into the window, inside the game area.
    clearBars();
    SDL_RenderSetViewport(r, &vp);
    DrawScene(ctx, camera, order, true);
    ctx.Flush();
    // Read before presenting, as SDL does not promise what the back buffer holds afterwards.
    if (captureNext_) lastCapture_ = ReadPixels(r, viewX_, viewY_, viewW_, viewH_);
    SDL_RenderPresent(r);
    return;
  }
  SDL_RenderSetViewport(r, nullptr);
  if (draw) {
    DrawScene(ctx, camera, order, true);
    ctx.Flush();
  }
  // Works for a still frame too, as the texture holds the picture. It must be read while the
  // texture is still the target, and without the game area's offset.
  if (captureNext_) lastCapture_ = ReadPixels(r, 0, 0, viewW_, viewH_);
  SDL_SetRenderTarget(r, nullptr);
  clearBars();
  SDL_RenderCopy(r, frame, nullptr, &vp);
  SDL_RenderPresent(r);
}

// Copies the software frame into the window's surface, whole or only where it was redrawn. Any
// failure forgets the surface, so the next frame is sent whole again.
void RenderSystem::PresentToWindowSurface(bool redrawn) {
  // The window's surface is remade after a resize: ask for it every frame.
  SDL_Surface* out = SDL_GetWindowSurface(surfaceWindow_);
  bool ok = out && surface_;
  // A surface not yet given this frame (new, resized, or its window uncovered) gets the bars and
  // the whole frame; after that only what was drawn again is copied and shown.
  const bool whole = !ok || out != shownSurface_ || out->w != shownW_ || out->h != shownH_ || exposed_;
  // Pixels are copied as they are; blending would mix the frame with what the window showed
  // before.
  if (ok) SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  if (ok && whole) {
    SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, ToByte(clearColor.r), ToByte(clearColor.g), ToByte(clearColor.b)));
    SDL_Rect dst{viewX_, viewY_, viewW_, viewH_};
    ok = SDL_BlitSurface(surface_, nullptr, out, &dst) == 0;
    ok = ok && SDL_UpdateWindowSurface(surfaceWindow_) == 0;
  } else if (ok && redrawn && !lastRedrawn_.empty()) {
    std::vector<SDL_Rect> shown;
    for (const SDL_Rect& from : lastRedrawn_) {
      const SDL_Rect at{viewX_ + from.x, viewY_ + from.y, from.w, from.h};
      SDL_Rect dst = at;  // the blit cuts its own copy
      ok = ok && SDL_BlitSurface(surface_, &from, out, &dst) == 0;
      shown.push_back(at);
    }
    ok = ok && SDL_UpdateWindowSurfaceRects(surfaceWindow_, shown.data(), int(shown.size())) == 0;
  }
  // Cleared only once the frame has really been shown.
  exposed_ = exposed_ && !ok;
  shownSurface_ = ok ? out : nullptr;
  shownW_ = ok ? out->w : 0;
  shownH_ = ok ? out->h : 0;
  // Logged at the first failure of a run, not on every frame; a success arms it again.
  if (!ok && !presentFailed_) Log::Errorf("Frame could not be shown in the window: {}", SDL_GetError());
  presentFailed_ = !ok;
}

// Rows are packed without padding, four bytes a pixel, so 1080 x 1920 takes 8294400 bytes. A
// failed read gives an empty picture.
PixelImage RenderSystem::ReadPixels(SDL_Renderer* r, int x, int y, int width, int height) {
  PixelImage img;
  img.width = width;
  img.height = height;
  img.rgba.resize(size_t(width) * size_t(height) * 4);
  // SDL reads in output coordinates, clipped to the viewport: the game area is at its offset.
  SDL_Rect rect{x, y, width, height};
  if (SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), width * 4) != 0) {
    Log::Errorf("Frame could not be read back: {}", SDL_GetError());
    return {};
  }
  return img;
}

// With a window's renderer this hands back what DrawToWindow saved; the software target keeps its
// pixels and is read on the spot.
PixelImage RenderSystem::Capture() {
  if (window_) return lastCapture_;
  if (!software_) return {};
  return ReadPixels(software_, 0, 0, surface_->w, surface_->h);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  PixelImage img = Capture();
  if (img.empty()) {
    Log::Errorf("Screenshot '{}' not written: no frame has been drawn", path);
    return false;
  }
  bool ok = Png::WriteFile(path, img);
  if (ok) Log::Infof("Screenshot written to {}", path);
  return ok;
}

// Uses a surface, renderer and context of its own, so the kept frame, its record and the figures
// stay untouched. With a null camera every item counts as an overlay and is left out, so only
// clearColor is drawn.
PixelImage RenderSystem::RenderCameraToImage(Camera* camera, int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    Log::Errorf("Off-screen target {}x{} refused", width, height);
    return {};
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  PixelImage img;
  if (r) {
    RenderContext ctx(r, width, height, s);
    DrawScene(ctx, camera, DrawOrder(world_, camera), false);
    // The drawing is still queued until here; reading earlier would miss it.
    ctx.Flush();
    img = ReadPixels(r, 0, 0, width, height);
    Texture::RendererDestroyed(r);
    SDL_DestroyRenderer(r);
  } else {
    Log::Errorf("Off-screen target {}x{} could not be made: {}", width, height, SDL_GetError());
  }
  if (s) SDL_FreeSurface(s);
  return img;
}

}  // namespace engine
