#pragma once
// Ogre without a render system or window (support/HeadlessEngine.h): a root, buffers in memory
// and the default material, enough for scene nodes, cameras and entities with skeletal
// animation states.
#include <string>

namespace Ogre {
class SceneManager;
}

namespace kelvanor::test {

// A fresh scene manager on the one headless root of this test program; destroy it with
// destroyScene.
Ogre::SceneManager* createScene();
void destroyScene(Ogre::SceneManager* scene);

}  // namespace kelvanor::test
