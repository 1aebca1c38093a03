/*
 * Builds the geometry and lights of the sky once, then rewrites them from a fresh SkyState on each
 * update. An update moves the clock first and computes the state from it, and the dome, stars,
 * discs, clouds and lights then read that shared state. The shapes are laid out around the origin
 * at a radius of about one and hang on a single node, which is moved to the camera and scaled to
 * fit its view. Nothing here tests or writes depth, so the render queues alone decide what covers
 * what. After shutdown the scene objects are gone and updates do nothing.
 */
#include "Sky/SkySystem.h"

#include <Ogre.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Random.h"

namespace kelvanor::sky {
namespace {

constexpr float Pi = 3.14159265358979f;
constexpr int DomeSegments = 32;
constexpr int DomeRings = 24;  // pole to pole
constexpr int StarCount = 700;
constexpr int DiscSegments = 20;
constexpr int CloudGrid = 16;
// The clouds are a flat sheet, not a shell: 0.2 up and reaching 2 sideways, so the middle of a
// side stands atan(0.2 / 2), about 6 degrees, above the horizon.
constexpr float CloudHeight = 0.2f;
constexpr float CloudExtent = 2.0f;
constexpr int CloudTextureSize = 128;

// The sky is drawn without depth in these render queues, in this order: after a sector's dome
// (the scene manager's sky, drawn first in RENDER_QUEUE_SKIES_EARLY), before the scenery.
constexpr Ogre::uint8 QueueDome = Ogre::RENDER_QUEUE_SKIES_EARLY + 1, QueueStars = QueueDome + 1,
                      QueueDiscs = QueueDome + 2, QueueClouds = QueueDome + 3;
static_assert(QueueClouds < Ogre::RENDER_QUEUE_1, "the sky stays behind everything else");

const char* const Group = Ogre::RGN_INTERNAL;

// Ring 0 is straight up, ring 12 the horizon and ring 24 straight down; segment 0 points north
// (−Z) and segment 8 east (+X). Segment 32 falls on segment 0 again, which closes the seam.
Ogre::Vector3 domeVertex(int ring, int segment) {
  const float elevation = Pi / 2 - Pi * static_cast<float>(ring) / DomeRings;
  const float azimuth = 2 * Pi * static_cast<float>(segment) / DomeSegments;
  return Ogre::Vector3(std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
                       -std::cos(elevation) * std::cos(azimuth));
}

// Tileable value noise of a few octaves, 0 … 1.
std::vector<float> cloudNoise(int size) {
  platform::RandomGenerator random(20000620);
  std::vector<float> result(static_cast<std::size_t>(size * size), 0.0f);
  float amplitude = 0.5f, total = 0;
  // Lattices of 4, 8, 16 and 32 cells, each with half the weight of the one before.
  for (int cells = 4; cells <= 32; cells *= 2) {
    std::vector<float> lattice(static_cast<std::size_t>(cells * cells));
    for (float& v : lattice) v = static_cast<float>(random.next()) / platform::RandomMax;
    // Indices wrap around, which is what makes the noise tile: with 4 cells, the last column
    // blends cell 3 with cell 4, and that is cell 0 again.
    auto at = [&](int x, int y) {
      return lattice[static_cast<std::size_t>(((y % cells + cells) % cells) * cells + (x % cells + cells) % cells)];
    };
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const float fx = static_cast<float>(x) * cells / size, fy = static_cast<float>(y) * cells / size;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        float tx = fx - ix, ty = fy - iy;
        // Smoothstep flattens the slope at the lattice points; plain linear blending would show
        // creases along the cell borders.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        const float top = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx;
        const float bottom = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx;
        result[static_cast<std::size_t>(y * size + x)] += amplitude * (top * (1 - ty) + bottom * ty);
      }
    }
    total += amplitude;
    amplitude *= 0.5f;
  }
  // The weights add up to 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375; dividing by that brings the range
  // back to 0 … 1, which the cloud thresholds count on.
  for (float& v : result) v /= total;
  return result;
}

