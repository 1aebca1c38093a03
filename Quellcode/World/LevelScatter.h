#pragma once
// What the sector's grass records made, for those who look at the grass itself.
namespace kelvanor {
namespace grass {
class GrassPages;
}
class SectorGrass;

// The grass pages behind a sector's grass layer; null for a layer of another kind.
grass::GrassPages* sectorGrassPages(SectorGrass* grass);

}  // namespace kelvanor
