#pragma once
// SIGINT and SIGTERM become an orderly quit: the handler only raises a flag, and the world's
// input phase turns it into World::RequestQuit, so the frame loop ends normally and the quit
// notifications run (the player record is stored) before the process exits.
namespace engine {

class World;

class QuitSignal {
 public:
  static void Install();
  static bool Pending();
  static void Clear();
  // Requests the world's quit at the start of the first frame after a signal.
  static void Attach(World& w);
};

}  // namespace engine
