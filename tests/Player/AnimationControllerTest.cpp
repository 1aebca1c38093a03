/*
 * Runs an AnimationController on an entity whose skeleton is built in code, with known animation
 * lengths. Firing the frame channel by hand makes the controller ask its callback for the frame
 * time and move the Ogre animation states on by it. What starts and stops comes back through its
 * two event channels, which the fixture records in order. The tests compare those records, the
 * list of playing animations and the states of the entity.
 */
#include <gtest/gtest.h>

#include <Ogre.h>

#include <string>
#include <vector>

#include "Creatures/AnimationController.h"
#include "Base/EventManager.h"
#include "HeadlessOgre.h"

using kelvanor::AnimationController;
using kelvanor::AnimationName;
using kelvanor::animationNameToString;

namespace {

// A skeleton with the player's animations and their lengths; no "run", and a "Walk" that must
// not count as "walk".
struct TestSkeleton : Ogre::ManualResourceLoader {
  void loadResource(Ogre::Resource* resource) override {
    auto* skeleton = static_cast<Ogre::Skeleton*>(resource);
    Ogre::Bone* bone = skeleton->createBone("root");
    const std::pair<const char*, float> animations[] = {
        {"idle", 2.0f}, {"walk", 1.0f}, {"fight", 0.5f}, {"hit", 0.4f}, {"die", 1.0f}, {"Walk", 1.0f}};
    for (const auto& [name, length] : animations) {
      // The length decides when an animation that does not loop ends, so the frame counts in the
      // tests depend on this table.
      skeleton->createAnimation(name, length)->createNodeTrack(0, bone);
    }
  }
};

Ogre::MeshPtr testMesh() {
  // Static because the skeleton keeps a pointer to its loader, and Ogre may call it whenever it
  // loads the skeleton.
  static TestSkeleton loader;
  auto& meshes = Ogre::MeshManager::getSingleton();
  // The mesh manager outlives the single test, so every test after the first finds the mesh here;
  // creating it again under the same name would fail.
  if (auto existing = meshes.getByName("AnimatedTest", "General")) return existing;
  // The skeleton has to be known before setSkeletonName, which looks it up by name; otherwise Ogre
  // would search for a file.
  Ogre::SkeletonManager::getSingleton().create("AnimatedTest.skeleton", "General", true, &loader);
  Ogre::MeshPtr mesh = meshes.createManual("AnimatedTest", "General");
  mesh->setSkeletonName("AnimatedTest.skeleton");
  mesh->_setBounds(Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1));
  return mesh;
}

class Animation : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = kelvanor::test::createScene();
    entity = scene->createEntity("Model", testMesh());
    // The callback reads the member anew at each call, so a test can change frameTime between
    // frames.
    controller = std::make_unique<AnimationController>(entity, [this] { return frameTime; });
    controller->onAnimationStarted.addHandler(
        kTestId, [this](const AnimationName& n) { started.push_back(n); });
    controller->onAnimationStopped.addHandler(
        kTestId, [this](const AnimationName& n) { stopped.push_back(n); });
  }
  void TearDown() override {
    // The controller works on the entity, which goes with the scene, so it has to be destroyed
    // first.
    controller.reset();
    kelvanor::test::destroyScene(scene);
  }

  Ogre::AnimationState* state(const char* name) { return entity->getAnimationState(name); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) events::eventManager->onFrame.fire();
  }
  using Names = std::vector<AnimationName>;

  // The id of the recording handlers. Tests that add their own to the same channel use 2 and 3, so
  // that they stand beside these.
  static constexpr int32_t kTestId = 1;
  Ogre::SceneManager* scene = nullptr;
  Ogre::Entity* entity = nullptr;
  std::unique_ptr<AnimationController> controller;
  float frameTime = 0.1f;
  Names started, stopped;
};

TEST(AnimationNames, AreTheMeshNames) {
  const char* const expected[] = {"",         "walk",       "run",          "idle",       "fight",
                                  "hit",      "die",        "cast",         "castspecial", "sit",
                                  "sitdown",  "situp",      "walkstart",    "walkstop",   "fightpause",
                                  "fightspecial", "fightmove1", "fightmove2", "fightmove3", ""};
  // Both ends of the range, 0 and 19, have no name and give an empty string, as does -1 outside
  // it.
  for (int32_t value = 0; value <= 19; ++value) {
    EXPECT_STREQ(animationNameToString(static_cast<AnimationName>(value)), expected[value]) << value;
  }
  EXPECT_STREQ(animationNameToString(static_cast<AnimationName>(-1)), "");
}

