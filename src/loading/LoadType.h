#pragma once

namespace VXO {

// How LoadSceneManager changes scenes.
enum class LoadType {
  Default = 0,        // at once
  LoadSceneAnim = 1,  // behind a loading animation, asynchronously
};

}  // namespace VXO
