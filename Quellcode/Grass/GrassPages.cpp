#include "Grass/GrassPages.h"

#include <Ogre.h>
#include <OgreHighLevelGpuProgramManager.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Grass/GrassPage.h"

namespace kelvanor::grass {
namespace {

constexpr const char* ProgramName = "Kelvanor/Grashalme/VP";
// The fade runs over the outer quarter of the range.
constexpr float FadeStart = 0.75f;
constexpr double TwoPi = 6.283185307179586;

// Sway: the tops swing on two sines whose phase runs with time and spreads over the ground;
// fade: by distance to the camera, in transparency (alpha rejection drops the faint ones) or
// in height; light: as on flat ground (the scene's ambient light and the sun from above). Fog
// needs the distance from the vertex program.
const char* const ProgramSource = R"(#version 120
uniform mat4 worldViewProj;
uniform vec4 cameraPosition;
uniform vec4 sway;   // length, phase now, distribution, on
uniform vec4 fade;   // start, end, by transparency, by height
uniform vec4 light;
void main() {
  vec4 p = gl_Vertex;
  float top = gl_MultiTexCoord1.x;
  float far = smoothstep(fade.x, fade.y, distance(p.xz, cameraPosition.xz));
  p.y -= top * far * fade.w;
  if (sway.w > 0.5 && top > 0.0) {
    float phase = sway.y + gl_MultiTexCoord1.y * sway.z * 0.1;
    p.x += sin(phase) * sway.x;
    p.z += sin(phase * 0.8 + 1.3) * sway.x * 0.5;
  }
  gl_Position = worldViewProj * p;
  vec4 colour = gl_Color;
  colour.rgb *= min(light.rgb, vec3(1.0));
  colour.a *= 1.0 - far * fade.z;
  gl_FrontColor = colour;
  gl_TexCoord[0] = gl_MultiTexCoord0;
  gl_FogFragCoord = distance(p.xyz, cameraPosition.xyz);
}
)";

// The program once for the engine; null where there is no GLSL (no render system, or another).
Ogre::HighLevelGpuProgramPtr swayProgram() {
  // Looked up by name before it is created, because the manager outlives every layer and would
  // refuse a second program of the same name.
  auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
  if (!programs.isLanguageSupported("glsl")) return {};
  Ogre::HighLevelGpuProgramPtr program = Ogre::static_pointer_cast<Ogre::HighLevelGpuProgram>(
      programs.getResourceByName(ProgramName, Ogre::ResourceGroupManager::INTERNAL_RESOURCE_GROUP_NAME));
  if (!program) {
    program = programs.createProgram(ProgramName, Ogre::ResourceGroupManager::INTERNAL_RESOURCE_GROUP_NAME,
                                     "glsl", Ogre::GPT_VERTEX_PROGRAM);
    program->setSource(ProgramSource);
  }
  // Compile errors are known only after loading; with one, the caller gets null and the layer
  // draws with its plain material.
  program->load();
  if (program->hasCompileError()) return {};
  return program;
}

uint32_t nextManagerId() {
  // The first manager gets 1. The number goes into the names of cloned materials, so two managers
  // using the same material do not collide.
  static uint32_t id = 0;
  return ++id;
}

}  // namespace

// ---- GrassLayer

GrassLayer::GrassLayer(GrassPages& owner, Ogre::MaterialPtr material, std::size_t index)
    : owner_(owner), index_(index) {
  settings_.material = material->getName();
  // The fallback for both early returns below: until the copy proves usable, the layer draws with
  // the material it was given.
  drawMaterial_ = material;
  Ogre::HighLevelGpuProgramPtr program = swayProgram();
  if (!program) return;
  // A copy of its own: the program's values are this layer's.
  std::ostringstream name;
  // For the first manager's second layer on a material "Gras" this gives "Gras/Seiten1_1".
  name << material->getName() << "/Seiten" << owner_.id_ << "_" << index_;
  Ogre::MaterialPtr copy = material->clone(name.str());
  for (Ogre::Technique* technique : copy->getTechniques())
    for (Ogre::Pass* pass : technique->getPasses()) {
      pass->setVertexProgram(program->getName());
      Ogre::GpuProgramParametersSharedPtr params = pass->getVertexProgramParameters();
      // A GLSL compiler may drop uniforms it finds unused; without this, setting one of those by
      // name would throw.
      params->setIgnoreMissingParams(true);
      params->setNamedAutoConstant("worldViewProj", Ogre::GpuProgramParameters::ACT_WORLDVIEWPROJ_MATRIX);
    }
  copy->load();
  // Loading sorts out the techniques the hardware supports. If none is left with the program
  // attached, the copy is taken out of the manager again and programmed_ stays false.
  if (!copy->getBestTechnique()) {
    Ogre::MaterialManager::getSingleton().remove(copy);
    return;
  }
  drawMaterial_ = copy;
  programmed_ = true;
}