TEST_F(Animation, FindsOnlyTheExactNamesOfTheMesh) {
  for (AnimationName name : {AnimationName::Idle, AnimationName::Walk, AnimationName::Fight,
                             AnimationName::Hit, AnimationName::Die}) {
    EXPECT_TRUE(controller->hasAnimation(name)) << animationNameToString(name);
  }
  EXPECT_FALSE(controller->hasAnimation(AnimationName::Run));
  EXPECT_FALSE(controller->hasAnimation(AnimationName::Sit));
  EXPECT_FALSE(controller->play(AnimationName::Run, true, 1, 1));
  EXPECT_FALSE(controller->stop(AnimationName::Run));
  EXPECT_TRUE(started.empty());
}

TEST_F(Animation, PlayingTwiceStartsOnce) {
  EXPECT_TRUE(controller->play(AnimationName::Idle, true, 0.5f, 1));
  // A second play of a running animation is refused and changes nothing: the weight below is still
  // the 0.5 of the first call.
  EXPECT_FALSE(controller->play(AnimationName::Idle, true, 1, 1));
  EXPECT_EQ(started, Names{AnimationName::Idle});
  EXPECT_EQ(controller->getPlaying(), Names{AnimationName::Idle});
  EXPECT_TRUE(state("idle")->getEnabled());
  EXPECT_TRUE(state("idle")->getLoop());
  EXPECT_FLOAT_EQ(state("idle")->getWeight(), 0.5f);
}

TEST_F(Animation, FramesAdvanceByFrameTimeTimesSpeed) {
  controller->play(AnimationName::Walk, true, 1, 2.0f);
  controller->play(AnimationName::Idle, true, 1, 0.5f);
  // Three frames of 0.1 s give 0.6 s at speed 2 and 0.15 s at speed 0.5. Two more bring the walk
  // to 1.0 s, its full length, and so back to 0.
  frames(3);
  EXPECT_NEAR(state("walk")->getTimePosition(), 0.6f, 1e-5f);
  EXPECT_NEAR(state("idle")->getTimePosition(), 0.15f, 1e-5f);
  frames(2);  // a looping animation wraps, it never ends
  EXPECT_NEAR(state("walk")->getTimePosition(), 0.0f, 1e-5f);
  EXPECT_TRUE(controller->isPlaying(AnimationName::Walk));
  EXPECT_FALSE(state("Walk")->getEnabled());
}

TEST_F(Animation, AFightOnceEndsWhileTheWalkGoesOn) {
  Names fightStops;
  // The name given last limits this handler to the fight, while the fixture's own hears every
  // stop.
  controller->onAnimationStopped.addHandler(
      2, [&](const AnimationName& n) { fightStops.push_back(n); }, AnimationName::Fight);
  controller->play(AnimationName::Walk, true, 1, 1);
  controller->play(AnimationName::Fight, false, 1, 1);
  frames(5);  // 0.5 s: at its end now
  EXPECT_TRUE(stopped.empty());
  // The end is reported one frame after it is reached: five frames bring the fight to its 0.5 s,
  // and the sixth stops it.
  frames(1);
  EXPECT_EQ(stopped, Names{AnimationName::Fight});
  EXPECT_EQ(fightStops, Names{AnimationName::Fight});
  EXPECT_EQ(controller->getPlaying(), Names{AnimationName::Walk});
  EXPECT_FALSE(state("fight")->getEnabled());
  EXPECT_TRUE(state("walk")->getEnabled());
}

TEST_F(Animation, AStopHandlerMayPlayDuringTheUpdate) {
  // As the player does: "idle" comes back when the fight ends.
  controller->onAnimationStopped.addHandler(
      3, [this](const AnimationName&) { controller->play(AnimationName::Idle, true, 1, 1); },
      AnimationName::Fight);
  controller->play(AnimationName::Fight, false, 1, 1);
  controller->play(AnimationName::Hit, false, 1, 1);
  controller->play(AnimationName::Walk, true, 1, 1);
  // The hit, 0.4 s long, is stopped in the fifth frame and the fight, 0.5 s long, in the sixth, so
  // both ends fall into this run.
  frames(6);
  EXPECT_EQ(stopped, (Names{AnimationName::Hit, AnimationName::Fight}));
  // From fight, hit, walk the hit goes first and the walk takes its place; then the fight goes and
  // the walk moves to the front. Idle follows the walk because the fight has already left the list
  // when its handler runs. Were it still there, idle would be the last entry and be moved into its
  // place.
  EXPECT_EQ(controller->getPlaying(), (Names{AnimationName::Walk, AnimationName::Idle}));
  EXPECT_TRUE(controller->stop(AnimationName::Idle));
  EXPECT_TRUE(controller->stop(AnimationName::Walk));
  EXPECT_TRUE(controller->getPlaying().empty());
}

