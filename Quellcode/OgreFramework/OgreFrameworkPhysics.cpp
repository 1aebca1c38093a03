// The framework's physics: the world, rays and models with bodies.
#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "OgreFramework/OgreFramework.h"
#include "Physics/Body.h"
#include "Physics/PhysicsFrameListener.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/Shape.h"

namespace kelvanor {
namespace {

constexpr float UpdatesPerSecond = 120.0f;
// Heavier boxes are not pulled by gravity: they stand where they are put.
constexpr float HeaviestFallingMass = 100000.0f;

physics::RayFaces physicsFaces(RayFaces faces) {
  return faces == RayFaces::FrontOnly ? physics::RayFaces::FrontOnly : physics::RayFaces::Both;
}

// A mesh whose triangles can be read back: with a system-memory copy of its buffers, since a
// write-only buffer on the graphics card may not be readable. A mesh loaded for drawing only is
// loaded again that way (its entities follow); a manual mesh keeps its buffers as they are.
Ogre::MeshPtr readableMesh(const std::string& meshName) {
  Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
  Ogre::MeshPtr mesh = meshes.getByName(meshName, Ogre::RGN_AUTODETECT);
  if (!mesh)
    return meshes.load(meshName, Ogre::RGN_AUTODETECT, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                       Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
  if (!mesh->isManuallyLoaded() && (!mesh->isVertexBufferShadowed() || !mesh->isIndexBufferShadowed())) {
    mesh->setVertexBufferPolicy(mesh->getVertexBufferUsage(), true);
    mesh->setIndexBufferPolicy(mesh->getIndexBufferUsage(), true);
    if (mesh->isLoaded()) mesh->reload();
  }
  mesh->load();
  return mesh;
}

void logProblem(const std::string& text) {
  if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr())
    logs->logMessage(text, Ogre::LML_CRITICAL);
}

}  // namespace

void OgreFramework::initPhysics() {
  if (physicsWorld) return;
  physicsWorld = new physics::World();
  physicsListener_ = new physics::PhysicsFrameListener(*physicsWorld, UpdatesPerSecond);
  if (root) root->addFrameListener(physicsListener_);
}

void OgreFramework::shutdownPhysics() {
  if (root && physicsListener_) root->removeFrameListener(physicsListener_);
  delete physicsListener_;
  physicsListener_ = nullptr;
  delete physicsWorld;
  physicsWorld = nullptr;
}

float OgreFramework::castRay(const Ogre::Vector3& origin, const Ogre::Vector3& direction,
                             float length, RayFaces faces) {
  if (!physicsWorld) return -1;
  const Ogre::Vector3 end = origin + direction * length;
  const float fraction = physicsWorld->castRayNearest(origin, end, physicsFaces(faces));
  if (fraction < 0) return -1;
  return length * fraction;
}

Ogre::Entity* OgreFramework::createModel(kelvanor::physics::Body*& body,
                                         const std::string& entityName,
                                         const std::string& meshName, float x, float y, float z,
                                         float scaleX, float scaleY, float scaleZ, float pitch,
                                         float yaw, float roll, bool collision, float boxX,
                                         float boxY, float boxZ, float mass) {
  if (!physicsWorld || !sceneManager) return nullptr;
  // A caller that asked for a body never keeps an old pointer, not even when the model fails.
  if (collision) body = nullptr;
  const bool tree = collision && boxX <= 0 && boxY <= 0 && boxZ <= 0;

  Ogre::Entity* entity = nullptr;
  Ogre::SceneNode* node = nullptr;
  try {
    entity = tree ? sceneManager->createEntity(entityName, readableMesh(meshName))
                  : sceneManager->createEntity(entityName, meshName);
    node = sceneManager->getRootSceneNode()->createChildSceneNode(entityName,
                                                                  Ogre::Vector3(x, y, z));
  } catch (const Ogre::Exception& e) {
    // A missing mesh or a name already taken: this model is left out, the caller reports it.
    if (entity) sceneManager->destroyEntity(entity);
    logProblem("Model '" + entityName + "' (mesh '" + meshName +
               "') could not be created: " + e.getDescription());
    return nullptr;
  }
  node->attachObject(entity);
  node->setScale(scaleX, scaleY, scaleZ);
  node->pitch(Ogre::Degree(pitch));
  node->yaw(Ogre::Degree(yaw));
  node->roll(Ogre::Degree(roll));
  if (!collision) return entity;

  if (tree) {
    // A mesh without triangles gets no body.
    physics::Body* made = physicsWorld->createBody(physics::Shape::treeCollision(*node));
    if (made) {
      made->attachNode(node);
      made->placeAtNode();
    }
    body = made;
    return entity;
  }

  std::shared_ptr<const physics::Shape> box = physics::Shape::box(Ogre::Vector3(boxX, boxY, boxZ));
  physics::Body* made = physicsWorld->createBody(box);
  made->attachNode(node);
  made->placeAtNode();
  made->setMassMatrix(mass, box->inertiaAtUnitMass() * mass);
  made->setCentreOfMass(box->centreOfMass());
  made->setGravity(mass <= HeaviestFallingMass);
  body = made;
  return entity;
}

}  // namespace kelvanor
