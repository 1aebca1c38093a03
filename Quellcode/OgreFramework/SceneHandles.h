#pragma once
// Owning handles for the engine's scene objects: each frees its object through the scene
// manager that made it when it goes, as a physics::Body leaves its world. A model handle holds
// an entity on a node made for it alone (as OgreFramework::createModel makes one) and takes the
// node with it.
#include <memory>

namespace Ogre {
class Entity;
class Light;
class SceneNode;
}  // namespace Ogre

namespace kelvanor::scene {

struct DestroyEntity {
  void operator()(Ogre::Entity* entity) const;
};
struct DestroyLight {
  void operator()(Ogre::Light* light) const;
};
struct DestroyNode {
  void operator()(Ogre::SceneNode* node) const;
};
// The entity, then the node it hangs on now (never the scene's root).
struct DestroyModel {
  void operator()(Ogre::Entity* entity) const;
};

using EntityHandle = std::unique_ptr<Ogre::Entity, DestroyEntity>;
using LightHandle = std::unique_ptr<Ogre::Light, DestroyLight>;
using NodeHandle = std::unique_ptr<Ogre::SceneNode, DestroyNode>;
using ModelHandle = std::unique_ptr<Ogre::Entity, DestroyModel>;

}  // namespace kelvanor::scene