// The triangles of a grid of (rows + 1) × (columns + 1) vertices, row after row.
void addGridTriangles(Ogre::ManualObject* object, int rows, int columns) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // b lies one row below a. In the dome (32 columns) row 1, column 0 gives a = 33 and b = 66,
      // so the vertices must have been added row by row, with the doubled last column included.
      const Ogre::uint32 a = r * (columns + 1) + c, b = a + columns + 1;
      object->triangle(a, b, a + 1);
      object->triangle(a + 1, b, b + 1);
    }
}

// Gives two unit vectors at right angles to d and to each other, the plane in which a disc is
// drawn. d must be a unit vector.
void basis(const Ogre::Vector3& d, Ogre::Vector3& u, Ogre::Vector3& v) {
  u = d.perpendicular();
  v = d.crossProduct(u);
  v.normalise();
}

}  // namespace

SkySystem::SkySystem(Ogre::Root* root, Ogre::SceneManager* sceneManager, unsigned componentMask)
    : root_(root), sceneManager_(sceneManager), components_(componentMask) {
  moon_.ambientMultiplier_ = Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1);
  // Computed before the check below, so that getState() has a real sky even without a scene
  // manager.
  state_ = computeSky(clock_);
  if (!sceneManager_) return;
  node_ = sceneManager_->getRootSceneNode()->createChildSceneNode();
  if (components_ & SkyDome) createDome();
  if (components_ & PointStarfield) createStars();
  if (components_ & Sun) createDisc(sunDisc_, "KelvanorSky/SunDisc", 0.03f);
  if (components_ & Moon) createDisc(moonDisc_, "KelvanorSky/MoonDisc", 0.025f);
  if (components_ & Clouds) createClouds();
  // Each light gets a node under the root and not under node_, whose position and scale follow the
  // camera. The light names are fixed, so two skies with the same lights cannot live in one scene
  // manager at once.
  auto makeLight = [&](SkyLight& light, const char* name) {
    light.light_ = sceneManager_->createLight(name);
    light.light_->setType(Ogre::Light::LT_DIRECTIONAL);
    light.node_ = sceneManager_->getRootSceneNode()->createChildSceneNode();
    light.node_->attachObject(light.light_);
  };
  if (components_ & Sun) makeLight(sun_, "KelvanorSkySunLight");
  if (components_ & Moon) makeLight(moon_, "KelvanorSkyMoonLight");
  // The create methods leave only transparent or black placeholders; this fills them in without
  // moving the clock.
  update(0);
}

SkySystem::~SkySystem() { shutdown(); }

std::string SkySystem::makeMaterial(const std::string& name, bool blend, const std::string& texture) {
  Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
  // Materials are shared by name and outlive the sky, so blend and texture count only when the
  // material is first made.
  if (materials.getByName(name, Group)) return name;
  Ogre::MaterialPtr material = materials.create(name, Group);
  if (material->getNumTechniques() == 0) material->createTechnique()->createPass();
  Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
  pass->setLightingEnabled(false);
  pass->setDepthCheckEnabled(false);
  pass->setDepthWriteEnabled(false);
  // Overrides the scene's fog for this pass; otherwise the fog set in updateLights would tint the
  // sky as well.
  pass->setFog(true, Ogre::FOG_NONE);
  // The camera sits inside the dome and under the clouds, so triangles must show whichever way
  // they are wound.
  pass->setCullingMode(Ogre::CULL_NONE);
  if (blend) pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
  if (!texture.empty()) pass->createTextureUnitState(texture);
  return name;
}

void SkySystem::createDome() {
  dome_ = sceneManager_->createManualObject();
  dome_->setDynamic(true);
  dome_->estimateVertexCount((DomeRings + 1) * (DomeSegments + 1));
  // Blended: over a sector's dome it lets that sky show by day.
  dome_->begin(makeMaterial("KelvanorSky/Dome", true), Ogre::RenderOperation::OT_TRIANGLE_LIST, Group);
  for (int r = 0; r <= DomeRings; ++r)
    for (int s = 0; s <= DomeSegments; ++s) {
      dome_->position(domeVertex(r, s));
      dome_->colour(Ogre::ColourValue::Black);
    }
  addGridTriangles(dome_, DomeRings, DomeSegments);
  dome_->end();
  dome_->setRenderQueueGroup(QueueDome);
  dome_->setCastShadows(false);
  // Without query flags, scene queries with a mask pass over the sky.
  dome_->setQueryFlags(0);
  node_->attachObject(dome_);
}

