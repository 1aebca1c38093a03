/*
 * Keeps a table of item pointers, one per cell, in which an item stands in every cell it covers.
 * Placing writes the pointer and removing clears it, so a lookup is a single table access.
 */
#include "Items/ItemGrid.h"

#include <algorithm>
#include <cassert>

#include "Items/Item.h"

namespace kelvanor {

void ItemGrid::init(int wantedColumns, int wantedRows) {
  columns = static_cast<int16_t>(std::clamp(wantedColumns, 1, MaxSide));
  rows = static_cast<int16_t>(std::clamp(wantedRows, 1, MaxSide));
  std::fill(std::begin(cells), std::end(cells), nullptr);
}

bool ItemGrid::isFree(const Item* item, int x, int y) const {
  // Cells outside the grid count as free.
  for (int i = 0; i < item->sizeX; ++i)
    for (int j = 0; j < item->sizeY; ++j)
      if (inside(x + i, y + j) && cells[(x + i) * MaxSide + y + j]) return false;
  return true;
}

bool ItemGrid::placeFirstFree(Item* item) {
  if (columns < item->sizeX || rows < item->sizeY) return false;
  // Goes down each column first: in an empty 8 × 6 grid, items of 2 × 3 land at (0, 0), (0, 3),
  // then (2, 0).
  for (int x = 0; x <= columns - item->sizeX; ++x)
    for (int y = 0; y <= rows - item->sizeY; ++y)
      if (isFree(item, x, y)) {
        placeAt(item, x, y);
        return true;
      }
  return false;
}

void ItemGrid::placeAt(Item* item, int x, int y) {
  for (int i = 0; i < item->sizeX; ++i)
    for (int j = 0; j < item->sizeY; ++j)
      if (inside(x + i, y + j)) cells[(x + i) * MaxSide + y + j] = item;
  item->gridX = static_cast<int16_t>(x);
  item->gridY = static_cast<int16_t>(y);
}

void ItemGrid::remove(const Item* item) {
  assert(columns <= MaxSide && rows <= MaxSide);
  // Searches by pointer, so it does not depend on gridX and gridY.
  for (int x = 0; x < columns; ++x)
    for (int y = 0; y < rows; ++y)
      if (cells[x * MaxSide + y] == item) cells[x * MaxSide + y] = nullptr;
}

Item* ItemGrid::at(int x, int y) const { return inside(x, y) ? cells[x * MaxSide + y] : nullptr; }

}  // namespace kelvanor
