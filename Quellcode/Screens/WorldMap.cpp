/*
 * Builds the world map by handing its names and style to InformationScreen.
 */
#include "Screens/WorldMap.h"

namespace kelvanor {

WorldMap::WorldMap(Game* shown)
    : InformationScreen(shown, {"WorldMap", "WorldMap", {"Worldmap", screenFont, "", ""}, "WorldMapCheckGui"}) {}

}  // namespace kelvanor
