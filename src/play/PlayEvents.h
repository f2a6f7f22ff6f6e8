#pragma once
// What the level and the pens tell the parts of the game above them, at the moment it happens
// and in that order, and the little they ask back. The game controller answers (it raises the
// palette, shows the done button, vibrates); the mechanics never include it.
namespace engine {
class AssetReference;
class Component;
}  // namespace engine

class PlayEvents {
 public:
  // A fill step waits for its colour: the palette rises.
  virtual void FillStepReady() = 0;
  // Undo leaves the step in progress: the palette goes down.
  virtual void StepUndone() = 0;
  // A new fill step's surface is built: the palette's colours are drawn for it.
  virtual void FillColoursNeeded() = 0;
  // A step's pen reached an end the child should feel.
  virtual void Buzz() = 0;
  // The region may be closed (or no longer): the done button shows or hides.
  virtual void SetDoneButtonShown(bool shown) = 0;
  virtual bool DoneButtonShown() const = 0;
  // The praise word to float next; null when there is none.
  virtual engine::AssetReference* NextPraiseWord() = 0;
  // The bonus picture being coloured, when one is; null otherwise.
  virtual engine::Component* RunningBonusPicture() const = 0;

 protected:
  ~PlayEvents() = default;
};
