#pragma once
// What the game controller asks of the album: whether its pictures are loaded (the first level
// waits for them) and its left button. The album registers itself while it lives; with none there
// is nothing to wait for.
#include "common/util/Registered.h"

class AlbumState : public VXO::Registered<AlbumState> {
 public:
  virtual bool IsLoadGalleyComplete() const = 0;
  virtual void SetLeftBtnActive(bool on) = 0;

 protected:
  ~AlbumState() = default;
};
