#include "OgreFramework/DotSceneLoader.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "OgreFramework/DotSceneReader.h"
#include "OgreFramework/OgreFramework.h"
#include "Physics/Body.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/Shape.h"
#include "Physics/ShapeCache.h"
#include "Xml/XmlDocument.h"

namespace kelvanor::scene {

const char* const ErrorCreatingDocument = "[DotSceneLoader] Error creating " KELVANOR_XML_DOCUMENT;
const char* const DocumentError = "[DotSceneLoader] The " KELVANOR_XML_DOCUMENT " reported an error";
const char* const MissingSceneElement = "[DotSceneLoader] Error: Invalid .scene File. Missing <scene>";
const char* const ErrorLoadingEntity = "[DotSceneLoader] Error loading an entity!";

namespace {

void logLine(const std::string& text) {
  if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr()) logs->logMessage(text, Ogre::LML_NORMAL);
}

Ogre::Vector3 toOgre(const Vector3& v) { return Ogre::Vector3(v.x, v.y, v.z); }
// Made unit length here, in double: the engine's own normalising in float turns a rotation
// of all zeros (a "qx" without the rest), or one too small or too large to square, into NaN,
// and a node with NaN in its transform stops the program at its next bounds update.
Ogre::Quaternion toOgre(const Quaternion& q) {
  const double length = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y +
                                  double(q.z) * q.z);
  if (!(length > 0) || !std::isfinite(length)) return Ogre::Quaternion::IDENTITY;
  return Ogre::Quaternion(float(q.w / length), float(q.x / length), float(q.y / length),
                          float(q.z / length));
}
Ogre::ColourValue toOgre(const Colour& c) { return Ogre::ColourValue(c.r, c.g, c.b, c.a); }

void applyTransform(Ogre::SceneNode& node, const Transform& t) {
  if (t.position) node.setPosition(toOgre(*t.position));
  if (t.rotation) node.setOrientation(toOgre(*t.rotation));
  if (t.scale) node.setScale(toOgre(*t.scale));
}

bool hasTransform(const Transform& t) { return t.position || t.rotation || t.scale; }

// The file's text, from its group or, when it is not there, from the group that has it.
std::string resourceText(const std::string& fileName, const std::string& group) {
  Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
  std::string where = group;
  if (!groups.resourceExists(group, fileName)) where = groups.findGroupContainingResource(fileName);
  Ogre::DataStreamPtr stream = groups.openResource(fileName, where, nullptr, false);
  if (!stream) throw std::runtime_error("cannot open " + fileName);
  return stream->getAsString();
}

}  // namespace

SectorScenery::SectorScenery() = default;

SectorScenery::~SectorScenery() { releaseScenery(); }

void SectorScenery::releaseScenery() {
  pendingBodies.clear();
  bodies.clear();
  entities.clear();
  lights.clear();
  nodes.clear();
}

KelvanorDotSceneLoader::KelvanorDotSceneLoader(SectorScenery& level_) : level(level_) {}

void KelvanorDotSceneLoader::loadScene(const std::string& fileName, const std::string& group,
                                       Ogre::SceneManager* sceneManager_, const std::string& prefix_) {
  std::string text;
  try {
    text = resourceText(fileName, group);
  } catch (const std::exception&) {
    staticObjects.clear();
    dynamicObjects.clear();
    logLine(ErrorCreatingDocument);
    return;
  }
  loadSceneText(text, group, sceneManager_, prefix_);
}

void KelvanorDotSceneLoader::loadSceneText(const std::string& text, const std::string& group,
                                           Ogre::SceneManager* sceneManager_,
                                           const std::string& prefix_) {
  groupName = group;
  sceneManager = sceneManager_;
  prefix = prefix_;
  staticObjects.clear();
  dynamicObjects.clear();
  collisionNodes.clear();
  if (!sceneManager) {
    logLine(ErrorCreatingDocument);
    return;
  }
  const SceneDocument doc = readDotScene(text);
  switch (doc.status) {
    case SceneStatus::ParseError:
      logLine(DocumentError);
      return;
    case SceneStatus::MissingScene:
      logLine(MissingSceneElement);
      return;
    case SceneStatus::Ok:
      break;
  }
  logLine(doc.versionLine);
  build(doc);
}

void KelvanorDotSceneLoader::build(const SceneDocument& doc) {
  // The scene hangs on a node of its own at the sector's offset, so that every node and light
  // of it is offset once, however the nodes nest or share, and a transform of <nodes> turns
  // only this scene, not the whole world.
  Ogre::SceneNode* sceneRoot = sceneManager->getRootSceneNode()->createChildSceneNode(
      Ogre::Vector3(level.originX, 0, level.originZ));
  level.nodes.emplace_back(sceneRoot);
  Ogre::SceneNode* attach = sceneRoot;
  if (hasTransform(doc.nodesTransform)) {
    attach = sceneRoot->createChildSceneNode();
    level.nodes.emplace_back(attach);
    applyTransform(*attach, doc.nodesTransform);
  }

  for (const NodeRecord& node : doc.nodes) readNode(node, attach);

  // A light without a node of its own belongs to the scene's node.
  if (doc.sceneLight) addLight(*doc.sceneLight, sceneRoot);

  // The bodies lie where the models are drawn: at each node's place in the world. The nodes'
  // triangles are read here; the shapes, the long part, are built apart.
  if (collisionNodes.empty()) return;
  sceneRoot->_update(true, false);
  std::vector<physics::TriangleMesh> meshes;
  for (Ogre::SceneNode* node : collisionNodes) meshes.push_back(physics::nodeTriangles(*node));
  SectorScenery::PendingBodies pending;
  pending.nodes = collisionNodes;
  pending.shapes = std::async(std::launch::async, [meshes = std::move(meshes)] {
    std::vector<std::shared_ptr<const physics::Shape>> shapes;
    // A mesh at a scale built before (here, in a sector left, or in one loaded again) is taken.
    for (const physics::TriangleMesh& mesh : meshes) shapes.push_back(physics::sceneShapes().treeCollision(mesh));
    return shapes;
  });
  level.pendingBodies.push_back(std::move(pending));
  if (!level.deferBodies) finishBodies(level);
}

