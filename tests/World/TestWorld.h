#pragma once
// A small world of sector and scene files for the world's tests, written into the test's working
// directory, and the doubles the sectors meet: the player's mover, a sound device, grass, the
// item windows.
#include <string>
#include <vector>

#include "Audio/Audio.h"
#include "Creatures/CreatureServices.h"
#include "HeadlessEngine.h"
#include "World/GridTraveller.h"
#include "World/Level.h"

namespace kelvanor::test {

// The engine, with the folder "scenes" of the working directory in "General"; on first use it
// also writes the test world: the 5 × 5 sectors 998 … 1002 (see TestWorld.cpp).
WorldEngine& engine();

// A scene file in "scenes", found by the engine at once.
void writeSceneFile(const std::string& name, const std::string& text);
// A sector file under the name the game gives sector (x, z).
void writeSectorFile(int x, int z, const std::string& text);
// The test world's sector text and scene of sector (x, z), as written by engine().
std::string testSectorText(int x, int z);
std::string testSceneText(int x, int z);

// Meshes: "TestGround" (200 × 200 facing up at y = 0) and "TestBlock" (a 2 × 2 square at y = 1).
void buildTestMeshes();

// The player's mover as the world grid sees it.
class TestMover : public GridTraveller {
 public:
  Ogre::Vector3 getPosition() const override { return position; }
  void setPosition(const Ogre::Vector3& p) override { position = p; }
  Ogre::Vector3 position = Ogre::Vector3::ZERO;
};

// The item windows as their room closes them: by their names.
class ItemWindowsByName : public ItemWindowCloser {
 public:
  void closeItemWindows() override;
};

// A sound device that opens nothing and remembers what it was asked for.
class NamesDevice : public audio::Device {
 public:
  audio::SoundPtr openMusic(const std::string& path) override {
    music.push_back(path);
    return nullptr;
  }
  audio::SoundPtr openEffect(const std::string& path) override {
    effects.push_back(path);
    return nullptr;
  }
  std::vector<std::string> music, effects;
};

// A grass layer that notes what the sector asks of it.
class NotingGrass : public SectorGrass {
 public:
  explicit NotingGrass(std::vector<std::string>& notes_) : notes(notes_) {}
  ~NotingGrass() override { notes.push_back("deleted"); }
  void update() override { notes.push_back("update"); }
  void preload(float minX, float minZ, float maxX, float maxZ) override {
    notes.push_back("preload " + std::to_string(int(minX)) + " " + std::to_string(int(minZ)) + " " +
                    std::to_string(int(maxX)) + " " + std::to_string(int(maxZ)));
  }
  void setVisible(bool visible) override { notes.push_back(visible ? "show" : "hide"); }
  std::vector<std::string>& notes;
};

// The derived position of the scene node of the named entity.
Ogre::Vector3 entityPlace(const std::string& entityName);

}  // namespace kelvanor::test