void SkySystem::updateDome() {
  // Asked on each update, so a sector's dome switched on or off later is taken into account.
  const bool overSectorDome = sceneManager_->isSkyDomeEnabled();
  dome_->beginUpdate(0);
  for (int r = 0; r <= DomeRings; ++r)
    for (int s = 0; s <= DomeSegments; ++s) {
      const Ogre::Vector3 p = domeVertex(r, s);
      Ogre::ColourValue c = skyColour(state_, p);
      // With no sector dome behind it the dome has to be opaque, or the cleared background would
      // show through.
      c.a = overSectorDome ? domeOpacity(state_, p) : 1.0f;
      dome_->position(p);
      dome_->colour(c);
    }
  addGridTriangles(dome_, DomeRings, DomeSegments);
  dome_->end();
}

namespace {
struct Star {
  Ogre::Vector3 direction;
  float brightness;
};
// Made on first use and then kept, so that createStars and updateStars go through the same stars
// in the same order.
std::vector<Star>& starTable() {
  static std::vector<Star> stars = [] {
    std::vector<Star> made;
    platform::RandomGenerator random(1981);
    auto unit = [&] { return static_cast<float>(random.next()) / platform::RandomMax; };
    while (made.size() < StarCount) {
      Ogre::Vector3 v(unit() * 2 - 1, unit() * 2 - 1, unit() * 2 - 1);
      const float length = v.length();
      // Keeps only points inside the unit ball; taking the whole cube would crowd stars toward its
      // corners. Very short vectors are dropped because dividing by their length is imprecise.
      if (length < 0.05f || length > 1) continue;
      const float b = unit();
      // The cube makes bright stars rare: a draw of 0.5 gives 0.25 + 0.75 × 0.125, about 0.34.
      made.push_back({v / length, 0.25f + 0.75f * b * b * b});
    }
    return made;
  }();
  return stars;
}
}  // namespace

void SkySystem::createStars() {
  stars_ = sceneManager_->createManualObject();
  stars_->setDynamic(true);
  const std::string material = makeMaterial("KelvanorSky/Stars", true);
  Ogre::MaterialManager::getSingleton().getByName(material, Group)->getTechnique(0)->getPass(0)->setPointSize(2);
  stars_->begin(material, Ogre::RenderOperation::OT_POINT_LIST, Group);
  for (const Star& star : starTable()) {
    stars_->position(star.direction * 0.9f);
    stars_->colour(Ogre::ColourValue(1, 1, 1, 0));
  }
  stars_->end();
  stars_->setRenderQueueGroup(QueueStars);
  stars_->setCastShadows(false);
  stars_->setQueryFlags(0);
  node_->attachObject(stars_);
}

void SkySystem::updateStars() {
  // The stars turn about the celestial pole, which stands at the latitude's height in the north.
  const float lat = ObserverLatitude * Pi / 180;
  const Ogre::Vector3 pole(0, std::sin(lat), -std::cos(lat));
  // The minus sign makes a star in the east (+X) climb and pass over the south (+Z), as in the
  // northern sky.
  const Ogre::Quaternion turn(Ogre::Radian(-state_.siderealAngle), pole);
  stars_->setVisible(state_.starVisibility > 0);
  // By day the hidden points keep their old buffer, which saves the rebuilding.
  if (state_.starVisibility <= 0) return;
  stars_->beginUpdate(0);
  for (const Star& star : starTable()) {
    const Ogre::Vector3 d = turn * star.direction;
    // Fades stars out near the horizon: 0 at a height of −0.02, 0.24 at the horizon and 1 from
    // about 0.063, some 3.6 degrees up.
    const float aboveHorizon = std::clamp((d.y + 0.02f) * 12.0f, 0.0f, 1.0f);
    stars_->position(d * 0.9f);
    stars_->colour(Ogre::ColourValue(1, 1, 0.95f, star.brightness * state_.starVisibility * aboveHorizon));
  }
  stars_->end();
}

