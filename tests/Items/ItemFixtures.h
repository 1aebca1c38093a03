#pragma once
// Item files for the tests, written below the working directory (item paths must be relative).
#include <filesystem>
#include <map>
#include <string>

#include "support/TestSupport.h"

namespace kelvanor::test {

// All 32 keys of an item file with distinct values; `root` names the kind.
inline std::map<std::string, std::string> itemKeys() {
  return {{"Bild_Pfad", "Item_Test.png"}, {"Name", "Testschwert"}, {"Description", "Zum Testen."},
          {"anfStr", "11"}, {"anfDex", "12"}, {"anfCon", "13"}, {"anfCtr", "14"}, {"anfWis", "15"},
          {"anfCha", "16"}, {"addStr", "1"}, {"addDex", "-2"}, {"addCon", "3"}, {"addCtr", "-4"},
          {"addWis", "5"}, {"addCha", "-6"}, {"addRK", "7"}, {"addResFeuer", "8"},
          {"addResKaelte", "9"}, {"addResBlitz", "10"}, {"addResGift", "-11"},
          {"addResMagie", "12"}, {"addSchaden", "13"}, {"schadenFeuer", "14"},
          {"schadenKaelte", "15"}, {"schadenBlitz", "16"}, {"schadenGift", "17"},
          {"schadenMagie", "18"}, {"preis", "4000000000"}, {"gewicht", "3.5"}, {"sizeX", "2"},
          {"sizeY", "3"}, {"klassifikation", "3"}};
}

inline std::string itemFile(const std::string& root, const std::map<std::string, std::string>& keys,
                            const std::string& lineEnd = "\r\n") {
  std::string text = "<" + root;
  for (const auto& [k, v] : keys) text += " " + k + "=\"" + v + "\"";
  return text + ">" + lineEnd + "</" + root + ">" + lineEnd;
}

// Writes the file under scratch/<folder>/ and gives its path relative to the working directory.
inline std::string writeItem(const std::string& folder, const std::string& name,
                             const std::string& bytes) {
  const auto dir = std::filesystem::current_path() / "scratch" / folder;
  writeFileBytes(dir / name, bytes);
  return "scratch/" + folder + "/" + name;
}

}  // namespace kelvanor::test
