/*
 * Computes a column count, then gives each active child that has a rectangle the same size and a
 * position by its index. Layout runs at start and again in each late update, so changed fields or
 * children are picked up without a call. It writes to a child only where a value differs, so a
 * settled grid makes no writes.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"

namespace engine {

ENGINE_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::Layout() {
  RectTransform* rt = gameObject()->rectTransform();
  if (!rt) return;
  std::vector<RectTransform*> cells;
  for (Transform* c : rt->children())
    if (c->gameObject()->activeSelf())
      if (auto* r = c->gameObject()->rectTransform()) cells.push_back(r);
  if (cells.empty()) return;
  Rect area = rt->rect();
  float innerW = area.width - padding.x - padding.width;
  int n = int(cells.size());
  int columns = 1;
  if (constraint == Constraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
  } else if (constraint == Constraint::FixedRowCount) {
    int rows = std::max(1, constraintCount);
    // Rounds up so the cells fit in the given rows: 7 cells in 3 rows need (7 + 2) / 3 = 3
    // columns.
    columns = (n + rows - 1) / rows;
  } else {
    // The last column needs no gap after it, hence the extra spacing: width 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3.
    columns = std::max(1, int((innerW + spacing.x) / std::max(cellSize.x + spacing.x, 1e-3f)));
  }
  // Keeps a short single row centred by the cells it really has.
  columns = std::min(columns, n);
  float rowW = float(columns) * cellSize.x + float(columns - 1) * spacing.x;
  float left = area.x + padding.x + (centerHorizontally ? (innerW - rowW) * 0.5f : 0);
  float top = area.y + area.height - padding.y;
  for (int i = 0; i < n; ++i) {
    int col = i % columns, row = i / columns;
    RectTransform* c = cells[size_t(i)];
    // Cells anchor at the parent's centre so the position below is relative to the rect origin.
    if (c->anchorMin() != Vec2{0.5f, 0.5f} || c->anchorMax() != Vec2{0.5f, 0.5f}) c->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (c->sizeDelta() != cellSize) c->SetSizeDelta(cellSize);
    Vec2 cellMin{left + float(col) * (cellSize.x + spacing.x), top - float(row + 1) * cellSize.y - float(row) * spacing.y};
    Vec2 centreOfParent{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    // The pivot offset turns the cell's lower-left corner into the pivot's place. In a 300 by 200
    // parent centred on its origin, the first 100 by 100 cell with a central pivot lands at (-100,
    // 50).
    Vec2 pos = cellMin + Vec2{c->pivot().x * cellSize.x, c->pivot().y * cellSize.y} - centreOfParent;
    if (c->anchoredPosition() != pos) c->SetAnchoredPosition(pos);
  }
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
  v("cellSize", cellSize);
  v("spacing", spacing);
  v("padding", padding);
  v("constraint", constraint);
  v("constraintCount", constraintCount);
  v("centerHorizontally", centerHorizontally);
}

}  // namespace engine