void SkySystem::createDisc(Ogre::ManualObject*& object, const std::string& name, float angularRadius) {
  object = sceneManager_->createManualObject();
  object->setDynamic(true);
  object->begin(makeMaterial(name, true), Ogre::RenderOperation::OT_TRIANGLE_LIST, Group);
  for (int i = 0; i <= DiscSegments; ++i) {
    object->position(Ogre::Vector3::UNIT_Y);
    object->colour(Ogre::ColourValue(1, 1, 1, 0));
  }
  // A fan around vertex 0. The modulo closes it: the last triangle is 0, 20, 1.
  for (int i = 1; i <= DiscSegments; ++i) object->triangle(0, i, i % DiscSegments + 1);
  object->end();
  object->setRenderQueueGroup(QueueDiscs);
  object->setCastShadows(false);
  object->setQueryFlags(0);
  node_->attachObject(object);
}

void SkySystem::updateDisc(Ogre::ManualObject* object, const Ogre::Vector3& direction,
                           float angularRadius, const Ogre::ColourValue& colour) {
  object->setVisible(colour.a > 0);
  if (colour.a <= 0) return;
  Ogre::Vector3 u, v;
  basis(direction, u, v);
  object->beginUpdate(0);
  object->position(direction * 0.85f);
  object->colour(colour);
  for (int i = 0; i < DiscSegments; ++i) {
    const float a = 2 * Pi * static_cast<float>(i) / DiscSegments;
    // A step of tan(r) across the plane touching the unit sphere lies exactly the angle r from the
    // centre once normalised. For the sun, 0.03 radians make a disc about 3.4 degrees wide.
    Ogre::Vector3 p = direction + (u * std::cos(a) + v * std::sin(a)) * std::tan(angularRadius);
    p.normalise();
    object->position(p * 0.85f);
    object->colour(colour);
  }
  for (int i = 1; i <= DiscSegments; ++i) object->triangle(0, i, i % DiscSegments + 1);
  object->end();
}

void SkySystem::createClouds() {
  // A texture needs a render system to take its pixels; without one (headless) the clouds are
  // there but plain.
  const bool drawn = root_ && root_->getRenderSystem() && Ogre::TextureManager::getSingletonPtr();
  const std::string textureName = drawn ? "KelvanorSky/CloudTexture" : "";
  if (drawn && !Ogre::TextureManager::getSingleton().getByName(textureName, Group)) {
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    const std::vector<float> noise = cloudNoise(CloudTextureSize);
    std::vector<Ogre::uchar> pixels(noise.size() * 4);
    for (std::size_t i = 0; i < noise.size(); ++i) {
      // Noise up to 0.48 is clear sky and from 0.70 on full cloud. A value of 0.59 gives 0.5,
      // which smoothing leaves at 0.5, for an alpha of about 117.
      float a = std::clamp((noise[i] - 0.48f) / 0.22f, 0.0f, 1.0f);
      a = a * a * (3 - 2 * a);
      // White, so that the vertex colours alone tint the clouds.
      pixels[i * 4 + 0] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 255;
      pixels[i * 4 + 3] = static_cast<Ogre::uchar>(a * 235);
    }
    Ogre::Image image;
    // The image uses this buffer without copying it, so pixels has to live until loadImage is
    // done.
    image.loadDynamicImage(pixels.data(), CloudTextureSize, CloudTextureSize, 1, Ogre::PF_BYTE_RGBA);
    textures.loadImage(textureName, Group, image);
  }
  clouds_ = sceneManager_->createManualObject();
  clouds_->setDynamic(true);
  clouds_->begin(makeMaterial("KelvanorSky/Clouds", true, textureName),
                 Ogre::RenderOperation::OT_TRIANGLE_LIST, Group);
  for (int z = 0; z <= CloudGrid; ++z)
    for (int x = 0; x <= CloudGrid; ++x) {
      // The first vertex fixes the layout of position, colour and texture coordinate, which
      // updateClouds has to follow.
      clouds_->position(Ogre::Vector3::ZERO);
      clouds_->colour(Ogre::ColourValue(1, 1, 1, 0));
      clouds_->textureCoord(0, 0);
    }
  addGridTriangles(clouds_, CloudGrid, CloudGrid);
  clouds_->end();
  clouds_->setRenderQueueGroup(QueueClouds);
  clouds_->setCastShadows(false);
  clouds_->setQueryFlags(0);
  node_->attachObject(clouds_);
}

