#include "PlayerWorld.h"

#include <Ogre.h>

#include "HeadlessOgre.h"
#include "Physics/Body.h"
#include "support/TestMeshes.h"

namespace kelvanor::test {

namespace {

// Each animation gets one track on the root bone and no key frames: it has a name and a length to
// play but moves nothing.
struct PlayerSkeleton : Ogre::ManualResourceLoader {
  void loadResource(Ogre::Resource* resource) override {
    auto* skeleton = static_cast<Ogre::Skeleton*>(resource);
    Ogre::Bone* bone = skeleton->createBone("root");
    const std::pair<const char*, float> animations[] = {{"idle", 2.0f}, {"walk", 1.0f},
                                                        {"run", 1.0f},  {"fight", 0.5f},
                                                        {"hit", 0.4f},  {"die", 1.0f}};
    for (const auto& [name, length] : animations) {
      skeleton->createAnimation(name, length)->createNodeTrack(0, bone);
    }
  }
};

}  // namespace

Ogre::MeshPtr playerMesh() {
  // Static because the skeleton keeps a plain pointer to its loader and may call it whenever it
  // loads.
  static PlayerSkeleton loader;
  auto& meshes = Ogre::MeshManager::getSingleton();
  // The mesh outlives a single test; creating the same name twice would throw.
  if (auto existing = meshes.getByName("Spieler.mesh", "General")) return existing;
  Ogre::SkeletonManager::getSingleton().create("Spieler.skeleton", "General", true, &loader);
  Ogre::MeshPtr mesh = meshes.createManual("Spieler.mesh", "General");
  mesh->setSkeletonName("Spieler.skeleton");
  mesh->_setBounds(Ogre::AxisAlignedBox(-0.3f, -0.9f, -0.3f, 0.3f, 0.9f, 0.3f));
  return mesh;
}

void PlayerWorld::SetUp() {
  framework = new OgreFramework(&game);
  scene = createScene();
  framework->sceneManager = scene;
  framework->camera = scene->createCamera("Camera");
  framework->initPhysics();
  framework->timeScale = 20;
  playerMesh();
  if (!Ogre::MeshManager::getSingleton().getByName("PlayerGround", "General"))
    buildMesh("PlayerGround", {upQuad(2000.0f)});
  framework->createModel(ground, "Ground", "PlayerGround", 0, 0, 0, 1, 1, 1, 0, 0, 0, true, 0, 0,
                         0, 0);
  ASSERT_NE(ground, nullptr);
}

void PlayerWorld::TearDown() {
  // The player goes first, while the ground and framework it was built among still exist.
  player.reset();
  delete ground;
  delete framework;  // it owns no root here: the scene stays the test program's
  destroyScene(scene);
}

std::unique_ptr<Player> PlayerWorld::makePlayer() {
  start = Player_Init();
  start.services = &game.playerServices;
  start.Groesse = 0.5f;
  start.backpackWidth = 8;
  start.backpackHeight = 8;
  auto made = std::make_unique<Player>(start);
  made->milliseconds = [this] { return now; };
  return made;
}

void PlayerWorld::press(OIS::KeyCode key) { events::eventManager->onKeyPressed.fire(key, {}, {}); }
void PlayerWorld::release(OIS::KeyCode key) {
  events::eventManager->onKeyReleased.fire(key, {}, {});
}
void PlayerWorld::hold(OIS::KeyCode key) { events::eventManager->onKeyHeld.fire(key, {}, {}); }
void PlayerWorld::click() { events::eventManager->onMousePressed.fire(OIS::MB_Left, {}, {}); }
void PlayerWorld::frames(int n) {
  for (int i = 0; i < n; ++i) events::eventManager->onFrame.fire();
}

}  // namespace kelvanor::test
