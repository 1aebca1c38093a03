// The sector records of characters, creatures and chests.
#include "Level.h"

namespace kelvanor {

// A talking character with its DialogPartner (comes with the creatures).
void Level::make(const sector::FigurRecord&, int32_t) {}

// A creature of one of the seven kinds with its items (comes with the creatures).
void Level::make(const sector::CreatureRecord&, int32_t) {}

// A chest or a merchant's stock (comes with the creatures and items).
void Level::make(const sector::KisteRecord&, int32_t) {}

}  // namespace kelvanor
