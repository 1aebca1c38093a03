/*
 * Answers the class, cell, money and weight questions of the item windows without keeping anything
 * between calls. Sums of money are formed in 64 bits and clamped before they return to 32 bits.
 * Screen points are tested against the grid before they become a cell.
 */
#include "ItemWindows/ItemRules.h"

#include <algorithm>
#include <limits>

#include "Items/Item.h"
#include "Platform/Console.h"

namespace kelvanor {

namespace {

// The group keyword that also takes each class, by code 1 … 13 ("" where there is none).
struct ClassNames {
  const char* own;
  const char* group;
};
constexpr ClassNames kClasses[13] = {
    {"RING", "JEWELLERY"}, {"RUESTUNG", "ARMOR"},    {"WAFFE", ""},           {"SCHILD", "ARMOR"},
    {"HELM", "ARMOR"},     {"UMHANG", "CLOTHES"},    {"STIEFEL", "CLOTHES"},  {"ARMSCHIENEN", "ARMOR"},
    {"HANDSCHUHE", "ARMOR"}, {"GUERTEL", "CLOTHES"}, {"AMULETT", "JEWELLERY"}, {"HOSE", "CLOTHES"},
    {"NICHTS", ""},
};

}  // namespace

bool acceptsItemClass(const std::string& itemClass, int32_t klassifikation) {
  if (klassifikation < 1 || klassifikation > 13) {
    platform::consoleLine("_itemKlasse not defined !!!");
    return false;
  }
  // Codes start at 1 and the table at 0: code 5 reads entry 4, HELM, which the keywords "ALL",
  // "HELM" and "ARMOR" take.
  const ClassNames& names = kClasses[klassifikation - 1];
  return itemClass == "ALL" || itemClass == names.own || (*names.group && itemClass == names.group);
}

bool areaContains(const GridArea& area, int x, int y) {
  if (x == 0 || y == 0) return false;
  return x >= area.left && x < area.left + area.columns * CellPixels && y >= area.top &&
         y < area.top + area.rows * CellPixels;
}

std::optional<Cell> cellAt(const GridArea& area, int x, int y) {
  // Tested before dividing: a point 10 pixels left of the grid would otherwise give -10 / 40 = 0,
  // the first column. Inside, an offset of 45 pixels gives column 1.
  if (!areaContains(area, x, y)) return std::nullopt;
  if (area.unique) return Cell{0, 0};
  return Cell{(x - area.left) / CellPixels, (y - area.top) / CellPixels};
}

// Without the widening, gold of -1 would be converted to the unsigned 4294967295 and cover every
// price.
bool canAfford(int32_t gold, uint32_t preis) { return static_cast<int64_t>(gold) >= static_cast<int64_t>(preis); }

// A negative amount charges. 2147483600 plus 100 stops at 2147483647.
int32_t addMoney(int32_t value, int64_t amount) {
  const int64_t sum = static_cast<int64_t>(value) + amount;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A bare cast would turn -5 into a limit of 4294967291.
uint32_t saleLimit(int32_t money) { return money > 0 ? static_cast<uint32_t>(money) : 0u; }

// The list must hold no null pointers; an empty one weighs 0.
float weightOf(const std::vector<Item*>& items) {
  float sum = 0;
  for (const Item* item : items) sum += item->gewicht;
  return sum;
}

std::vector<Item*> writtenBack(const std::vector<Item*>& shown, const std::vector<Item*>& unplaced) {
  std::vector<Item*> list = shown;
  list.insert(list.end(), unplaced.begin(), unplaced.end());
  return list;
}

}  // namespace kelvanor
