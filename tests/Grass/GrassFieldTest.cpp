// Where grass grows, without the engine: density-map sampling, the page grid, blades per page,
// and the blades of a page.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "Grass/GrassField.h"

using namespace kelvanor::grass;

namespace {

const Bounds Map{-130, -130, 130, 130};

// Two by two texels: 0 and 1 on the top row, 0.5 and 0.25 on the bottom one.
DensityMap fourTexels() { return DensityMap(2, 2, {0.0f, 1.0f, 0.5f, 0.25f}); }

std::optional<float> flat(float, float) { return 2.0f; }

}  // namespace

TEST(DensityMap, SamplesBetweenTexelCentresAndHoldsTheEdges) {
  const DensityMap map = fourTexels();
  struct Case {
    float u, v, expected;
  };
  const Case cases[] = {
      {0.25f, 0.25f, 0.0f},    // the centre of the top left texel
      {0.75f, 0.25f, 1.0f},    // top right
      {0.25f, 0.75f, 0.5f},    // bottom left
      {0.75f, 0.75f, 0.25f},   // bottom right
      {0.5f, 0.25f, 0.5f},     // half way along the top row
      {0.5f, 0.5f, 0.4375f},   // the middle of all four
      {0.0f, 0.0f, 0.0f},      // beyond the outer centres the edge texel holds
      {1.0f, 0.0f, 1.0f},
      {1.0f, 1.0f, 0.25f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(map.at(c.u, c.v), c.expected) << c.u << ", " << c.v;
}

TEST(DensityMap, WorldPlacesSpreadOverTheMapBounds) {
  const DensityMap map = fourTexels();
  // The image's left edge at x = −130, its top row at z = −130.
  EXPECT_FLOAT_EQ(map.sample(Map, -65, -65), 0.0f);
  EXPECT_FLOAT_EQ(map.sample(Map, 65, -65), 1.0f);
  EXPECT_FLOAT_EQ(map.sample(Map, -65, 65), 0.5f);
  EXPECT_FLOAT_EQ(map.sample(Map, 0, 0), 0.4375f);
  // Outside the bounds nothing grows.
  EXPECT_EQ(map.sample(Map, 130.5f, 0), 0.0f);
  EXPECT_EQ(map.sample(Map, 0, -131), 0.0f);
  EXPECT_EQ(map.sample({0, 0, 0, 10}, 0, 5), 0.0f) << "an empty map area";
}

TEST(DensityMap, TheHighestValueOfAnAreaBoundsEverySampleInIt) {
  const DensityMap map = fourTexels();
  EXPECT_FLOAT_EQ(map.highest(Map, Map), 1.0f);
  // Around the top left texel's centre the interpolation already reaches its neighbours.
  EXPECT_GE(map.highest(Map, {-100, -100, -60, -60}), map.sample(Map, -60, -60));
  EXPECT_EQ(map.highest(Map, {200, 200, 300, 300}), 0.0f) << "outside the map";
  // A map that is 0 on the left half only: the left pages cost no draws.
  const DensityMap right(4, 1, {0, 0, 0, 1});
  EXPECT_EQ(right.highest(Map, {-130, -130, -70, 130}), 0.0f);
  EXPECT_EQ(right.highest(Map, {-10, -130, 10, 130}), 0.0f) << "0 up to the third texel's centre";
  EXPECT_GT(right.highest(Map, {30, -130, 40, 130}), 0.0f);
  // Sampled over the area, nothing comes above what highest says.
  for (float x = -130; x <= 130; x += 3.7f)
    for (float z = -130; z <= 130; z += 5.3f) {
      const Bounds around{x - 10, z - 10, x + 10, z + 10};
      EXPECT_LE(map.sample(Map, x, z), map.highest(Map, around) + 1e-6f);
    }
}

TEST(DensityMap, BadSizesAndValuesGiveAnEmptyOrClampedMap) {
  EXPECT_TRUE(DensityMap(2, 2, {1, 1, 1}).empty());
  EXPECT_TRUE(DensityMap(0, 0, {}).empty());
  EXPECT_EQ(DensityMap().at(0.5f, 0.5f), 0.0f);
  const DensityMap clamped(2, 1, {-1.0f, 7.0f});
  EXPECT_EQ(clamped.at(0, 0), 0.0f);
  EXPECT_EQ(clamped.at(1, 0), 1.0f);
  EXPECT_EQ(DensityMap(1, 1, {std::nanf("")}).at(0, 0), 0.0f);
}

TEST(PageGrid, PagesOverTheBoundsAndNoneForBadSizes) {
  struct Case {
    float pageSize;
    int columns, rows;
    float lastWidth;
  };
  const Case cases[] = {
      {20, 13, 13, 20},
      {30, 9, 9, 20},     // 8 × 30 = 240: the last page is cut to 20
      {260, 1, 1, 260},
      {500, 1, 1, 260},   // larger than the area: one page
      {0, 0, 0, 0},       // no grass, and no division by zero
      {-5, 0, 0, 0},
      {std::nanf(""), 0, 0, 0},
      // So small that a side would take thousands: raised to fit MaxPagesPerSide pages.
      {0.01f, PageGrid::MaxPagesPerSide, PageGrid::MaxPagesPerSide, 260.0f / PageGrid::MaxPagesPerSide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageSize);
    const PageGrid grid = pageGrid(Map, c.pageSize);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_EQ(grid.rows, c.rows);
    if (grid.count() == 0) continue;
    const Bounds last = grid.page(grid.columns - 1, grid.rows - 1);
    EXPECT_NEAR(last.width(), c.lastWidth, 1e-3f);
    EXPECT_FLOAT_EQ(last.maxX, 130);
    EXPECT_FLOAT_EQ(last.maxZ, 130);
    EXPECT_FLOAT_EQ(grid.page(0, 0).minX, -130);
  }
  EXPECT_EQ(pageGrid({0, 0, 0, 10}, 5).count(), 0) << "an empty area";
}

TEST(BladesPerPage, DensityTimesAreaUpToWhatSixteenBitIndicesHold) {
  const Bounds page{0, 0, 20, 20};
  struct Case {
    float density;
    int expected;
  };
  const Case cases[] = {
      {0.06f, 24}, {1.0f, 400}, {0.001f, 0}, {0.0f, 0}, {-1.0f, 0}, {std::nanf(""), 0},
      {100.0f, MaxBladesPerPage}, {1e30f, MaxBladesPerPage},
  };
  for (const Case& c : cases) EXPECT_EQ(candidateBlades(c.density, page), c.expected) << c.density;
  EXPECT_EQ(candidateBlades(1.0f, {0, 0, 20, 5}), 100) << "a page cut at the edge";
  EXPECT_LE(MaxBladesPerPage * CornersPerBlade, 65535);
}

TEST(PageBlades, AreStableForTheSeedAndDifferBetweenPages) {
  const DensityMap none;
  const BladeSizes sizes{0.5f, 0.4f, 1.5f, 0.9f};
  const Bounds page{0, 0, 20, 20};
  const auto first = pageBlades(page, 50, none, Map, sizes, pageSeed(7, 6, 6), flat);
  const auto again = pageBlades(page, 50, none, Map, sizes, pageSeed(7, 6, 6), flat);
  ASSERT_EQ(first.size(), 50u) << "without a map every candidate grows";
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].x, again[i].x);
    EXPECT_EQ(first[i].z, again[i].z);
    EXPECT_EQ(first[i].height, again[i].height);
    EXPECT_EQ(first[i].yaw, again[i].yaw);
  }
  const auto neighbour = pageBlades(page, 50, none, Map, sizes, pageSeed(7, 7, 6), flat);
  EXPECT_NE(neighbour[0].x, first[0].x);
  EXPECT_NE(pageSeed(7, 6, 7), pageSeed(7, 7, 6));
  EXPECT_NE(pageSeed(8, 6, 6), pageSeed(7, 6, 6));

  for (const Blade& b : first) {
    EXPECT_TRUE(b.x >= 0 && b.x <= 20 && b.z >= 0 && b.z <= 20);
    EXPECT_EQ(b.y, 2.0f);
    EXPECT_TRUE(b.width >= 0.5f && b.width <= 1.5f) << b.width;
    EXPECT_TRUE(b.height >= 0.4f && b.height <= 0.9f) << b.height;
  }
}

