#pragma once
// Our grass over the engine: square pages of blades around the camera, each page one vertex
// buffer, shown within a range of the camera. A layer names the material and says how the
// blades grow (sizes, density, density map, map bounds) and move (sway, fade at the range).
// Heights come from the caller's height function; where it finds no ground no blade grows.
//
// Pages are built by preloadGeometry only, for the area it is given, and again by every call
// of it: the caller asks for that whenever the ground under the area has changed. A hidden
// manager builds nothing and keeps no pages: what it was asked to preload, or showed before it
// was hidden, it builds when it is shown.
#include <OgreColourValue.h>
#include <OgreHardwareIndexBuffer.h>
#include <OgreMaterial.h>
#include <OgreVector.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Grass/GrassField.h"

namespace Ogre {
class Camera;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace kelvanor::grass {

enum class FadeTechnique { Default, Alpha, Grow, AlphaGrow };

class GrassPage;
class GrassPages;
struct GrassVertex;

// One kind of grass: what the setters gave it.
struct LayerSettings {
  std::string material;
  BladeSizes sizes;
  bool animated = false;
  float swayLength = 0, swaySpeed = 0, swayDistribution = 0;
  float density = 0;
  FadeTechnique fade = FadeTechnique::Default;
  Bounds mapBounds;
  std::string densityMapFile;
};

class GrassLayer {
 public:
  GrassLayer(const GrassLayer&) = delete;
  GrassLayer& operator=(const GrassLayer&) = delete;
  ~GrassLayer();

  void setMinimumSize(float width, float height);
  void setMaximumSize(float width, float height);
  void setAnimationEnabled(bool on);
  void setSwayLength(float length);
  void setSwaySpeed(float speed);
  void setSwayDistribution(float distribution);
  // Candidate blades per square unit; ≤ 0: no grass.
  void setDensity(float density);
  void setFadeTechnique(FadeTechnique fade);
  void setMapBounds(const Bounds& bounds);
  // An image of the resource group; its brightness is the density. False, and no grass from
  // this layer, when it cannot be read.
  bool setDensityMap(const std::string& file, const std::string& group = "General");

  // The blades its pages over the area would try before the layer's bound cuts them
  // (MaxBladesPerLayer); 0 for a layer that grows nothing.
  long long wantedBlades(const Bounds& area) const;

  const LayerSettings& settings() const { return settings_; }
  const DensityMap& densityMap() const { return map_; }
  // The material the pages draw with: a copy of the layer's with the sway and fade program,
  // or the layer's own where the render system has no GLSL.
  const Ogre::MaterialPtr& drawMaterial() const { return drawMaterial_; }

 private:
  friend class GrassPages;
  GrassLayer(GrassPages& owner, Ogre::MaterialPtr material, std::size_t index);
  // Sway, fade, camera and time for the program; nothing without it.
  void updateProgram(const Ogre::Vector3& camera, const Ogre::ColourValue& light, float range, double seconds);

  GrassPages& owner_;
  std::size_t index_;
  LayerSettings settings_;
  DensityMap map_;
  bool mapFailed_ = false;
  Ogre::MaterialPtr drawMaterial_;
  bool programmed_ = false;
};

class GrassPages {
 public:
  GrassPages(Ogre::SceneManager* scene, Ogre::Camera* camera, float pageSize, uint32_t seed = 1);
  ~GrassPages();
  GrassPages(const GrassPages&) = delete;
  GrassPages& operator=(const GrassPages&) = delete;

  // The one detail level: pages nearer than the range to the camera are shown; ≤ 0: none.
  void setRange(float range);
  void setHeightFunction(HeightFunction height);
  // A layer drawn with the material of the group "General"; null when there is none.
  GrassLayer* addLayer(const std::string& material);

  void setVisible(bool visible);
  bool isVisible() const { return visible_; }
  // Builds every page over the area anew, now or, while hidden, when shown.
  void preloadGeometry(const Bounds& area);
  // Per frame: shows the pages within range of the camera and moves the sway on. Nothing while
  // hidden.
  void update();

  float pageSize() const { return pageSize_; }
  float range() const { return range_; }
  const std::vector<std::unique_ptr<GrassLayer>>& layers() const { return layers_; }
  std::size_t pageCount() const { return pages_.size(); }
  std::size_t shownPageCount() const;
  // How often pages were built; the blades of every page now built, layer after layer.
  int buildCount() const { return builds_; }
  std::vector<Blade> blades() const;

 private:
  friend class GrassLayer;
  struct Page {
    Bounds bounds;
    Ogre::SceneNode* node = nullptr;
    std::vector<GrassPage*> parts;  // one per layer with blades here
  };
  void clearPages();
  void build(const Bounds& area);
  void logBuild() const;
  void buildPage(const PageGrid& grid, int column, int row, const std::vector<std::vector<int>>& candidates);
  void placeShown();
  Ogre::ColourValue groundLight() const;
  // Indices of at least this many blades, shared by every page (their pattern is the same).
  const Ogre::HardwareIndexBufferSharedPtr& indicesFor(std::size_t blades);

  Ogre::SceneManager* scene_;
  Ogre::Camera* camera_;
  float pageSize_;
  uint32_t seed_;
  float range_ = 0;
  HeightFunction height_;
  bool visible_ = true;
  std::optional<Bounds> pending_;  // to build when shown
  Bounds built_;
  Ogre::SceneNode* root_ = nullptr;
  std::vector<std::unique_ptr<GrassLayer>> layers_;
  std::vector<Page> pages_;
  int builds_ = 0;
  Ogre::HardwareIndexBufferSharedPtr indices_;
  std::size_t indexedBlades_ = 0;
  std::vector<GrassVertex> scratch_;  // corners of the page being built
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  uint32_t id_;
};

}  // namespace kelvanor::grass
