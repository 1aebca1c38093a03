#pragma once
// Our sky: a dome coloured by the time of day, the sun and the moon as directional lights, stars
// and clouds, and, when asked to, the scene's ambient light and fog. It keeps a clock of its own
// with a time scale and advances it from a frame listener. It is drawn over the scene manager's
// sky dome (a sector's), whose sky then shows through by day, and before the scenery.
#include <OgreColourValue.h>
#include <OgreFrameListener.h>

#include <string>

#include "Sky/SkyClock.h"
#include "Sky/SkyModel.h"

namespace Ogre {
class Camera;
class Light;
class ManualObject;
class Root;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace kelvanor::sky {

// A light of the sky (sun or moon): its colour comes from the time of day, times the multipliers.
class SkyLight {
 public:
  void setAmbientMultiplier(const Ogre::ColourValue& c) { ambientMultiplier_ = c; }
  const Ogre::ColourValue& getAmbientMultiplier() const { return ambientMultiplier_; }
  void setDiffuseMultiplier(const Ogre::ColourValue& c) { diffuseMultiplier_ = c; }
  const Ogre::ColourValue& getDiffuseMultiplier() const { return diffuseMultiplier_; }
  // The engine light; null when the component is off.
  Ogre::Light* getMainLight() const { return light_; }

 private:
  friend class SkySystem;
  Ogre::ColourValue ambientMultiplier_{1, 1, 1, 1};
  Ogre::ColourValue diffuseMultiplier_{1, 1, 1, 1};
  Ogre::Light* light_ = nullptr;
  Ogre::SceneNode* node_ = nullptr;
};

class SkySystem : public Ogre::FrameListener {
 public:
  // The parts of the sky, as bits of the component mask.
  enum Component : unsigned {
    SkyDome = 1u << 1,
    Moon = 1u << 3,
    Sun = 1u << 4,
    PointStarfield = 1u << 6,
    Clouds = 1u << 7,
  };

  SkySystem(Ogre::Root* root, Ogre::SceneManager* sceneManager, unsigned componentMask);
  ~SkySystem() override;

  UniversalClock& getUniversalClock() { return clock_; }
  SkyLight& getSun() { return sun_; }
  SkyLight& getMoon() { return moon_; }
  unsigned getComponentMask() const { return components_; }

  void setManageAmbientLight(bool manage) { manageAmbient_ = manage; }
  bool getManageAmbientLight() const { return manageAmbient_; }
  void setMinimumAmbientLight(const Ogre::ColourValue& c) { minimumAmbient_ = c; }
  const Ogre::ColourValue& getMinimumAmbientLight() const { return minimumAmbient_; }

  // Managed fog is exponential-squared, of the sky's horizon colour times the colour multiplier
  // and of the density multiplier as its density; a density multiplier of 0 means no fog.
  void setManageSceneFog(bool manage) { manageFog_ = manage; }
  bool getManageSceneFog() const { return manageFog_; }
  void setGlobalFogDensityMultiplier(float m) { fogDensityMultiplier_ = m; }
  float getGlobalFogDensityMultiplier() const { return fogDensityMultiplier_; }
  void setGlobalFogColourMultiplier(const Ogre::ColourValue& c) { fogColourMultiplier_ = c; }
  const Ogre::ColourValue& getGlobalFogColourMultiplier() const { return fogColourMultiplier_; }

  // The sky follows this camera and stays inside its far clip distance.
  void notifyCameraChanged(Ogre::Camera* camera);

  // Advances the clock by a span of real time and brings lights, colours and fog up to date.
  void update(double realSeconds);
  const SkyState& getState() const { return state_; }

  bool frameStarted(const Ogre::FrameEvent& event) override;

  // Takes the sky out of the scene and out of the frame loop; the object may then be deleted.
  void shutdown();

 private:
  void createDome();
  void createStars();
  void createDisc(Ogre::ManualObject*& object, const std::string& name, float angularRadius);
  void createClouds();
  void updateDome();
  void updateStars();
  void updateDisc(Ogre::ManualObject* object, const Ogre::Vector3& direction, float angularRadius,
                  const Ogre::ColourValue& colour);
  void updateClouds();
  void updateLights();
  std::string makeMaterial(const std::string& name, bool blend, const std::string& texture = "");

  Ogre::Root* root_;
  Ogre::SceneManager* sceneManager_;
  unsigned components_;
  UniversalClock clock_;
  SkyState state_;
  SkyLight sun_, moon_;
  bool manageAmbient_ = false;
  bool manageFog_ = false;
  Ogre::ColourValue minimumAmbient_{0, 0, 0, 1};
  float fogDensityMultiplier_ = 0;
  Ogre::ColourValue fogColourMultiplier_{1, 1, 1, 1};
  Ogre::Camera* camera_ = nullptr;
  Ogre::SceneNode* node_ = nullptr;
  Ogre::ManualObject* dome_ = nullptr;
  Ogre::ManualObject* stars_ = nullptr;
  Ogre::ManualObject* sunDisc_ = nullptr;
  Ogre::ManualObject* moonDisc_ = nullptr;
  Ogre::ManualObject* clouds_ = nullptr;
  bool shutDown_ = false;
};

}  // namespace kelvanor::sky
