// The sector records of scattered models and grass.
#include <OgreEntity.h>

#include <memory>
#include <optional>
#include <string>

#include "Creatures/CreatureServices.h"
#include "Grass/GrassPages.h"
#include "OgreFramework/OgreFramework.h"
#include "Platform/Random.h"
#include "World/Level.h"
#include "World/LevelScatter.h"
#include "World/Scatter.h"

namespace kelvanor {
namespace {

// Every sector's grass covers the centre sector and 30 units around it.
constexpr float GrassBounds = 130.0f;
// Scattered models have no body; a mass above 100000 would hold one still.
constexpr float ScatterMass = 100001.0f;

// The sector's grass layer as the sector drives it.
class SectorGrassPages : public SectorGrass {
 public:
  explicit SectorGrassPages(std::unique_ptr<grass::GrassPages> pages_) : pages(std::move(pages_)) {}
  void update() override { pages->update(); }
  void preload(float minX, float minZ, float maxX, float maxZ) override {
    pages->preloadGeometry({minX, minZ, maxX, maxZ});
  }
  void setVisible(bool visible) override { pages->setVisible(visible); }

  std::unique_ptr<grass::GrassPages> pages;
};

grass::FadeTechnique fadeOf(const sector::Aggregation2DRecord& r) {
  if (r.fadeByAlpha == 1 && r.fadeByShrinking == 1) return grass::FadeTechnique::AlphaGrow;
  if (r.fadeByAlpha == 1) return grass::FadeTechnique::Alpha;
  if (r.fadeByShrinking == 1) return grass::FadeTechnique::Grow;
  return grass::FadeTechnique::Default;
}

}  // namespace

grass::GrassPages* sectorGrassPages(SectorGrass* grass) {
  auto* own = dynamic_cast<SectorGrassPages*>(grass);
  return own ? own->pages.get() : nullptr;
}

// Seeded copies of one model, on the ground, without bodies. While the sector's bodies are
// still being built the ground is not there yet: the record waits for them.
void Level::make(const sector::Aggregation3DRecord& r, int32_t line) {
  if (deferBodies) {
    pendingScatter.emplace_back(r, line);
    return;
  }
  scatterNow(r, line, entityCounter);
}

void Level::finishScatter(int32_t& counter) {
  std::vector<std::pair<sector::Aggregation3DRecord, int32_t>> waiting;
  waiting.swap(pendingScatter);
  for (const auto& [record, line] : waiting) scatterNow(record, line, &counter);
}

void Level::scatterNow(const sector::Aggregation3DRecord& r, int32_t line, int32_t* counter) {
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  // A generator of the record's own: whatever else draws while the sector loads cannot move
  // a copy, and the game's shared sequence is left as it was.
  platform::RandomGenerator random(static_cast<uint32_t>(r.seed));
  const RayCast ray = services ? services->ray : RayCast();
  const scatter::GroundRay ground = [this, &ray](float x, float z) {
    return castOrMiss(ray, Ogre::Vector3(originX + x, scatter::RayTop, originZ + z),
                      Ogre::Vector3::NEGATIVE_UNIT_Y, scatter::RayLength, RayFaces::Both);
  };
  const std::vector<scatter::Copy> copies = scatter::place(r, random, ground);
  if (!framework) return;
  for (const scatter::Copy& c : copies) {
    if (counter) ++*counter;
    const std::string name = r.mesh + "_" + std::to_string(counter ? *counter : 0);
    physics::Body* noBody = nullptr;
    Ogre::Entity* entity =
        framework->createModel(noBody, name, r.mesh, originX + c.x, c.y, originZ + c.z, c.scale,
                               c.scale, c.scale, 0, c.yaw, 0, false, 0, 0, 0, ScatterMass);
    if (!entity) {
      // A missing mesh fails every copy alike: one report for the record.
      reportRecord(line, "the scattered model '" + name + "' (" + r.mesh + ") could not be made");
      return;
    }
    addModel(entity);
  }
}

// One grass layer, left hidden until the sector is activated.
void Level::make(const sector::Aggregation2DRecord& r, int32_t line) {
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  if (!framework || !framework->sceneManager) return;
  // Each sector its own blades, the same at every load.
  const uint32_t seed = static_cast<uint32_t>(sectorX) * 10007u + static_cast<uint32_t>(sectorZ);
  auto pages = std::make_unique<grass::GrassPages>(framework->sceneManager, framework->camera,
                                                   r.pageSize, seed);
  pages->setRange(r.viewRange);
  // Where the ray finds no ground no blade grows.
  pages->setHeightFunction([ray = services ? services->ray : RayCast()](float x, float z) -> std::optional<float> {
    const float d = castOrMiss(ray, Ogre::Vector3(x, scatter::RayTop, z), Ogre::Vector3::NEGATIVE_UNIT_Y,
                               scatter::RayLength, RayFaces::Both);
    if (d < 0) return std::nullopt;
    return scatter::RayTop - d;
  });
  grass::GrassLayer* layer = pages->addLayer(r.material);
  if (layer) {
    layer->setMinimumSize(r.minWidth, r.minHeight);
    layer->setMaximumSize(r.maxWidth, r.maxHeight);
    layer->setAnimationEnabled(r.sway == 1);
    layer->setSwayLength(r.swayLength);
    layer->setSwaySpeed(r.swaySpeed);
    layer->setSwayDistribution(r.swayDistribution);
    layer->setDensity(r.density);
    layer->setFadeTechnique(fadeOf(r));
    const grass::Bounds area{-GrassBounds, -GrassBounds, GrassBounds, GrassBounds};
    layer->setMapBounds(area);
    if (!layer->setDensityMap(r.densityMap))
      reportRecord(line, "the density map '" + r.densityMap + "' could not be read: no grass");
    // A tiny page size or a huge density would ask for endless work and memory: the layer
    // thins its grass to its bound.
    const long long wanted = layer->wantedBlades(area);
    if (wanted > grass::MaxBladesPerLayer)
      reportRecord(line, "the grass asks for " + std::to_string(wanted) + " blades, more than the " +
                             std::to_string(grass::MaxBladesPerLayer) + " of a layer: it is thinned to them");
  } else {
    reportRecord(line, "the grass material '" + r.material + "' does not exist: no grass");
  }
  pages->setVisible(false);
  grass.push_back(std::make_unique<SectorGrassPages>(std::move(pages)));
}

}  // namespace kelvanor
