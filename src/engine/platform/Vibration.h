#pragma once
// The device's short vibration pop, through SDL haptics where the device has a rumble motor;
// otherwise a log line (once) and nothing felt. Every pop is counted so tests can see it.
namespace engine {

class Vibration {
 public:
  static void Pop();
  static int popCount();
  static void ResetCount();
  static bool hasDevice();
};

}  // namespace engine
