/*
 * Reads item definitions from files and makes the matching kind of object. loadItem checks the
 * path, lets the serializer build the item and then rejects one without a usable size. The factory
 * behind itemCreator maps kind names to constructors and is filled on first use; serialize names
 * the fields exchanged with the file.
 */
#include "Items/Item.h"

#include "Base/Logbuch.h"
#include "Platform/Paths.h"
#include "Serializer/Exchanger.h"
#include "Serializer/Serializer.h"
#include "Base/StringConverter.h"

namespace kelvanor {

Amulett::~Amulett() = default;
Armschienen::~Armschienen() = default;
Guertel::~Guertel() = default;
Handschuhe::~Handschuhe() = default;
Helm::~Helm() = default;
Hose::~Hose() = default;
Ring::~Ring() = default;
Ruestung::~Ruestung() = default;
Schild::~Schild() = default;
Stiefel::~Stiefel() = default;
Umhang::~Umhang() = default;
Waffe::~Waffe() = default;
Nichts::~Nichts() = default;

// The labels are the field names in the item files, so renaming one changes the format. gridX,
// gridY and definitionName are not exchanged: placing sets the first two, loadItem the last.
void Item::serialize(serialize::Exchanger<wchar_t>& e) {
  e.exchange(Bild_Pfad, L"Bild_Pfad");
  e.exchange(Name, L"Name");
  e.exchange(Description, L"Description");
  e.exchange(anfStr, L"anfStr");
  e.exchange(anfDex, L"anfDex");
  e.exchange(anfCon, L"anfCon");
  e.exchange(anfCtr, L"anfCtr");
  e.exchange(anfWis, L"anfWis");
  e.exchange(anfCha, L"anfCha");
  e.exchange(addStr, L"addStr");
  e.exchange(addDex, L"addDex");
  e.exchange(addCon, L"addCon");
  e.exchange(addCtr, L"addCtr");
  e.exchange(addWis, L"addWis");
  e.exchange(addCha, L"addCha");
  e.exchange(addRK, L"addRK");
  e.exchange(addResFeuer, L"addResFeuer");
  e.exchange(addResKaelte, L"addResKaelte");
  e.exchange(addResBlitz, L"addResBlitz");
  e.exchange(addResGift, L"addResGift");
  e.exchange(addResMagie, L"addResMagie");
  e.exchange(addSchaden, L"addSchaden");
  e.exchange(schadenFeuer, L"schadenFeuer");
  e.exchange(schadenKaelte, L"schadenKaelte");
  e.exchange(schadenBlitz, L"schadenBlitz");
  e.exchange(schadenGift, L"schadenGift");
  e.exchange(schadenMagie, L"schadenMagie");
  e.exchange(preis, L"preis");
  e.exchange(gewicht, L"gewicht");
  e.exchange(sizeX, L"sizeX");
  e.exchange(sizeY, L"sizeY");
  // The enum travels as a plain number. The local starts with the current value and is copied back
  // afterwards, so the field survives an exchanger that only reads from it. With int32_t as its
  // fixed underlying type, the enum can hold any code the file gives.
  int32_t code = klassifikation;
  e.exchange(code, L"klassifikation");
  klassifikation = static_cast<ItemKlassifikation>(code);
}

namespace {

const char* const kSource = "Quellcode/Items/Item.cpp";

// One instance per kind gives the factory plain functions of the same type; the caller owns the
// new object.
template <typename Kind>
Item* make() {
  return new Kind();
}

}  // namespace

void registerItemKinds(ObjectCreator<std::wstring, Item>& creator) {
  creator.registerCreator(L"Amulett", &make<Amulett>);
  creator.registerCreator(L"Armschienen", &make<Armschienen>);
  creator.registerCreator(L"Guertel", &make<Guertel>);
  creator.registerCreator(L"Handschuhe", &make<Handschuhe>);
  creator.registerCreator(L"Helm", &make<Helm>);
  creator.registerCreator(L"Hose", &make<Hose>);
  creator.registerCreator(L"Ring", &make<Ring>);
  creator.registerCreator(L"Ruestung", &make<Ruestung>);
  creator.registerCreator(L"Schild", &make<Schild>);
  creator.registerCreator(L"Stiefel", &make<Stiefel>);
  creator.registerCreator(L"Umhang", &make<Umhang>);
  creator.registerCreator(L"Waffe", &make<Waffe>);
  creator.registerCreator(L"Nichts", &make<Nichts>);
}

ObjectCreator<std::wstring, Item>& itemCreator() {
  static ObjectCreator<std::wstring, Item> creator;
  // The comma expression turns the void call into a bool initialiser, so registration runs exactly
  // once, after `creator` is constructed, even when several threads arrive together.
  static const bool registered = (registerItemKinds(creator), true);
  (void)registered;
  return creator;
}

template <>
ObjectCreator<std::wstring, Item>& objectCreatorFor<Item>() {
  return itemCreator();
}

Item* loadItem(const std::string& name) {
  // Tested before anything is opened, so a name leading out of the directory is never read.
  if (!platform::staysInWorkingDirectory(platform::toPath(name))) {
    Logbuch::writeError(__LINE__,
                        "loadItem - Die Datei " + name +
                            " liegt nicht im Spielverzeichnis und wird nicht gelesen.",
                        kSource);
    return nullptr;
  }
  const std::wstring path = stringConverter->toWString(name);
  Item* item = Serializer::loadSingle<Item>(path);
  if (item == nullptr) return nullptr;
  // An item without cells could never be picked up again from the grid that holds it.
  if (item->sizeX <= 0 || item->sizeY <= 0) {
    // The literal is split after \xDF because a hex escape swallows all hex digits that follow,
    // and 'e' is one.
    Logbuch::writeError(__LINE__,
                        "loadItem - Der Gegenstand der Datei " + name +
                            " hat keine G\xF6\xDF" "e (sizeX, sizeY) und wird nicht erzeugt.",
                        kSource);
    delete item;
    return nullptr;
  }
  // Set only once the item has passed the checks; serialize does not fill it.
  item->definitionName = path;
  return item;
}

}  // namespace kelvanor