TEST_F(Animation, StoppingTheFirstMovesTheLastIntoItsPlace) {
  controller->play(AnimationName::Idle, true, 1, 1);
  controller->play(AnimationName::Walk, true, 1, 1);
  controller->play(AnimationName::Fight, true, 1, 1);
  // The list is idle, walk, fight. Removing the first puts the last, fight, into its place instead
  // of shifting the rest, so the order of the list is not the order of starting.
  EXPECT_TRUE(controller->stop(AnimationName::Idle));
  EXPECT_EQ(controller->getPlaying(), (Names{AnimationName::Fight, AnimationName::Walk}));
  // This works only if the place noted for the fight was updated when it moved; with the old one
  // the wrong entry would go.
  EXPECT_TRUE(controller->stop(AnimationName::Fight));
  EXPECT_EQ(controller->getPlaying(), Names{AnimationName::Walk});
  EXPECT_FALSE(controller->stop(AnimationName::Fight));
  EXPECT_TRUE(controller->stop(AnimationName::Walk));
  // A stop by hand is reported even for looping animations, and the refused second stop of the
  // fight adds nothing.
  EXPECT_EQ(stopped, (Names{AnimationName::Idle, AnimationName::Fight, AnimationName::Walk}));
  EXPECT_FALSE(state("fight")->getEnabled());
}

TEST_F(Animation, DieHoldsItsLastPose) {
  controller->play(AnimationName::Die, false, 1, 1);
  // Three seconds for an animation of one second. Unlike the fight, which is stopped after its
  // end, die stays enabled and in the list, held at 1.0 s, and no stop is reported.
  frames(30);
  EXPECT_EQ(controller->getPlaying(), Names{AnimationName::Die});
  EXPECT_TRUE(state("die")->getEnabled());
  EXPECT_TRUE(state("die")->hasEnded());
  EXPECT_FLOAT_EQ(state("die")->getTimePosition(), 1.0f);
  EXPECT_TRUE(stopped.empty());
}

TEST_F(Animation, StopAllIsSilentAndPlayRestartsFromZero) {
  controller->play(AnimationName::Walk, true, 1, 1);
  controller->play(AnimationName::Idle, true, 1, 1);
  frames(4);
  // Unlike stop, this tells no handler, so code that waits for a stop event hears nothing of it.
  controller->stopAll();
  EXPECT_TRUE(controller->getPlaying().empty());
  EXPECT_TRUE(stopped.empty());
  EXPECT_FALSE(state("walk")->getEnabled());
  EXPECT_FALSE(state("idle")->getEnabled());
  EXPECT_FALSE(controller->stop(AnimationName::Walk));

  EXPECT_TRUE(controller->play(AnimationName::Walk, true, 1, 1));
  // The walk had reached 0.4 s before stopAll; play sets it back to the start.
  EXPECT_FLOAT_EQ(state("walk")->getTimePosition(), 0.0f);
  EXPECT_EQ(controller->getPlaying(), Names{AnimationName::Walk});
  EXPECT_TRUE(controller->stop(AnimationName::Walk));  // its place was noted anew
  EXPECT_TRUE(controller->getPlaying().empty());
}

TEST_F(Animation, LeavesTheFrameChannelWhenDestroyed) {
  const auto handlers = events::eventManager->onFrame.handlerCount();
  // Read now, because the id is needed after the controller is gone.
  const int32_t id = controller->getFrameHandlerId();
  EXPECT_TRUE(events::eventManager->onFrame.hasHandler(id));
  {
    AnimationController second(entity, [] { return 0.1f; });
    // Holds only as long as nothing else draws an id from the counter between the two controllers.
    EXPECT_EQ(second.getFrameHandlerId(), id + 1) << "ids come from the one counter";
    EXPECT_EQ(events::eventManager->onFrame.handlerCount(), handlers + 1);
  }
  EXPECT_EQ(events::eventManager->onFrame.handlerCount(), handlers);
  controller.reset();
  EXPECT_FALSE(events::eventManager->onFrame.hasHandler(id));
  // A handler left on the channel would now run on a destroyed controller.
  frames(1);
}

}  // namespace
