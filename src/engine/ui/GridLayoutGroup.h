#pragma once
// Places the active children of its rectangle in a grid of equal cells, left to right then top to
// bottom from the upper-left corner, with spacing between cells and padding inside the edges. With
// a constraint count the grid has that many columns; otherwise as many as fit the width.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GridLayoutGroup : public Component {
 public:
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Rect padding{0, 0, 0, 0};  // left, top, right, bottom
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  bool centerHorizontally = false;  // centre the rows in the width instead of starting at the left

  // Places the children now; also runs before each frame's late updates.
  void Layout();
  void LateUpdate() override { Layout(); }
  void Start() override { Layout(); }
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
