#pragma once
// A picture whose first fill step shows a hint over the region until the fill pen's first press
// (the bonus pictures); the fill pen asks the picture being coloured through this.
class FirstFillHint {
 public:
  virtual bool IsFirstFillHintShowing() const = 0;
  virtual void StopHintFillColor() = 0;

 protected:
  ~FirstFillHint() = default;
};
