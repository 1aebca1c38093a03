#pragma once
// Which item covers which cell of one item grid (a backpack, an equipment slot, a chest, a
// corpse). The grid does not own the items; an item placed at (x, y) covers sizeX × sizeY cells
// from there and keeps (x, y) as its gridX, gridY.
#include <cstdint>

namespace kelvanor {

class Item;

class ItemGrid {
 public:
  static constexpr int MaxSide = 10;

  // The table has room for 10 × 10 cells: a larger side is cut to 10, a side below 1 becomes 1.
  void init(int columns, int rows);

  // Every cell the item would cover at (x, y) is empty; the bounds are the caller's to test.
  bool isFree(const Item* item, int x, int y) const;
  // The free place with the smallest column, then the smallest row; false when none.
  bool placeFirstFree(Item* item);
  // Covers the item's cells inside the grid without testing them.
  void placeAt(Item* item, int x, int y);
  void remove(const Item* item);

  // The item in the cell, null for a free cell or one outside the grid.
  Item* at(int x, int y) const;

  int16_t columns = 0;
  int16_t rows = 0;
  Item* cells[MaxSide * MaxSide] = {};  // cell (x, y) is entry x * 10 + y

 private:
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < columns && y < rows; }
};

}  // namespace kelvanor