GrassLayer::~GrassLayer() {
  // Only the copy is this layer's to remove; without the program drawMaterial_ is the caller's own
  // material and must stay.
  if (programmed_) Ogre::MaterialManager::getSingleton().remove(drawMaterial_);
}

// Sizes, density and map bounds are read while pages are built, so a change shows only after the
// next build. Sway, animation and fade are read by updateProgram and show with the next update.
void GrassLayer::setMinimumSize(float width, float height) {
  settings_.sizes.minWidth = width;
  settings_.sizes.minHeight = height;
}
void GrassLayer::setMaximumSize(float width, float height) {
  settings_.sizes.maxWidth = width;
  settings_.sizes.maxHeight = height;
}
void GrassLayer::setAnimationEnabled(bool on) { settings_.animated = on; }
void GrassLayer::setSwayLength(float length) { settings_.swayLength = length; }
void GrassLayer::setSwaySpeed(float speed) { settings_.swaySpeed = speed; }
void GrassLayer::setSwayDistribution(float distribution) { settings_.swayDistribution = distribution; }
void GrassLayer::setDensity(float density) { settings_.density = density; }
void GrassLayer::setFadeTechnique(FadeTechnique fade) { settings_.fade = fade; }
void GrassLayer::setMapBounds(const Bounds& bounds) { settings_.mapBounds = bounds; }

// Marks the map as failed before trying to load, so that an early return leaves a layer that
// buildPage skips. An empty map alone would not do: it means growth everywhere. Pages already
// built stay as they are until the next build.
bool GrassLayer::setDensityMap(const std::string& file, const std::string& group) {
  settings_.densityMapFile = file;
  map_ = DensityMap();
  mapFailed_ = true;
  Ogre::Image image;
  try {
    image.load(file, group);
  } catch (const Ogre::Exception& e) {
    Ogre::LogManager::getSingleton().logError("Grass: the density map '" + file +
                                              "' could not be read: " + e.getDescription());
    return false;
  }
  const int width = static_cast<int>(image.getWidth()), height = static_cast<int>(image.getHeight());
  std::vector<float> values(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Ogre::ColourValue c = image.getColourAt(x, y, 0);
      // The plain mean of the channels: a texel of 1, 0.5 and 0 gives a density of 0.5. Alpha is
      // not looked at.
      values[static_cast<std::size_t>(y) * width + x] = (c.r + c.g + c.b) / 3.0f;
    }
  map_ = DensityMap(width, height, std::move(values));
  mapFailed_ = map_.empty();
  return !mapFailed_;
}

long long GrassLayer::wantedBlades(const Bounds& area) const {
  if (mapFailed_) return 0;
  long long wanted = 0;
  layerCandidates(pageGrid(area, owner_.pageSize_), settings_.density, map_, settings_.mapBounds, &wanted);
  return wanted;
}

void GrassLayer::updateProgram(const Ogre::Vector3& camera, const Ogre::ColourValue& light, float range,
                               double seconds) {
  if (!programmed_) return;
  // Grow sets only the height switch, AlphaGrow sets both, and the other two only transparency.
  const bool byAlpha = settings_.fade != FadeTechnique::Grow;  // the default fades by transparency
  const bool byHeight = settings_.fade == FadeTechnique::Grow || settings_.fade == FadeTechnique::AlphaGrow;
  // The phase wraps where both sines repeat (0.8 × 5 turns is a whole number too).
  const double phase = std::fmod(seconds * settings_.swaySpeed, 5 * TwoPi);
  const Ogre::Vector4 sway(settings_.swayLength, static_cast<float>(phase), settings_.swayDistribution,
                           settings_.animated ? 1.0f : 0.0f);
  // With a range of 40 the fade starts at 30 and is complete at 40, where placeShown starts hiding
  // whole pages.
  const Ogre::Vector4 fade(range * FadeStart, range, byAlpha ? 1.0f : 0.0f, byHeight ? 1.0f : 0.0f);
  const Ogre::Vector4 eye(camera.x, camera.y, camera.z, 1);
  const Ogre::Vector4 lit(light.r, light.g, light.b, 1);
  for (Ogre::Technique* technique : drawMaterial_->getTechniques())
    for (Ogre::Pass* pass : technique->getPasses()) {
      if (!pass->hasVertexProgram()) continue;
      Ogre::GpuProgramParametersSharedPtr params = pass->getVertexProgramParameters();
      params->setNamedConstant("cameraPosition", eye);
      params->setNamedConstant("sway", sway);
      params->setNamedConstant("fade", fade);
      params->setNamedConstant("light", lit);
    }
}

