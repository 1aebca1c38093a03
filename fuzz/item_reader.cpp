// Item files of any content: loadItem never crashes, hangs or leaks, and an item it makes has
// a size and the file's name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Items/Item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen("fuzz_item.txt", "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  kelvanor::Item* item = kelvanor::loadItem("fuzz_item.txt");
  if (item != nullptr) {
    if (item->sizeX <= 0 || item->sizeY <= 0 || item->definitionName != L"fuzz_item.txt") {
      std::abort();
    }
    delete item;
  }
  return 0;
}
