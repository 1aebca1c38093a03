// The item grid: where items land, what does not fit, and how one-cell slots hold larger items.
#include <gtest/gtest.h>

#include <vector>

#include "Items/Item.h"
#include "Items/ItemGrid.h"

namespace kelvanor {
namespace {

Item sized(int x, int y) {
  Item item;
  item.sizeX = static_cast<int16_t>(x);
  item.sizeY = static_cast<int16_t>(y);
  return item;
}

// Counts cells, not items: one item of 2 x 2 counts as four.
int usedCells(const ItemGrid& grid) {
  int n = 0;
  for (const Item* cell : grid.cells) n += cell != nullptr;
  return n;
}

TEST(ItemGrid, FillsColumnByColumnAndRefusesWhatCannotFit) {
  struct Case {
    const char* what;
    int columns, rows;
    std::vector<std::pair<int, int>> sizes;
    // Column first, then row. In the first case two items of height 3 fill the six rows of column
    // 0, so the third starts at (2, 0).
    std::vector<std::pair<int, int>> places;  // (-1, -1): refused
  };
  const Case cases[] = {
      {"three 2 x 3 in 8 x 6", 8, 6, {{2, 3}, {2, 3}, {2, 3}}, {{0, 0}, {0, 3}, {2, 0}}},
      {"3 x 1 in two columns", 2, 6, {{3, 1}}, {{-1, -1}}},
      {"1 x 7 in six rows", 6, 6, {{1, 7}}, {{-1, -1}}},
      {"full 2 x 2 then one more", 2, 2, {{2, 2}, {1, 1}}, {{0, 0}, {-1, -1}}},
      {"small ones fill the first column first", 2, 3, {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
       {{0, 0}, {0, 1}, {0, 2}, {1, 0}}},
  };
  for (const Case& c : cases) {
    ItemGrid grid;
    grid.init(c.columns, c.rows);
    std::vector<Item> items;
    // All items are made before the first is placed. The grid holds pointers to them, and a vector
    // that grows later would move them.
    for (auto [x, y] : c.sizes) items.push_back(sized(x, y));
    for (std::size_t i = 0; i < items.size(); ++i) {
      const bool placed = grid.placeFirstFree(&items[i]);
      if (c.places[i].first < 0) {
        EXPECT_FALSE(placed) << c.what << " #" << i;
        continue;
      }
      ASSERT_TRUE(placed) << c.what << " #" << i;
      // The coordinates become int so that both pairs have the same type.
      EXPECT_EQ(std::make_pair(int{items[i].gridX}, int{items[i].gridY}), c.places[i]) << c.what << " #" << i;
    }
  }
}

TEST(ItemGrid, ASlotOfOneCellHoldsALargerItemInItsOnlyCell) {
  ItemGrid slot;
  slot.init(1, 1);
  Item sword = sized(2, 3);
  // A place other than 0 beforehand shows that placeAt sets it.
  sword.gridX = 4;
  slot.placeAt(&sword, 0, 0);
  EXPECT_EQ(slot.cells[0], &sword);
  EXPECT_EQ(usedCells(slot), 1) << "nothing written outside the grid";
  EXPECT_EQ(sword.gridX, 0);
  EXPECT_EQ(sword.gridY, 0);
}

TEST(ItemGrid, RemoveFreesOnlyTheItemsOwnCells) {
  ItemGrid grid;
  grid.init(4, 4);
  // a covers (0, 0) to (1, 1), which leaves (0, 2) as the first free cell for b.
  Item a = sized(2, 2), b = sized(1, 1), stranger = sized(1, 1);
  ASSERT_TRUE(grid.placeFirstFree(&a));
  ASSERT_TRUE(grid.placeFirstFree(&b));
  EXPECT_EQ(grid.at(0, 2), &b);
  // The stranger was not placed, so remove has to go by the item itself and not by the position
  // stored in it.
  grid.remove(&stranger);
  EXPECT_EQ(usedCells(grid), 5) << "an item the grid does not hold changes nothing";
  // An item's own cells count as taken, even when the question is about that same item.
  EXPECT_FALSE(grid.isFree(&a, 0, 0));
  grid.remove(&a);
  EXPECT_TRUE(grid.isFree(&a, 0, 0));
  EXPECT_EQ(a.gridX, 0) << "the item keeps its place";
  EXPECT_EQ(usedCells(grid), 1);
  // At (0, 1) the item would cover rows 1 and 2 and so meet b.
  EXPECT_FALSE(grid.isFree(&a, 0, 1)) << "b still lies at (0, 2)";
}

TEST(ItemGrid, SidesAreKeptWithinTheTable) {
  struct Case {
    int columns, rows, wantColumns, wantRows;
  };
  // Sides end up between 1 and 10: 12 becomes 10, while 0 and -4 become 1.
  for (const Case& c : {Case{12, 3, 10, 3}, Case{0, -4, 1, 1}, Case{10, 10, 10, 10}}) {
    ItemGrid grid;
    grid.init(c.columns, c.rows);
    EXPECT_EQ(grid.columns, c.wantColumns);
    EXPECT_EQ(grid.rows, c.wantRows);
  }
  ItemGrid big;
  big.init(50, 50);
  // 50 x 50 is held to 10 x 10, so 100 items fit and the last of the 101 is refused.
  std::vector<Item> many(101, sized(1, 1));
  int placed = 0;
  for (Item& item : many) placed += big.placeFirstFree(&item);
  EXPECT_EQ(placed, 100);
  // The grid is full, so a null here can just mean that the column lies outside 0 to 9.
  EXPECT_EQ(big.at(10, 0), nullptr);
  EXPECT_EQ(big.at(-1, 0), nullptr);
}

}  // namespace
}  // namespace kelvanor
