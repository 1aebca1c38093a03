#pragma once
// Everything the player can carry, wear, loot, buy or sell. Items are defined by item files
// (the save-file text format, the root element naming the kind) and come into being only
// through loadItem.
#include <cstdint>
#include <string>

#include "Serializer/Serializable.h"
#include "objectcreator/ObjectCreator.h"

namespace kelvanor {

// Decides which equipment slot takes an item; stored as a 32-bit whole number. A file may
// give any number: codes without a slot are taken by no grid.
enum ItemKlassifikation : int32_t {
  RING = 1,
  RUESTUNG = 2,
  WAFFE = 3,
  SCHILD = 4,
  HELM = 5,
  UMHANG = 6,
  STIEFEL = 7,
  ARMSCHIENEN = 8,
  HANDSCHUHE = 9,
  GUERTEL = 10,
  AMULETT = 11,
  HOSE = 12,
  NICHTS = 13,
};

class Item : public serialize::Serializable<wchar_t> {
 public:
  ~Item() override = default;
  void serialize(serialize::Exchanger<wchar_t>& exchanger) override;

  std::wstring Bild_Pfad;    // texture name of the icon
  std::wstring Name;
  std::wstring Description;  // '#' breaks the line in the information window
  std::wstring definitionName;  // the item file it was loaded from; saves store items by it

  uint16_t anfStr = 0, anfDex = 0, anfCon = 0, anfCtr = 0, anfWis = 0, anfCha = 0;
  int16_t addStr = 0, addDex = 0, addCon = 0, addCtr = 0, addWis = 0, addCha = 0;
  int16_t addRK = 0;
  int16_t addResFeuer = 0, addResKaelte = 0, addResBlitz = 0, addResGift = 0, addResMagie = 0;
  int16_t addSchaden = 0;
  int16_t schadenFeuer = 0, schadenKaelte = 0, schadenBlitz = 0, schadenGift = 0,
          schadenMagie = 0;
  uint32_t preis = 0;
  float gewicht = 0.0f;
  int16_t sizeX = 0, sizeY = 0;  // in grid cells of 40 x 40 pixels
  int16_t gridX = 0, gridY = 0;  // top left cell in the grid that shows the item
  ItemKlassifikation klassifikation = static_cast<ItemKlassifikation>(0);
};

// The 13 kinds add nothing to Item; the root element of an item file names one of them.
class Amulett : public Item { public: ~Amulett() override; };
class Armschienen : public Item { public: ~Armschienen() override; };
class Guertel : public Item { public: ~Guertel() override; };
class Handschuhe : public Item { public: ~Handschuhe() override; };
class Helm : public Item { public: ~Helm() override; };
class Hose : public Item { public: ~Hose() override; };
class Ring : public Item { public: ~Ring() override; };
class Ruestung : public Item { public: ~Ruestung() override; };
class Schild : public Item { public: ~Schild() override; };
class Stiefel : public Item { public: ~Stiefel() override; };
class Umhang : public Item { public: ~Umhang() override; };
class Waffe : public Item { public: ~Waffe() override; };
class Nichts : public Item { public: ~Nichts() override; };

// The item factory, keyed by kind name (case-sensitive). Made and filled with the 13 kinds on
// first use, so it is ready whichever static initialisation asks for it first.
ObjectCreator<std::wstring, Item>& itemCreator();
void registerItemKinds(ObjectCreator<std::wstring, Item>& creator);

template <>
ObjectCreator<std::wstring, Item>& objectCreatorFor<Item>();

// A new item from the item file `name` (a path relative to the working directory, '\' or
// '/'), owned by the caller, or null. The path may not leave the working directory.
Item* loadItem(const std::string& name);

}  // namespace kelvanor
