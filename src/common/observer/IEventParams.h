#pragma once
// Marker base of the parameter records dispatched by type through the event dispatcher.
namespace VXO::Observer {

struct IEventParams {
  virtual ~IEventParams() = default;
};

// The game's parameter records. EventKey itself holds nothing.
struct EventKey {
  // Returns every paint dot to its pool.
  struct RecycleDots : IEventParams {};
};

}  // namespace VXO::Observer
