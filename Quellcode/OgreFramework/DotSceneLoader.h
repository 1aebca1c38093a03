#pragma once
// The scene loader of the sectors: builds the nodes, entities and lights of a dotScene file in
// the engine's scene, places them at the sector's offset, gives every entity named "…_col" a
// static collision body, and hands all of it to the sector. Ogre ships a loader of the same
// name in its own namespace; ours lives in ours.
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "OgreFramework/SceneHandles.h"

namespace Ogre {
class Entity;
class Light;
class SceneManager;
class SceneNode;
}  // namespace Ogre
namespace kelvanor::physics {
class Body;
class Shape;
}

namespace kelvanor::scene {

struct LightRecord;
struct NodeRecord;
struct SceneDocument;

// What a sector's scenery consists of. The sector owns everything in these lists.
struct SectorScenery {
  SectorScenery();
  ~SectorScenery();  // releases
  SectorScenery(const SectorScenery&) = delete;
  SectorScenery& operator=(const SectorScenery&) = delete;

  // Frees all of it: the bodies (shapes still being built are waited for) before the nodes
  // they follow, the entities and lights, then the nodes. The lists are empty afterwards.
  void releaseScenery();

  float originX = 0, originZ = 0;  // the sector's offset in world units
  std::vector<EntityHandle> entities;
  std::vector<LightHandle> lights;
  std::vector<std::unique_ptr<kelvanor::physics::Body>> bodies;
  // Every scene node the sector made, those without entity or light too and those of its
  // models, so that the sector can take all of them away again.
  std::vector<NodeHandle> nodes;

  // The collision shapes of a scene are built on a thread of their own; their bodies come when
  // the shapes are there (finishBodies). With deferBodies set, the loader leaves that to its
  // caller, so that several sectors can build theirs at the same time.
  struct PendingBodies {
    std::vector<Ogre::SceneNode*> nodes;
    std::future<std::vector<std::shared_ptr<const kelvanor::physics::Shape>>> shapes;
  };
  std::vector<PendingBodies> pendingBodies;
  bool deferBodies = false;
};

// Waits for the sector's shapes and gives each "…_col" node its body, where the node is now.
void finishBodies(SectorScenery& level);

// "[DotSceneLoader] …" lines of the engine's default log.
extern const char* const ErrorCreatingDocument;  // the file could not be opened or read
extern const char* const DocumentError;          // not well-formed XML
extern const char* const MissingSceneElement;    // no <scene> root
extern const char* const ErrorLoadingEntity;

class KelvanorDotSceneLoader {
 public:
  explicit KelvanorDotSceneLoader(SectorScenery& level);

  // Reads the file from the resource group (other groups are searched when it is not there)
  // into the scene manager with the node-name prefix. Problems go to the engine's log; what
  // could be made is made.
  void loadScene(const std::string& fileName, const std::string& group,
                 Ogre::SceneManager* sceneManager, const std::string& prefix);
  // The same from the text of a file.
  void loadSceneText(const std::string& text, const std::string& group,
                     Ogre::SceneManager* sceneManager, const std::string& prefix);

  // Names of the entities marked static="true" and of the others, of the last load.
  std::vector<std::string> staticObjects, dynamicObjects;

 private:
  void build(const SceneDocument& doc);
  void readNode(const NodeRecord& record, Ogre::SceneNode* parent);
  void addLight(const LightRecord& record, Ogre::SceneNode* node);

  SectorScenery& level;
  Ogre::SceneManager* sceneManager = nullptr;
  std::string groupName, prefix;
  std::vector<Ogre::SceneNode*> collisionNodes;  // nodes of "…_col" entities, in order
};

}  // namespace kelvanor::scene