// ---- GrassPages

GrassPages::GrassPages(Ogre::SceneManager* scene, Ogre::Camera* camera, float pageSize, uint32_t seed)
    : scene_(scene), camera_(camera), pageSize_(pageSize), seed_(seed), id_(nextManagerId()) {
  // Without a scene root_ stays null, and build returns before anything needs it.
  if (scene_) root_ = scene_->getRootSceneNode()->createChildSceneNode();
}

// Pages go first, since their nodes hang under root_ and their parts draw with the layers'
// materials; root_ goes last, when it has no children left.
GrassPages::~GrassPages() {
  clearPages();
  layers_.clear();
  indices_.reset();
  if (root_) scene_->destroySceneNode(root_);
}

void GrassPages::setRange(float range) { range_ = range; }

void GrassPages::setHeightFunction(HeightFunction height) { height_ = std::move(height); }

GrassLayer* GrassPages::addLayer(const std::string& material) {
  Ogre::MaterialPtr found = Ogre::MaterialManager::getSingleton().getByName(material, "General");
  if (!found) {
    Ogre::LogManager::getSingleton().logError("Grass: there is no material '" + material + "'");
    return nullptr;
  }
  // The index is the layer's position in the list and feeds both its material name and its seeds.
  // The constructor is private to this friend class, so make_unique could not call it.
  layers_.emplace_back(new GrassLayer(*this, found, layers_.size()));
  return layers_.back().get();
}

void GrassPages::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (root_) root_->setVisible(visible);
  if (!visible) {
    // Pages of hidden grass would stand on ground that may be gone when it shows again: they
    // are built anew then, for the same area.
    if (!pages_.empty()) pending_ = built_;
    clearPages();
  } else if (pending_) {
    // Copied out before the reset, which ends the stored value; build takes its area by reference.
    const Bounds area = *pending_;
    pending_.reset();
    build(area);
  }
}

// Page holds plain pointers and frees nothing itself, so pages_ must be emptied through here. Each
// part leaves its node before it is deleted, and the node is destroyed after its parts.
void GrassPages::clearPages() {
  for (Page& page : pages_) {
    for (GrassPage* part : page.parts) {
      page.node->detachObject(part);
      delete part;
    }
    scene_->destroySceneNode(page.node);
  }
  pages_.clear();
}

// Reuses the buffer while it is large enough. A first page of 300 blades makes room for 300, a
// later one of 310 doubles that to 600. Pages built earlier keep the old buffer through their
// shared pointer. The cap of 8191 blades keeps the highest index at 8190 × 8 + 7 = 65527, within
// 16 bits, so callers must not ask for more.
const Ogre::HardwareIndexBufferSharedPtr& GrassPages::indicesFor(std::size_t blades) {
  if (indices_ && indexedBlades_ >= blades) return indices_;
  // Grown in steps, so that a page a little larger than the others does not rebuild it.
  const std::size_t count = std::min<std::size_t>(
      std::max<std::size_t>({blades, indexedBlades_ * 2, 256}), MaxBladesPerPage);
  std::vector<uint16_t> values(count * 12);
  for (std::size_t b = 0; b < count; ++b) {
    const auto base = static_cast<uint16_t>(b * CornersPerBlade);
    // Two triangles per quad, sharing the edge from the right foot (1) to the left top (2); the
    // second quad repeats this four corners further on.
    const uint16_t pattern[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    for (int k = 0; k < 12; ++k) values[b * 12 + k] = static_cast<uint16_t>(base + pattern[k]);
  }
  indices_ = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
      Ogre::HardwareIndexBuffer::IT_16BIT, values.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
  indices_->writeData(0, values.size() * sizeof(uint16_t), values.data(), true);
  indexedBlades_ = count;
  return indices_;
}

// A new request replaces one still waiting, so only the last area asked for while hidden is built.
void GrassPages::preloadGeometry(const Bounds& area) {
  clearPages();
  pending_.reset();
  if (visible_)
    build(area);
  else
    pending_ = area;
}

void GrassPages::build(const Bounds& area) {
  clearPages();
  built_ = area;
  if (!scene_ || !(range_ > 0) || !height_) return;
  const PageGrid grid = pageGrid(area, pageSize_);
  if (grid.count() == 0) return;
  ++builds_;
  // Each layer's blades page by page, within the layer's bound.
  std::vector<std::vector<int>> candidates;
  for (const std::unique_ptr<GrassLayer>& layer : layers_)
    candidates.push_back(layer->mapFailed_ ? std::vector<int>(static_cast<std::size_t>(grid.count()), 0)
                                           : layerCandidates(grid, layer->settings_.density, layer->map_,
                                                             layer->settings_.mapBounds));
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column) buildPage(grid, column, row, candidates);
  logBuild();
  placeShown();
}

