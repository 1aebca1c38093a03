#pragma once
// The rules of the item windows that need no window: which grid takes which item class, which
// cell lies under a screen point, what gold and a merchant's purse may do, and how a holder's
// list is written back from what its grid shows. The windows and their tests share them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor {

class Item;

inline constexpr int CellPixels = 40;
// The item windows' skins start their client area 10 pixels right of and below the corner,
// and every grid is drawn inside it.
inline constexpr int ClientBorder = 10;
// The price limit of every drop that is no sale to a merchant.
inline constexpr uint32_t NoPriceLimit = 999999999;

inline constexpr const char* MultipleItem = "MULTIPLE_ITEM";
inline constexpr const char* UniqueItem = "UNIQUE_ITEM";

// The class keywords of the grids ("ALL", "RING", "ARMOR", "JEWELLERY", …) against an item's
// klassifikation. A code outside 1 … 13 is refused with "_itemKlasse not defined !!!".
bool acceptsItemClass(const std::string& itemClass, int32_t klassifikation);

// A grid's cells on the screen: the corner of its first cell and its size in cells.
struct GridArea {
  int left = 0;
  int top = 0;
  int columns = 0;
  int rows = 0;
  bool unique = false;  // one item at cell (0, 0), whatever cell the point is over
};

struct Cell {
  int column = 0;
  int row = 0;
  bool operator==(const Cell& o) const { return column == o.column && row == o.row; }
};

// The point lies on a drawn cell: [left, left + 40 columns) × [top, top + 40 rows). A point with
// x or y of 0 never does.
bool areaContains(const GridArea& area, int x, int y);
std::optional<Cell> cellAt(const GridArea& area, int x, int y);

// Money of a trade: the player's gold is a signed 32-bit number that scripts may drive below 0;
// prices are unsigned. Sums stop at the ends of the signed range instead of wrapping.
bool canAfford(int32_t gold, uint32_t preis);
int32_t addMoney(int32_t value, int64_t amount);
// A merchant buys up to its money; a plain chest (money 0) takes only what costs nothing.
uint32_t saleLimit(int32_t money);

// The weight of what the items weigh together.
float weightOf(const std::vector<Item*>& items);

// The list of a holder after a drop: what its grid shows, in the grid's order, then the items
// that found no cell when the window opened (they are never lost).
std::vector<Item*> writtenBack(const std::vector<Item*>& shown, const std::vector<Item*>& unplaced);

}  // namespace kelvanor
