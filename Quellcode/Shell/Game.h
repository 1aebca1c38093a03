#pragma once
// The game: builds its parts, runs the frame loop, tears everything down, and holds the key
// commands. Every other part reaches the player, the world and the clock values through it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Player/Player.h"
#include "Quests/Quest.h"
#include "Quests/QuestVektor.h"
#include "Shell/GameRooms.h"

namespace Scripting {
class ScriptScheduler;
}

namespace kelvanor {

class OgreFramework;
class Serializer;
class SoundManager;
class UserInputManager;
class WorldManager;

// Written by the key command N and read by no screen.
struct InfoDisplay {
  int32_t number = 0;
  float value = 0;
  int32_t secondNumber = 0;
  int16_t shortNumber = 0;
  bool display = false;
  bool flags[4] = {false, false, false, false};
};

class Game {
 public:
  Game();
  // Frees what is left: what shutdown frees when it did not run, then the engine, the input and
  // the sound.
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Builds the game; false when it cannot run (shutdown() is still to be called).
  bool init();
  // The frame loop, until the exit command, a closed window or the player's death.
  void run();
  // Stops the scripts and frees what init built, whatever part of it ran; the engine, the input
  // and the sound go with the game.
  void shutdown();

  void registerKeyCommands();
  // The key command T: one hour forward, the sky clock with it.
  void advanceHour();
  // The message log keeps the newest 31 messages, numbered in order of arrival.
  void addMessage(std::wstring text);
  // Fills the quest list from "XML/Quests/quests.xml", only while it holds no quest.
  void loadQuests();
  // The key commands F2 and F3: the whole game to "Save/" and back.
  void saveGame();
  void loadGame();

  // What one frame reaches in the engine. run() takes them from the framework; tests bring
  // their own clock, input and rendering.
  struct FrameHooks {
    // The engine timer in milliseconds, with their fractions: a frame that takes less than one
    // would otherwise count as none, and nothing would move above 1000 frames a second.
    std::function<double()> milliseconds;
    std::function<bool()> windowClosed;
    std::function<void()> captureInput;        // mouse, then keyboard
    std::function<void(double)> updateOgre;    // the previous frame's duration in ms
  };
  // The loop's own state, carried from frame to frame.
  struct LoopState {
    double previousDuration = 0;
    float ring[3] = {0.001f, 0.001f, 0.001f};
    int16_t ringIndex = 0;
    double lastSecond = 0, lastScript = 0, lastMinute = 0;
    double deathTime = 0;
    bool deathSeen = false;
    bool quit = false;
  };
  // The loop of run() over the given hooks (the framework must exist).
  void runLoop(const FrameHooks& hooks);
  // The hooks run() takes from the framework.
  FrameHooks engineHooks();
  // One frame; true when the loop ends after it.
  bool frame(LoopState& state, const FrameHooks& hooks);

  // What the rooms above the shell add; the program installs them before init (not owned).
  GameRooms* rooms = nullptr;

  // What the world grid gives every sector and creature, and what the player reaches.
  CreatureServices creatureServices();
  PlayerServices playerServices;

  bool popupOpen = false;
  float fps = 0;
  float frameTime = 0.01f;
  std::map<int32_t, std::wstring> messages;  // the message log (MessageLog.h)
  int32_t messageCounter = 0;
  int32_t language = 0;  // of the creature name lists: 0 German, 1 English
  // What the game owns. shutdown and the destructor free them in the order that matters.
  std::unique_ptr<WorldManager> worldManager;
  std::unique_ptr<Player> player;
  std::unique_ptr<SoundManager> soundManager;
  std::unique_ptr<Scripting::ScriptScheduler> scriptEngine;
  std::unique_ptr<InfoDisplay> infoDisplay;
  std::unique_ptr<Serializer> serializer;
  // Owned too. The quest log, dialogs and scripts address the quests by pointer, and a load
  // puts new ones in their places (the save list keeps the old ones).
  std::vector<Quest*> quests;
  QuestVektor questVektor;  // the quest list in the save game; init points it at quests
  std::unique_ptr<UserInputManager> inputManager;

 private:
  bool itemWindowsOpen() const;
  // What shutdown frees, in the order that matters.
  void freeParts();

  std::unique_ptr<OgreFramework> framework_;  // made by init; every part reaches it as the singleton
};

}  // namespace kelvanor