void SkySystem::updateClouds() {
  // Lit by the sun and the moon, a little by the sky; drifting with a slow wind.
  Ogre::ColourValue tint = state_.sunLight * 0.85f + state_.moonLight * 1.5f + state_.zenith * 0.4f +
                           Ogre::ColourValue(0.05f, 0.05f, 0.06f);
  // The sum can pass 1: under a high sun blue comes to 0.92 × 0.85 + 0.78 × 0.4 + 0.06, about
  // 1.15.
  tint.saturate();
  const Ogre::Vector2 drift = cloudDrift(clock_);
  clouds_->beginUpdate(0);
  for (int z = 0; z <= CloudGrid; ++z)
    for (int x = 0; x <= CloudGrid; ++x) {
      const float px = (static_cast<float>(x) / CloudGrid * 2 - 1) * CloudExtent;
      const float pz = (static_cast<float>(z) / CloudGrid * 2 - 1) * CloudExtent;
      const float edge = std::sqrt(px * px + pz * pz) / CloudExtent;
      // Full overhead and 0 at the middle of each side; the corners would go negative and are
      // clamped, so the square outline is never seen.
      const float fade = std::clamp(1.0f - edge * edge, 0.0f, 1.0f);
      clouds_->position(px, CloudHeight, pz);
      clouds_->colour(Ogre::ColourValue(tint.r, tint.g, tint.b, fade * 0.9f));
      // The sheet spans 2.4 repeats of the texture. When the drift jumps from 1 back to 0 nothing
      // is seen, as the texture tiles.
      clouds_->textureCoord(px * 0.6f + drift.x, pz * 0.6f + drift.y);
    }
  addGridTriangles(clouds_, CloudGrid, CloudGrid);
  clouds_->end();
}

void SkySystem::updateLights() {
  Ogre::ColourValue ambient(0, 0, 0, 1);
  auto place = [&](SkyLight& light, const Ogre::Vector3& toward, const Ogre::ColourValue& colour) {
    // Added before the check for an engine light, so the ambient sum is right even without a
    // scene.
    ambient += colour * light.ambientMultiplier_;
    if (!light.light_) return;
    Ogre::ColourValue diffuse = colour * light.diffuseMultiplier_;
    diffuse.a = 1;
    // The state points toward the body, while light travels away from it.
    light.node_->setDirection(-toward, Ogre::Node::TS_WORLD);
    light.light_->setDiffuseColour(diffuse);
    light.light_->setSpecularColour(diffuse);
    // A black light is switched off, so it takes no part in rendering.
    light.light_->setVisible(diffuse.r + diffuse.g + diffuse.b > 0.0f);
  };
  if (components_ & Sun) place(sun_, state_.sunDirection, state_.sunLight);
  if (components_ & Moon) place(moon_, state_.moonDirection, state_.moonLight);
  if (manageAmbient_ && sceneManager_) {
    // The minimum is a floor for each channel, not an addition: 0.05 with a minimum of 0.2 becomes
    // 0.2.
    ambient.r = std::max(ambient.r, minimumAmbient_.r);
    ambient.g = std::max(ambient.g, minimumAmbient_.g);
    ambient.b = std::max(ambient.b, minimumAmbient_.b);
    ambient.a = 1;
    ambient.saturate();
    sceneManager_->setAmbientLight(ambient);
  }
  if (manageFog_ && sceneManager_) {
    if (fogDensityMultiplier_ > 0) {
      // The horizon's own colour, so that distant scenery melts into the edge of the sky.
      Ogre::ColourValue fog = state_.horizon * fogColourMultiplier_;
      fog.a = 1;
      sceneManager_->setFog(Ogre::FOG_EXP2, fog, fogDensityMultiplier_);
    } else {
      sceneManager_->setFog(Ogre::FOG_NONE);
    }
  }
}

