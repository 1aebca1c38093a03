// The demo world's lifts can be ridden: Return in either end's cube finds no one to talk to
// first (the talk comes before the lift), neither where the sector files put the characters nor
// wherever the demo's scripts walk or teleport them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Creatures/Figur.h"
#include "Dialogs/DialogFile.h"
#include "Dialogs/DialogScript.h"
#include "OgreFramework/OgreFramework.h"
#include "Platform/TextCodec.h"
#include "Scripting/Core.h"
#include "Scripting/LuaInstance.h"
#include "Scripting/ScriptAccess.h"
#include "Scripting/ScriptWorld.h"
#include "../World/TestWorld.h"
#include "World/Level.h"
#include "World/ScriptScheduleEntry.h"
#include "World/WorldManager.h"
#include "support/GameDirectory.h"
#include "support/Waiting.h"

using namespace kelvanor;
using kelvanor::test::engine;
using namespace std::chrono_literals;

namespace {

// The scripts' view of the loaded world: its figures, the physics below them; no player and no
// quests, which the places of the characters do not depend on.
class LoadedWorld : public Scripting::ScriptWorld {
 public:
  explicit LoadedWorld(WorldManager& world_) : world(world_) {}
  Figur* findFigur(const std::wstring& name) override { return world.findFigur(name); }
  bool holdsFigur(const Figur* figur) override {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (const Level* level = world.level(i, j))
          if (level->holds(figur)) return true;
    return false;
  }
  Player* player() override { return nullptr; }
  Quest* findQuest(int32_t) override { return nullptr; }
  bool holdsQuest(const Quest*) override { return false; }
  Scripting::GameClock clock() override { return {6, 20, 9, 0}; }
  bool removeModel(const std::string&) override { return true; }
  float groundBelow(const Ogre::Vector3& from, float length) override {
    return engine().framework->castRay(from, Ogre::Vector3::NEGATIVE_UNIT_Y, length, RayFaces::Both);
  }
  WorldManager& world;
};

class DemoLifts : public ::testing::Test {
 protected:
  void SetUp() override {
    engine();
    inGame.emplace();
    Scripting::setScriptTick(1ms);
    Scripting::scriptsShuttingDown = false;
  }
  void TearDown() override {
    std::lock_guard<Scripting::FrameLock> lock(Scripting::scriptMutex);
    if (Scripting::scriptCore) Scripting::scriptCore->world = nullptr;
    Scripting::setScriptTick(200ms);
  }

  // Every place each character of the loaded world takes while the script runs to its end; the
  // frames take a walking character to its target at once.
  void run(WorldManager& world, const std::string& path, const std::string& caller,
           std::map<DialogPartner*, std::vector<Ogre::Vector3>>& places) {
    std::string text = Scripting::readScriptFile(path);
    ASSERT_NE(text, "ERROR") << path;
    if (!caller.empty()) text = Scripting::insertIntoMain(text, callerPrelude(caller));
    std::vector<DialogPartner*> partners;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (const auto& p : world.level(i, j)->dialogPartners) partners.push_back(p.get());
    std::atomic<bool> done{false};
    testing::internal::CaptureStdout();
    test::TestThread script(
        [&] {
          Scripting::LuaInstance instance;
          instance.script = text;
          instance.runScript();
          done = true;
        },
        path);
    const auto deadline = std::chrono::steady_clock::now() + test::timeBound(60s);
    while (!done && std::chrono::steady_clock::now() < deadline) {
      {
        std::lock_guard<Scripting::FrameLock> lock(Scripting::scriptMutex);
        for (DialogPartner* p : partners) {
          p->figur->position.x = p->figur->moveTarget.x;
          p->figur->position.z = p->figur->moveTarget.z;
          std::vector<Ogre::Vector3>& seen = places[p];
          if (seen.empty() || seen.back() != p->figur->position) seen.push_back(p->figur->position);
        }
      }
      std::this_thread::sleep_for(1ms);
    }
    const bool ended = script.join(1s);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(done && ended) << path << " did not end";
  }

  std::optional<test::InGameDirectory> inGame;
};

TEST_F(DemoLifts, NoTalkReachCoversAnEndOfALiftWhereverTheScriptsTakeTheCharacters) {
  WorldManager world(engine().game.creatureServices());
  LoadedWorld scripts(world);
  {
    std::lock_guard<Scripting::FrameLock> lock(Scripting::scriptMutex);
    if (Scripting::scriptCore)
      Scripting::scriptCore->world = &scripts;
    else
      Scripting::scriptCore = new Scripting::Core(&scripts);
  }
  std::size_t ends = 0, checked = 0;
  for (const auto& [x, z] : {std::pair{1000, 1000}, std::pair{995, 1010}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(z));
    testing::internal::CaptureStdout();
    world.setCentre(x, z);
    testing::internal::GetCapturedStdout();
    std::map<DialogPartner*, std::vector<Ogre::Vector3>> places;
    std::vector<std::pair<std::string, std::string>> toRun;  // script, caller
    for (const auto& entry : world.level(1, 1)->schedule) toRun.emplace_back(entry->name, "");
    std::vector<const Elevator*> lifts;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const Level* level = world.level(i, j);
        for (const auto& e : level->elevators) lifts.push_back(e.get());
        for (const auto& owned : level->dialogPartners) {
          DialogPartner* p = owned.get();
          places[p].push_back(p->figur->position);
          std::string speaker;
          DialogNodes nodes;
          loadDialog(p->dialogFile, speaker, nodes);
          std::set<std::string> named;
          for (const auto& [id, node] : nodes)
            for (const DialogOption& o : node.options)
              if (!o.scriptPath.empty() && named.insert(o.scriptPath).second)
                toRun.emplace_back(o.scriptPath, kelvanor::platform::wideToUtf8(p->figur->Name));
        }
      }
    ASSERT_FALSE(lifts.empty());
    ASSERT_GE(toRun.size(), 1u);
    for (const auto& [path, caller] : toRun) run(world, path, caller, places);

    std::map<DialogPartner*, Ogre::Vector3> home;
    for (const auto& [partner, seen] : places) home[partner] = partner->figur->position;
    for (const auto& [partner, seen] : places) {
      const std::string who = kelvanor::platform::wideToUtf8(partner->figur->Name);
      for (const Ogre::Vector3& at : seen) {
        partner->figur->position = at;
        for (const Elevator* lift : lifts) {
          for (const auto& [centre, half] : {std::pair{lift->firstCentre, lift->firstHalfSize},
                                             std::pair{lift->secondCentre, lift->secondHalfSize}}) {
            // The place of the end's cube nearest to the character: if even it lies outside
            // the talk cube, the whole end does.
            Ogre::Vector3 nearest;
            for (int axis = 0; axis < 3; ++axis)
              nearest[axis] = std::clamp(at[axis], centre[axis] - half + 1e-3f, centre[axis] + half - 1e-3f);
            const DialogPartner* found = world.findTalkPartner(nearest.x, nearest.y, nearest.z);
            EXPECT_NE(found, partner) << who << " at " << at << " reaches the lift's end at " << centre
                                      << " (half size " << half << "), at " << nearest;
            ++checked;
          }
        }
        partner->figur->position = home[partner];
      }
    }
    ends += 2 * lifts.size();
  }
  EXPECT_EQ(ends, 4u) << "the watch towers of the village and of Fichtenburg";
  EXPECT_GE(checked, 40u);
}

}  // namespace
