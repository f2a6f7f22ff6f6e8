#pragma once
// Base of every record the game stores through BinaryDataManager.
namespace VXO::BinaryData {

class BinaryData {
 public:
  virtual ~BinaryData() = default;
  // Fills the values a newly created record starts with (the constructor leaves 0, false, empty).
  virtual void SetupDefault() = 0;
};

}  // namespace VXO::BinaryData
