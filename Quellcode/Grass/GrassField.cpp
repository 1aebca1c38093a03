#include "Grass/GrassField.h"

#include <algorithm>
#include <cmath>

#include "Platform/Random.h"

namespace kelvanor::grass {
namespace {

float clamp01(float v) { return v > 1 ? 1 : v > 0 ? v : 0; }  // NaN becomes 0

// 0 … 1 from a 15-bit draw.
float unit(platform::RandomGenerator& random) {
  return static_cast<float>(random.next()) / static_cast<float>(platform::RandomMax);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

DensityMap::DensityMap(int width, int height, std::vector<float> values)
    : width_(width), height_(height), values_(std::move(values)) {
  // The signs are tested before the casts, which would turn a negative size into a huge one. A map
  // that fails counts as empty.
  if (width_ <= 0 || height_ <= 0 ||
      values_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    width_ = height_ = 0;
    values_.clear();
    return;
  }
  for (float& v : values_) v = clamp01(v);
}

// Blends the four nearest texels. With 4 texels across, u = 0.5 gives fx = 1.5, half of texel 1
// and half of texel 2; near the border the clamp holds the edge texel's value.
float DensityMap::at(float u, float v) const {
  if (empty()) return 0;
  // Texel centres lie at (i + 0.5) / width.
  const float fx = std::clamp(u * width_ - 0.5f, 0.0f, static_cast<float>(width_ - 1));
  const float fy = std::clamp(v * height_ - 0.5f, 0.0f, static_cast<float>(height_ - 1));
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
  const float tx = fx - x0, ty = fy - y0;
  const float top = lerp(texel(x0, y0), texel(x1, y0), tx);
  const float bottom = lerp(texel(x0, y1), texel(x1, y1), tx);
  return lerp(top, bottom, ty);
}

float DensityMap::sample(const Bounds& map, float x, float z) const {
  if (map.empty() || x < map.minX || x > map.maxX || z < map.minZ || z > map.maxZ) return 0;
  return at((x - map.minX) / map.width(), (z - map.minZ) / map.depth());
}

float DensityMap::highest(const Bounds& map, const Bounds& area) const {
  if (empty() || map.empty()) return 0;
  const float minX = std::max(area.minX, map.minX), maxX = std::min(area.maxX, map.maxX);
  const float minZ = std::max(area.minZ, map.minZ), maxZ = std::min(area.maxZ, map.maxZ);
  if (minX > maxX || minZ > maxZ) return 0;
  // An interpolated value never exceeds the texels around it: take every texel whose
  // neighbourhood reaches into the area.
  auto texelRange = [](float lo, float hi, float mapLo, float mapSize, int texels, int& first,
                       int& last) {
    first = std::clamp(static_cast<int>(std::floor((lo - mapLo) / mapSize * texels - 0.5f)), 0, texels - 1);
    last = std::clamp(static_cast<int>(std::floor((hi - mapLo) / mapSize * texels - 0.5f)) + 1, 0, texels - 1);
  };
  int x0, x1, y0, y1;
  // With 8 texels over a map from 0 to 8, the area from 2 to 3 takes texels 1 to 3.
  texelRange(minX, maxX, map.minX, map.width(), width_, x0, x1);
  texelRange(minZ, maxZ, map.minZ, map.depth(), height_, y0, y1);
  float best = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) best = std::max(best, texel(x, y));
  return best;
}

PageGrid pageGrid(const Bounds& area, float pageSize) {
  PageGrid grid;
  if (!(pageSize > 0) || area.empty() || !std::isfinite(area.width()) || !std::isfinite(area.depth()))
    return grid;
  const float side = std::max(area.width(), area.depth());
  // Enlarges the pages where the longer side would need more than MaxPagesPerSide.
  pageSize = std::max(pageSize, side / PageGrid::MaxPagesPerSide);
  grid.area = area;
  grid.pageSize = pageSize;
  // A width of 100 with pages of 30 gives 4 columns. The small deduction keeps a rounding error
  // from adding a sliver page when the division comes out even.
  grid.columns = std::max(1, static_cast<int>(std::ceil(area.width() / pageSize - 1e-4f)));
  grid.rows = std::max(1, static_cast<int>(std::ceil(area.depth() / pageSize - 1e-4f)));
  return grid;
}

Bounds PageGrid::page(int column, int row) const {
  Bounds b;
  b.minX = area.minX + column * pageSize;
  b.minZ = area.minZ + row * pageSize;
  // The last page ends exactly at the area's edge: with 4 pages of 30 over 0 to 100 it runs from
  // 90 to 100.
  b.maxX = column == columns - 1 ? area.maxX : b.minX + pageSize;
  b.maxZ = row == rows - 1 ? area.maxZ : b.minZ + pageSize;
  return b;
}

int candidateBlades(float density, const Bounds& page) {
  if (!(density > 0) || page.empty()) return 0;
  const double wanted = static_cast<double>(density) * page.width() * page.depth();
  // Tested before the conversion, so an infinite or huge product never reaches lround.
  if (!(wanted < MaxBladesPerPage)) return MaxBladesPerPage;
  return static_cast<int>(std::lround(wanted));
}

std::vector<int> layerCandidates(const PageGrid& grid, float density, const DensityMap& map,
                                 const Bounds& mapBounds, long long* wanted) {
  std::vector<int> candidates(static_cast<std::size_t>(grid.count()), 0);
  long long total = 0;
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column) {
      const Bounds page = grid.page(column, row);
      // Pages the map leaves bare cost no draws.
      if (!map.empty() && !(map.highest(mapBounds, page) > 0)) continue;
      int& n = candidates[static_cast<std::size_t>(row) * grid.columns + column];
      n = candidateBlades(density, page);
      total += n;
    }
  if (wanted) *wanted = total;
  if (total > MaxBladesPerLayer)
    for (int& n : candidates) n = static_cast<int>(static_cast<long long>(n) * MaxBladesPerLayer / total);
  return candidates;
}

uint32_t pageSeed(uint32_t layerSeed, int column, int row) {
  // A small integer hash: neighbouring pages get unrelated streams.
  uint32_t h = layerSeed * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(column) * 0x85EBCA6Bu;
  h = (h ^ (h >> 13)) * 0xC2B2AE35u;
  h ^= static_cast<uint32_t>(row) * 0x27D4EB2Fu;
  h = (h ^ (h >> 16)) * 0x165667B1u;
  return h ^ (h >> 15);
}

std::vector<Blade> pageBlades(const Bounds& page, int candidates, const DensityMap& map,
                              const Bounds& mapBounds, const BladeSizes& sizes, uint32_t seed,
                              const HeightFunction& height) {
  std::vector<Blade> blades;
  if (candidates <= 0 || page.empty() || !height) return blades;
  candidates = std::min(candidates, MaxBladesPerPage);
  blades.reserve(static_cast<std::size_t>(candidates));
  platform::RandomGenerator random(seed);
  const bool mapped = !map.empty();
  for (int i = 0; i < candidates; ++i) {
    // All five draws come before any test, so a refused try does not shift the numbers the later
    // ones get.
    const float x = lerp(page.minX, page.maxX, unit(random));
    const float z = lerp(page.minZ, page.maxZ, unit(random));
    const float keep = unit(random);
    const float size = unit(random);
    const float turn = unit(random);
    if (x < mapBounds.minX || x > mapBounds.maxX || z < mapBounds.minZ || z > mapBounds.maxZ) continue;
    // The map's value is the chance to stay: 0.25 keeps about a quarter of the tries, 0 none. An
    // empty map is not asked and thins nothing.
    if (mapped && !(keep < map.sample(mapBounds, x, z))) continue;
    const std::optional<float> ground = height(x, z);
    if (!ground || !std::isfinite(*ground)) continue;
    Blade b;
    b.x = x;
    b.y = *ground;
    b.z = z;
    // One draw sets both sizes, so width and height move through their ranges together.
    b.width = lerp(sizes.minWidth, sizes.maxWidth, size);
    b.height = lerp(sizes.minHeight, sizes.maxHeight, size);
    b.yaw = turn * 3.14159265f;  // crossed quads repeat after half a turn
    // The shade follows the size: taller tufts a little lighter.
    b.shade = 0.85f + 0.15f * size;
    blades.push_back(b);
  }
  return blades;
}

}  // namespace kelvanor::grass
