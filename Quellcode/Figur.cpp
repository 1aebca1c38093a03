/*
 * Gives a figure's scene node and entity back to their scene manager, the node first; a figure
 * without an entity has nothing to return.
 */
#include "Figur.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace kelvanor {

Figur::~Figur() {
  if (!entity) return;
  Ogre::SceneManager* scene = entity->_getManager();
  if (Ogre::SceneNode* node = entity->getParentSceneNode()) scene->destroySceneNode(node);
  scene->destroyEntity(entity);
}

void Figur::move() {}

void Figur::think(std::vector<Figur*>&) {}

void Figur::updateState(int16_t) {}

}  // namespace kelvanor
