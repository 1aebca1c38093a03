#include "OgreFramework/SceneHandles.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace kelvanor::scene {

void DestroyEntity::operator()(Ogre::Entity* entity) const { entity->_getManager()->destroyEntity(entity); }

void DestroyLight::operator()(Ogre::Light* light) const { light->_getManager()->destroyLight(light); }

void DestroyNode::operator()(Ogre::SceneNode* node) const { node->getCreator()->destroySceneNode(node); }

void DestroyModel::operator()(Ogre::Entity* entity) const {
  Ogre::SceneManager* scene = entity->_getManager();
  Ogre::SceneNode* node = entity->getParentSceneNode();
  scene->destroyEntity(entity);
  if (node && node != scene->getRootSceneNode()) scene->destroySceneNode(node);
}

}  // namespace kelvanor::scene
