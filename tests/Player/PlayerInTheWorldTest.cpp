// The player with the world grid: the save's sector, the re-centring on loading, elevators and
// the battle music. The grid stands on sectors without files (nine empty cells).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Creatures/Figur.h"
#include "World/Level.h"
#include "PlayerWorld.h"
#include "Serializer/Serializer.h"
#include "Sound/SoundManager.h"
#include "World/WorldManager.h"

namespace fs = std::filesystem;
using kelvanor::Elevator;
using kelvanor::Figur;
using kelvanor::Serializer;
using kelvanor::WorldManager;
using kelvanor::test::PlayerWorld;

namespace {

constexpr int32_t FarX = 4000, FarZ = 4010;  // no sector files there

class PlayerInTheWorld : public PlayerWorld {
 protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    player = makePlayer();
    testing::internal::CaptureStdout();  // the grid's lines about the missing sector files
    game.worldManager = std::make_unique<WorldManager>(game.creatureServices());
    game.playerServices.world = game.worldManager.get();
    game.worldManager->player = player.get();
    game.worldManager->setCentre(FarX, FarZ);
  }
  void TearDown() override {
    game.worldManager.reset();
    game.playerServices.world = nullptr;
    testing::internal::GetCapturedStdout();
    PlayerWorld::TearDown();
  }
  WorldManager& world() { return *game.worldManager; }
  Serializer registry() {
    fs::create_directories(scratch / "Save");
    Serializer s((scratch / "Save").wstring() + L"/");
    s.add(player.get(), L"Spieler");
    return s;
  }
};

TEST_F(PlayerInTheWorld, TheSaveKeepsTheSectorAndLoadingGoesBackToIt) {
  player->setPosition(Ogre::Vector3(12.5f, 3.25f, -40.75f));
  ASSERT_TRUE(registry().saveAll());
  const std::string text = kelvanor::test::readFileBytes(scratch / "Save" / "Spieler.XML");
  // The sector is a whole number but is written with six decimals.
  EXPECT_NE(text.find("SektorX=\"4000.000000\""), std::string::npos);
  EXPECT_NE(text.find("SektorZ=\"4010.000000\""), std::string::npos);

  // Moves the centre to 4007, 4007, so only the load can bring back 4000, 4010.
  world().setCentre(FarX + 7, FarZ - 3);
  player->setPosition(Ogre::Vector3(-60, 20, 70));
  ASSERT_TRUE(registry().loadAll());
  EXPECT_EQ(world().getCentreX(), FarX);
  EXPECT_EQ(world().getCentreZ(), FarZ);
  // Lowered by 5 when read, lifted by 5 when the world is centred again: the saved place.
  EXPECT_TRUE(player->getPosition().positionEquals(Ogre::Vector3(12.5f, 3.25f, -40.75f), 1e-4f))
      << player->getPosition();
}

TEST_F(PlayerInTheWorld, ReturnInAnElevatorRidesIt) {
  auto* lift = new Elevator();
  lift->firstCentre = Ogre::Vector3(48, 1, -5);
  lift->firstHalfSize = 1.5f;
  lift->secondCentre = Ogre::Vector3(48, 15, -10);
  lift->secondHalfSize = 1.5f;
  world().level(1, 1)->elevators.emplace_back(lift);

  player->setPosition(Ogre::Vector3(48.5f, 1.5f, -4.5f));
  press(OIS::KC_RETURN);
  EXPECT_TRUE(player->getPosition().positionEquals(Ogre::Vector3(48, 15, -10)));
  // Held on at the top, inside the other cage: one ride per press.
  for (int frame = 0; frame < 30; ++frame) hold(OIS::KC_RETURN);
  EXPECT_TRUE(player->getPosition().positionEquals(Ogre::Vector3(48, 15, -10)));
  release(OIS::KC_RETURN);
  press(OIS::KC_RETURN);
  EXPECT_TRUE(player->getPosition().positionEquals(Ogre::Vector3(48, 1, -5))) << "and back down";
  release(OIS::KC_RETURN);

  player->setPosition(Ogre::Vector3(40, 1, -5));
  press(OIS::KC_RETURN);
  EXPECT_TRUE(player->getPosition().positionEquals(Ogre::Vector3(40, 1, -5))) << "outside: stays";
}

TEST_F(PlayerInTheWorld, TheBattleMusicPlaysOnWhileAnEnemyFightsThePlayer) {
  game.soundManager = std::make_unique<kelvanor::SoundManager>(nullptr);
  kelvanor::SoundManager& sound = *game.soundManager;
  game.playerServices.sound = &sound;
  auto* wolf = new Figur();
  wolf->state = kelvanor::life::Alive;
  wolf->hostile = true;
  wolf->targetsPlayer = true;
  world().level(0, 2)->figures.emplace_back(wolf);
  player->battle = true;
  sound.battleMusic = true;

  player->resumeLevelMusic();
  EXPECT_TRUE(player->battle);
  EXPECT_TRUE(sound.battleMusic);

  wolf->targetsPlayer = false;  // it gave up
  player->resumeLevelMusic();
  EXPECT_FALSE(player->battle);
  EXPECT_FALSE(sound.battleMusic);
  game.playerServices.sound = nullptr;
  game.soundManager.reset();
}

}  // namespace
