#pragma once
// Where grass grows, without the engine: the page grid over an area, the density map, and the
// blades of one page. Every page draws from a generator seeded for that page alone, so a page
// comes out the same whenever it is built again.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kelvanor::grass {

// An area on the ground, in world units.
struct Bounds {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  float width() const { return maxX - minX; }
  float depth() const { return maxZ - minZ; }
  bool empty() const { return !(maxX > minX && maxZ > minZ); }
};

// Grass density 0 … 1 over the layer's map bounds: the image's left edge lies at minX, its top
// row at minZ. Between the texel centres the values are interpolated; beyond them the edge holds.
class DensityMap {
 public:
  DensityMap() = default;
  // Row by row from the top; values outside 0 … 1 are clamped.
  DensityMap(int width, int height, std::vector<float> values);

  bool empty() const { return values_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // At (u, v) of the unit square: u from left to right, v from top to bottom.
  float at(float u, float v) const;
  // At world (x, z) of a map spread over the bounds; 0 outside them.
  float sample(const Bounds& map, float x, float z) const;
  // The highest value any point of the area can get (0 when the area lies outside the map).
  float highest(const Bounds& map, const Bounds& area) const;

 private:
  float texel(int x, int y) const { return values_[static_cast<std::size_t>(y) * width_ + x]; }
  int width_ = 0, height_ = 0;
  std::vector<float> values_;
};

// The pages over an area: columns along x, rows along z, each pageSize square; the last column
// and row are cut at the area's edge. No pages for a page size ≤ 0 or an empty area; a page
// size so small that a side would take more than MaxPagesPerSide is raised to fit them. Each
// shown page is one draw and one visibility test per frame: their number stays small.
struct PageGrid {
  static constexpr int MaxPagesPerSide = 32;
  Bounds area;
  float pageSize = 0;
  int columns = 0, rows = 0;

  int count() const { return columns * rows; }
  Bounds page(int column, int row) const;
};
PageGrid pageGrid(const Bounds& area, float pageSize);

// A page is drawn as one buffer of 16-bit indices: eight corners per blade (two crossed quads).
constexpr int CornersPerBlade = 8;
constexpr int MaxBladesPerPage = 65535 / CornersPerBlade;

// The blades a page tries to place: density per square unit times its area, at most
// MaxBladesPerPage; none for a density ≤ 0. Each is then kept with the map's density at its
// place, so a page holds density × area × map value blades on average.
int candidateBlades(float density, const Bounds& page);

// A layer tries at most this many blades over all its pages, whatever its density and page
// size ask: each costs a height ray, and each kept one eight corners (at most 16 MB of them).
constexpr int MaxBladesPerLayer = 65536;

// The blades each page of the grid tries, row by row: candidateBlades, and none where the map
// leaves the page bare (without a map none is bare). When together they come to more than
// MaxBladesPerLayer, every page's share is cut in the same proportion, so that the layer stays
// within it and its grass thins evenly. `wanted` receives what they came to before the cut.
std::vector<int> layerCandidates(const PageGrid& grid, float density, const DensityMap& map,
                                 const Bounds& mapBounds, long long* wanted = nullptr);

struct BladeSizes {
  float minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

struct Blade {
  float x = 0, y = 0, z = 0;  // foot, world units
  float width = 0, height = 0;
  float yaw = 0;    // radians, turn of the crossed quads
  float shade = 1;  // brightness 0.85 … 1, so that the meadow is not one flat colour
};

// The ground height at world (x, z); nothing where there is no ground (no blade grows there).
using HeightFunction = std::function<std::optional<float>(float x, float z)>;

// The seed of one page from the layer's seed and the page's place in the grid.
uint32_t pageSeed(uint32_t layerSeed, int column, int row);

// The blades of one page. Every candidate draws the same five numbers whether it is kept or
// not, so a changed map adds or takes blades without moving the others. Without a map (empty)
// every candidate is kept; blades outside the map bounds are not.
std::vector<Blade> pageBlades(const Bounds& page, int candidates, const DensityMap& map,
                              const Bounds& mapBounds, const BladeSizes& sizes, uint32_t seed,
                              const HeightFunction& height);

}  // namespace kelvanor::grass
