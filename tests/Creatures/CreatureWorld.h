#pragma once
// Creatures in a world without a window: the demo world's models on an engine without render
// system, flat ground at y = 0 with a body, the services a world grid gives its creatures (a
// frame time, a sound device that notes what it plays, the ground ray), the player from a
// player file of the test, and a world grid around sector (5, 5) whose centre sector the test
// writes. Creature files, name list and items of the tests are
// written into the working directory.
#include <gtest/gtest.h>

#include <OgreVector.h>

#include <memory>
#include <string>
#include <vector>

#include "Audio/Audio.h"
#include "Creatures/CreatureServices.h"
#include "Creatures/Figur.h"
#include "Sound/SoundManager.h"
#include "World/Level.h"
#include "Player/Player.h"
#include "World/WorldManager.h"

namespace kelvanor::test {

// What the game played: one entry per sound, its path and the volume it was given.
struct PlayedSound {
  std::string path;
  float volume = -1;
};

class NotingDevice : public audio::Device {
 public:
  audio::SoundPtr openMusic(const std::string& path) override;
  audio::SoundPtr openEffect(const std::string& path) override;
  std::vector<std::string> music;
  std::vector<std::shared_ptr<PlayedSound>> effects;
};

// The kinds of the test's creature file "XML\Figuren\Test.xml" (see CreatureWorld.cpp).
constexpr const char* TestCreatureFile = "XML\\Figuren\\Test.xml";

class CreatureWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the world grid around (5, 5) with this text as the centre sector's file.
  void loadCentre(const std::string& sectorText);
  Level& centre() const { return *world->level(1, 1); }
  // What the grid gives its creatures.
  const CreatureServices* services() const { return &world->services(); }

  // A creature of the test file at (x, y, z), put into the centre sector's list.
  Figur* creature(const std::string& kind, float x, float z, float y = 0.5f);
  // A character as a FIGUR record makes it, peaceful unless told otherwise.
  Figur* character(const std::string& name, float x, float z, bool hostile = false);

  void placePlayer(float x, float z) { player->setPosition(Ogre::Vector3(x, 0.9f, z)); }
  // The player turned so that it faces the creature (Kurs opposite to its heading).
  void facePlayerTo(const Figur& figur);
  // The creature turned to the player where it stands, and the player to the creature.
  void faceEachOther(Figur& figur);

  // One frame of the centre sector's creatures and their animations.
  void frame();

  std::vector<std::string> effectPaths() const;
  static std::string consoleOf(const std::function<void()>& run);

  float frameTime = 0.1f;  // seconds, what every creature and sector reads
  std::shared_ptr<NotingDevice> device;
  std::unique_ptr<SoundManager> sound;
  PlayerServices playerServices;
  std::unique_ptr<Player> player;
  std::unique_ptr<WorldManager> world;

 private:
  static void startEngine();
};

}  // namespace kelvanor::test
