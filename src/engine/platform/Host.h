#pragma once
// What the desktop and the browser do differently below the game: whether there is a screen to
// draw on, whether threads can run, making a stored change durable, and who calls the frames.
// Host.cpp is the desktop's; web/Host.cpp the browser's.
#include <functional>

namespace engine {

class Host {
 public:
  // Desktop: an X or Wayland display is named. Browser: always (the page's canvas).
  static bool HasDisplay();
  // False in the single-threaded web build: work meant for a worker runs on the main thread.
  static bool HasThreads();
  // Called after every change to the storage folder. Desktop: nothing (each write was flushed to
  // disk already). Browser: the folder is copied into IndexedDB now.
  static void StorageChanged();
  // Lets the machine rest between frames. Desktop: sleeps. Browser: nothing (it paces frames).
  static void Rest(double seconds);
  // Calls frame() once per display frame until it returns false, then finish(). Desktop: a plain
  // loop, returns finish()'s value. Browser: the page's frame callback; never returns (main() stops
  // there and the page goes on), and after finish() the page stays open on the last frame.
  static int RunFrames(std::function<bool()> frame, std::function<int()> finish);
  // Browser: called when the page is hidden or left (true) and shown again (false), while the
  // frame callback stands still. Desktop: never (the window's focus events say it).
  static void OnPageHidden(std::function<void(bool hidden)> f);
  // A named number the page can read (Module.tracetintRead(name)), for its tests and tools.
  // Desktop: nothing (the test harness reads the game directly).
  static void Expose(const char* name, std::function<double()> read);
};

}  // namespace engine