// Only this method moves the sky; update() does not, so call it whenever the camera has moved.
// With a null camera the sky stays where it was.
void SkySystem::notifyCameraChanged(Ogre::Camera* camera) {
  camera_ = camera;
  if (!camera_ || !node_) return;
  node_->setPosition(camera_->getDerivedPosition());
  // Drawn without depth, so any size inside the view volume will do.
  const float farClip = camera_->getFarClipDistance();
  // A far clip distance of 0 means an infinite one. Otherwise 0.3 leaves room for the cloud
  // corners, which reach about 2.84 radii: a far clip of 20 gives a radius of 6 and corners at
  // about 17.
  const float radius = farClip > 0 ? std::min(10.0f, farClip * 0.3f) : 10.0f;
  node_->setScale(radius, radius, radius);
}

void SkySystem::update(double realSeconds) {
  if (shutDown_) return;
  clock_.update(realSeconds);
  state_ = computeSky(clock_);
  if (dome_) updateDome();
  if (stars_) updateStars();
  if (sunDisc_) {
    Ogre::ColourValue c = state_.sunLight * 0.4f + Ogre::ColourValue(0.6f, 0.58f, 0.5f);
    c.saturate();
    // The disc fades in while the sun climbs from 3 degrees below the horizon to the horizon
    // itself.
    c.a = std::clamp((state_.sunElevation + 3.0f) / 3.0f, 0.0f, 1.0f);
    updateDisc(sunDisc_, state_.sunDirection, 0.03f, c);
  }
  if (moonDisc_) {
    const float night = 0.35f + 0.65f * state_.starVisibility;
    // Earthshine of a sort: a new moon keeps 0.25 and a full moon has 1. Multiplied by the daytime
    // factor of 0.35, a high full moon stays pale by day.
    const float lit = 0.25f + 0.75f * static_cast<float>((1 - std::cos(2 * Pi * state_.moonPhase)) / 2);
    Ogre::ColourValue c(0.9f, 0.9f, 0.85f, std::clamp((state_.moonElevation + 2.0f) / 2.0f, 0.0f, 1.0f) * night * lit);
    updateDisc(moonDisc_, state_.moonDirection, 0.025f, c);
  }
  if (clouds_) updateClouds();
  updateLights();
}

bool SkySystem::frameStarted(const Ogre::FrameEvent& event) {
  update(event.timeSinceLastFrame);
  // Returning false would end Ogre's rendering loop.
  return true;
}

// May be called repeatedly; the destructor calls it too. The root and the scene manager must still
// exist at the first call, while later calls touch neither.
void SkySystem::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (root_) root_->removeFrameListener(this);
  if (!sceneManager_) return;
  for (Ogre::ManualObject* object : {dome_, stars_, sunDisc_, moonDisc_, clouds_})
    if (object) sceneManager_->destroyManualObject(object);
  // Cleared so that nothing reaches a destroyed object: getMainLight() returns null from here on,
  // and notifyCameraChanged stops at the null node_.
  dome_ = stars_ = sunDisc_ = moonDisc_ = clouds_ = nullptr;
  for (SkyLight* light : {&sun_, &moon_}) {
    if (light->light_) sceneManager_->destroyLight(light->light_);
    if (light->node_) sceneManager_->destroySceneNode(light->node_);
    light->light_ = nullptr;
    light->node_ = nullptr;
  }
  if (node_) sceneManager_->destroySceneNode(node_);
  node_ = nullptr;
}

}  // namespace kelvanor::sky