// The blade count also marks the first blade, which sets both limits. Feet are reported at ground
// height, without the sinking applied to the corners.
void GrassPages::logBuild() const {
  std::size_t blades = 0;
  float low = 0, high = 0;
  for (const Page& page : pages_)
    for (const GrassPage* part : page.parts)
      for (const Blade& b : part->blades()) {
        low = blades ? std::min(low, b.y) : b.y;
        high = blades ? std::max(high, b.y + b.height) : b.y + b.height;
        ++blades;
      }
  std::ostringstream line;
  line << "Grass: " << pages_.size() << " pages, " << blades << " blades";
  if (blades) line << ", feet from " << low << ", tops up to " << high;
  Ogre::LogManager::getSingleton().logMessage(line.str());
}

void GrassPages::buildPage(const PageGrid& grid, int column, int row,
                           const std::vector<std::vector<int>>& candidates) {
  const Bounds bounds = grid.page(column, row);
  Page page;
  page.bounds = bounds;
  for (const std::unique_ptr<GrassLayer>& layer : layers_) {
    const LayerSettings& s = layer->settings_;
    const int tries = candidates[layer->index_][static_cast<std::size_t>(row) * grid.columns + column];
    if (tries == 0) continue;
    // Page places count from the grid's corner in whole pages, so that the same area gives
    // the same seeds.
    const uint32_t seed = pageSeed(seed_ + static_cast<uint32_t>(layer->index_) * 7919u, column, row);
    std::vector<Blade> blades = pageBlades(bounds, tries, layer->map_, s.mapBounds, s.sizes, seed, height_);
    if (blades.empty()) continue;
    if (!page.node) page.node = root_->createChildSceneNode();
    const std::size_t count = blades.size();
    auto* part = new GrassPage(std::move(blades), indicesFor(count), layer->drawMaterial_, scratch_);
    page.node->attachObject(part);
    page.parts.push_back(part);
  }
  if (page.node) pages_.push_back(std::move(page));
}

void GrassPages::placeShown() {
  if (!camera_) return;  // without a camera every page stays shown
  const Ogre::Vector3 eye = camera_->getDerivedPosition();
  const float reach = range_ * range_;
  for (Page& page : pages_) {
    // Distance on the ground from the camera to the nearest point of the page.
    const float dx = std::max({page.bounds.minX - eye.x, 0.0f, eye.x - page.bounds.maxX});
    const float dz = std::max({page.bounds.minZ - eye.z, 0.0f, eye.z - page.bounds.maxZ});
    page.node->setVisible(dx * dx + dz * dz < reach);
  }
}

void GrassPages::update() {
  if (!visible_ || pages_.empty()) return;
  placeShown();
  // Counted from the manager's creation on a clock that never runs backwards; double keeps the
  // phase fine after long running.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  const Ogre::Vector3 eye = camera_ ? camera_->getDerivedPosition() : Ogre::Vector3::ZERO;
  const Ogre::ColourValue light = groundLight();
  for (const std::unique_ptr<GrassLayer>& layer : layers_) layer->updateProgram(eye, light, range_, seconds);
}

Ogre::ColourValue GrassPages::groundLight() const {
  // What lights flat ground: the ambient light and each directional light from above.
  Ogre::ColourValue light = scene_->getAmbientLight();
  for (const auto& [name, object] : scene_->getMovableObjects("Light")) {
    const auto* l = static_cast<const Ogre::Light*>(object);
    if (l->getType() != Ogre::Light::LT_DIRECTIONAL || !l->isVisible()) continue;
    // A light shining straight down has y = -1 and counts in full, one at y = -0.5 by half, and
    // one from below adds nothing. The sum may pass 1; the vertex program caps it.
    light += l->getDiffuseColour() * std::max(0.0f, -l->getDerivedDirection().y);
  }
  return light;
}

std::size_t GrassPages::shownPageCount() const {
  std::size_t n = 0;
  // Asking the first part is enough, because the node's setVisible reaches all its parts alike.
  for (const Page& page : pages_) n += page.node->getAttachedObject(0)->isVisible() ? 1 : 0;
  return n;
}

// Returns copies, page by page in build order and, within a page, in the order the layers were
// added.
std::vector<Blade> GrassPages::blades() const {
  std::vector<Blade> all;
  for (const Page& page : pages_)
    for (const GrassPage* part : page.parts) all.insert(all.end(), part->blades().begin(), part->blades().end());
  return all;
}

}  // namespace kelvanor::grass