TEST(PageBlades, TheMapDecidesHowManyGrowAndChangingItMovesNoOther) {
  const BladeSizes sizes{1, 1, 1, 1};
  const Bounds page{-20, -20, 20, 20};
  const int candidates = 4000;
  const auto count = [&](const DensityMap& map) {
    return pageBlades(page, candidates, map, Map, sizes, 99, flat).size();
  };
  EXPECT_EQ(count(DensityMap(1, 1, {0.0f})), 0u);
  EXPECT_EQ(count(DensityMap(1, 1, {1.0f})), static_cast<std::size_t>(candidates));
  // About the map's share: 4000 draws keep a quarter within a few percent.
  EXPECT_NEAR(static_cast<double>(count(DensityMap(1, 1, {0.25f}))), candidates * 0.25, candidates * 0.03);

  // More density somewhere only adds blades: those of the thinner map are all still there.
  const auto thin = pageBlades(page, candidates, DensityMap(1, 1, {0.3f}), Map, sizes, 99, flat);
  const auto thick = pageBlades(page, candidates, DensityMap(1, 1, {0.6f}), Map, sizes, 99, flat);
  std::size_t found = 0, t = 0;
  for (const Blade& b : thin) {
    while (t < thick.size() && (thick[t].x != b.x || thick[t].z != b.z)) ++t;
    found += t < thick.size() ? 1 : 0;
  }
  EXPECT_EQ(found, thin.size());
}

TEST(PageBlades, NoBladeWhereThereIsNoGroundOrOutsideTheMapBounds) {
  const DensityMap none;
  const BladeSizes sizes{1, 1, 1, 1};
  // Ground only on the half with x < 10.
  const HeightFunction halfGround = [](float x, float) -> std::optional<float> {
    if (x < 10) return 3.0f;
    return std::nullopt;
  };
  const auto blades = pageBlades({0, 0, 20, 20}, 400, none, Map, sizes, 5, halfGround);
  EXPECT_GT(blades.size(), 150u);
  EXPECT_LT(blades.size(), 250u);
  for (const Blade& b : blades) {
    EXPECT_LT(b.x, 10);
    EXPECT_EQ(b.y, 3.0f) << "never the 501 of a missed ray";
  }
  const HeightFunction notFinite = [](float, float) { return std::optional<float>(std::nanf("")); };
  EXPECT_TRUE(pageBlades({0, 0, 20, 20}, 100, none, Map, sizes, 5, notFinite).empty());
  EXPECT_TRUE(pageBlades({0, 0, 20, 20}, 100, none, Map, sizes, 5, HeightFunction()).empty());

  // A page reaching over the map's edge keeps only the blades inside it.
  const auto edge = pageBlades({120, 0, 140, 20}, 400, none, Map, sizes, 5, flat);
  EXPECT_FALSE(edge.empty());
  for (const Blade& b : edge) EXPECT_LE(b.x, 130);
}