void finishBodies(SectorScenery& level) {
  physics::World* world = nullptr;
  if (OgreFramework* framework = OgreFramework::getSingletonPtr()) world = framework->physicsWorld;
  for (SectorScenery::PendingBodies& pending : level.pendingBodies) {
    const std::vector<std::shared_ptr<const physics::Shape>> shapes = pending.shapes.get();
    if (!world) continue;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      // A node without triangles gets no body.
      physics::Body* body = world->createBody(shapes[i]);
      if (!body) continue;
      body->attachNode(pending.nodes[i]);
      body->placeAtNode();
      level.bodies.emplace_back(body);
    }
  }
  level.pendingBodies.clear();
}

void KelvanorDotSceneLoader::readNode(const NodeRecord& record, Ogre::SceneNode* parent) {
  Ogre::SceneNode* node = nullptr;
  const std::string name = prefix + record.name;
  try {
    node = name.empty() ? parent->createChildSceneNode() : parent->createChildSceneNode(name);
  } catch (const Ogre::Exception& e) {
    // A name taken already: this node and what hangs on it are left out.
    logLine("[DotSceneLoader] Error creating the node '" + name + "': " + e.getDescription());
    return;
  }
  level.nodes.emplace_back(node);
  applyTransform(*node, record.transform);

  for (const NodeRecord& child : record.children) readNode(child, node);

  for (const EntityRecord& r : record.entities) {
    (r.isStatic ? staticObjects : dynamicObjects).push_back(r.name);
    Ogre::Entity* entity = nullptr;
    try {
      // Shadow copies of the buffers, so that the collision can read the triangles back.
      Ogre::MeshManager::getSingleton().load(r.meshFile, groupName, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                                             Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
      entity = sceneManager->createEntity(r.name, r.meshFile);
      entity->setCastShadows(r.castShadows);
      node->attachObject(entity);
      if (!r.materialFile.empty()) entity->setMaterialName(r.materialFile);
    } catch (const Ogre::Exception&) {
      logLine(ErrorLoadingEntity);
      // What was made of it goes again; a failed entity is no part of the sector.
      if (entity) sceneManager->destroyEntity(entity);
      continue;
    }
    level.entities.emplace_back(entity);
    if (nameEndsInCol(r.name)) collisionNodes.push_back(node);
  }

  for (const LightRecord& r : record.lights) addLight(r, node);
}

void KelvanorDotSceneLoader::addLight(const LightRecord& r, Ogre::SceneNode* node) {
  Ogre::Light* light = nullptr;
  Ogre::SceneNode* holder = node;
  try {
    light = sceneManager->createLight(r.name);
    // A light placed or turned within its node hangs on a node of its own under it.
    if (r.position || r.direction) {
      holder = node->createChildSceneNode();
      level.nodes.emplace_back(holder);
    }
    holder->attachObject(light);
  } catch (const Ogre::Exception& e) {
    logLine("[DotSceneLoader] Error loading a light! " + e.getDescription());
    if (light) sceneManager->destroyLight(light);
    return;
  }
  switch (r.type) {
    case LightType::Point: light->setType(Ogre::Light::LT_POINT); break;
    case LightType::Directional: light->setType(Ogre::Light::LT_DIRECTIONAL); break;
    case LightType::Spot: light->setType(Ogre::Light::LT_SPOTLIGHT); break;
    case LightType::Default: break;
  }
  light->setVisible(r.visible);
  light->setCastShadows(r.castShadows);
  // The light's own place and direction, relative to its node; a light shines along its -Z.
  if (r.position) holder->setPosition(toOgre(*r.position));
  if (r.direction) holder->setDirection(toOgre(*r.direction), Ogre::Node::TS_PARENT);
  if (r.diffuse) light->setDiffuseColour(toOgre(*r.diffuse));
  if (r.specular) light->setSpecularColour(toOgre(*r.specular));
  if (r.range)
    light->setSpotlightRange(Ogre::Degree(r.range->innerDegrees), Ogre::Degree(r.range->outerDegrees),
                             r.range->falloff);
  if (r.attenuation)
    light->setAttenuation(r.attenuation->range, r.attenuation->constant, r.attenuation->linear,
                          r.attenuation->quadratic);
  level.lights.emplace_back(light);
}

}  // namespace kelvanor::scene
