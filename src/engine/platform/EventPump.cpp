/*
 * Drains SDL's event queue and routes the events it knows to the world, the InputSystem or a
 * callback. Pausing has three independent causes, kept as flags: lost focus, minimising and a
 * hidden page. Window events and the page hook update their flag, then pass the combined result to
 * SetPaused, which forwards changes only. Pointer input needs the window to convert its
 * coordinates, so without a window it is dropped.
 */
#include "engine/platform/EventPump.h"

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"

namespace engine {

EventPump::EventPump(World& world, Window* window) : world_(world), window_(window) {}

void EventPump::SetPaused(bool paused) {
  // Focus and minimise arrive in pairs and overlap; the game hears each change once.
  if (paused == paused_) return;
  // Stored before anyone is told, so paused() already gives the new state inside the
  // notifications.
  paused_ = paused;
  world_.NotifyPause(paused);
  if (onPause) onPause(paused);
}

void EventPump::SetPageHidden(bool hidden) {
  pageHidden_ = hidden;
  // Any one cause keeps the game paused: a page shown again while focus is still lost changes
  // nothing.
  SetPaused(!focused_ || minimised_ || pageHidden_);
}

void EventPump::Pump() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  InputSystem& in = world_.GetSystem<InputSystem>();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        world_.RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
          case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
          case SDL_WINDOWEVENT_RESTORED: minimised_ = false; break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The area comes first, so onResize sees the new size.
            if (window_) window_->UpdateGameArea();
            if (onResize) onResize();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            if (onExposed) onExposed();
            break;
          case SDL_WINDOWEVENT_CLOSE: world_.RequestQuit(); break;
          default: break;
        }
        // Runs after every window event, even a resize; SetPaused drops the unchanged results.
        SetPaused(!focused_ || minimised_ || pageHidden_);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive below as fingers; SDL's mouse copies of them are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !window_) break;
        if (e.type == SDL_MOUSEBUTTONDOWN) in.PointerDown(window_->ToGamePixels(float(e.button.x), float(e.button.y)));
        else in.PointerUp(window_->ToGamePixels(float(e.button.x), float(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !window_) break;
        in.PointerMove(window_->ToGamePixels(float(e.motion.x), float(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!window_) break;
        in.touchSupported = true;
        Vec2 p = window_->NormalizedToGamePixels(e.tfinger.x, e.tfinger.y);
        long long finger = e.tfinger.fingerId;
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
        // Every finger is reported here, whether or not it also drives the pointer.
        in.TouchEvent(int(finger), p, phase);
        // The first finger down drives the primary pointer until it lifts.
        if (phase == TouchPhase::Began && primaryFinger_ < 0) {
          // Example: finger 0 goes down, then finger 1. Lifting 0 releases the pointer, and finger
          // 1, still down, does not take it over, since only a Began can claim it.
          primaryFinger_ = finger;
          in.PointerDown(p);
        } else if (finger == primaryFinger_) {
          if (phase == TouchPhase::Ended) {
            primaryFinger_ = -1;
            in.PointerUp(p);
          } else {
            in.PointerMove(p);
          }
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (onText) onText(e.text.text);
        break;
      case SDL_KEYDOWN:
        // F11 also falls in the range below, so the InputSystem hears it as well.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat && window_) window_->ToggleFullscreen();
        // F1 to F12 are consecutive key codes in SDL; a held key's repeats are not new presses.
        if (e.key.keysym.sym >= SDLK_F1 && e.key.keysym.sym <= SDLK_F12 && !e.key.repeat)
          in.KeyDown(KeyCode(int(KeyCode::F1) + (e.key.keysym.sym - SDLK_F1)));
        // Repeats are not filtered here, so a held Backspace keeps calling onEditKey.
        if (!onEditKey) break;
        if (e.key.keysym.sym == SDLK_BACKSPACE) onEditKey(EditKey::Backspace);
        else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) onEditKey(EditKey::Enter);
        else if (e.key.keysym.sym == SDLK_ESCAPE) onEditKey(EditKey::Escape);
        break;
      default:
        break;
    }
  }
}

}  // namespace engine
