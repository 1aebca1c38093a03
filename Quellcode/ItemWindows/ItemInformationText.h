#pragma once
// What the item popup shows of an item, apart from the window: the label and value texts that
// the item's values call for, at their places on a view of 1024 × 764, and the description cut
// into lines of at most 80 characters ('#' breaks a line).
#include <string>
#include <vector>

namespace kelvanor {

class Item;

struct InfoText {
  int x = 0;
  int y = 0;
  int width = 0;
  std::string caption;  // UTF-8
  bool operator==(const InfoText& o) const {
    return x == o.x && y == o.y && width == o.width && caption == o.caption;
  }
};

// In the order they are drawn; the labels carry blanks where their values lie over them.
std::vector<InfoText> itemInformationRows(const Item& item);

// The description's lines, at least one (an empty description gives one empty line). A line
// longer than 80 characters is cut at its last blank; with no blank, the rest stays one line.
std::vector<std::wstring> descriptionLines(const std::wstring& description);

}  // namespace kelvanor
