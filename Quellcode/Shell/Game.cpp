#include "Shell/Game.h"

#include <Ogre.h>

#include <mutex>

#include "Base/EventManager.h"
#include "Shell/MessageLog.h"
#include "OgreFramework/OgreFramework.h"
#include "OgreFramework/WindowManager.h"
#include "Physics/PhysicsWorld.h"
#include "Platform/Console.h"
#include "Platform/Files.h"
#include "Platform/Numbers.h"
#include "Player/Player.h"
#include "Base/ScriptShared.h"
#include "Serializer/Serializer.h"
#include "Sky/SkySystem.h"
#include "Sound/SoundManager.h"
#include "Base/UserInputManager.h"
#include "World/WorldManager.h"

namespace kelvanor {
namespace {

constexpr float WalkingPush = 40.0f;
constexpr float RunningPush = 60.0f;

void engineLog(const std::string& text) {
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  if (framework && framework->log) framework->log->logMessage(text, Ogre::LML_NORMAL);
}

}  // namespace

Game::Game() {
  addMessage(L"F1 ruft eine hilfreiche Schriftrolle auf.");
  playerServices.frameTime = [this] { return frameTime; };
  playerServices.popupOpen = [this] { return popupOpen; };
}

Game::~Game() {
  // What shutdown frees, when it did not run (a game of the tests).
  freeParts();
  // What shutdown leaves, freed last so that a leak check at the end sees only what was really
  // lost: the engine, then the input manager its devices called until then, then the sound.
  framework_.reset();
  inputManager.reset();
  soundManager.reset();
}

CreatureServices Game::creatureServices() {
  CreatureServices services;
  services.player = player.get();
  services.frameTime = [this] { return frameTime; };
  services.sound = soundManager.get();
  services.ray = castWorldRay;
  services.language = language;
  services.scripts = scriptEngine.get();
  services.itemWindows = rooms ? &rooms->itemWindows() : nullptr;
  return services;
}

bool Game::init() {
  // Sound, and the title music when there is a device.
  soundManager = std::make_unique<SoundManager>();
  playerServices.sound = soundManager.get();
  if (soundManager->device)
    soundManager->playMusic("Data/SFX/Musik/main_theme.mp3", true, 0.5f);
  else
    platform::consoleLine("Could not initialize Sound!");

  // Input.
  inputManager = std::make_unique<UserInputManager>();

  // The engine.
  framework_ = std::make_unique<OgreFramework>(this);
  OgreFramework* framework = framework_.get();
  if (!framework->initOgre("Kelvanor", inputManager.get(), inputManager.get())) {
    platform::consoleLine("Fehler beim Initialisieren der Grafikengine!");
    return false;
  }
  engineLog("OgreFramework initialized!");

  // The script engine, then the world manager, whose sectors hand it their schedules.
  if (rooms) scriptEngine = rooms->makeScriptEngine(*this);
  worldManager = std::make_unique<WorldManager>(creatureServices());
  // The player: the file completes what the game gives it. The game cannot run without it.
  playerServices.world = worldManager.get();
  Player_Init start;
  start.services = &playerServices;
  start.Groesse = 0.5f;
  start.backpackWidth = 8;
  start.backpackHeight = 8;
  player = std::make_unique<Player>(start);
  switch (player->startFault()) {
    case Player::StartFault::None:
      break;
    case Player::StartFault::FileMissing:
      platform::consoleLine("Die Spielerdatei XML/Figuren/Spieler.xml fehlt oder ist nicht lesbar!");
      return false;
    case Player::StartFault::ValuesRejected:
      platform::consoleLine(
          "Die Spielerdatei XML/Figuren/Spieler.xml enthält ungültige Startwerte!");
      return false;
    case Player::StartFault::ModelMissing:
      platform::consoleLine("Das Spielermodell " + start.modelFile +
                            " konnte nicht geladen werden!");
      return false;
  }
  // The physics world's size.
  if (framework->physicsWorld)
    framework->physicsWorld->setWorldSize(Ogre::Vector3(-5000, -5000, -5000),
                                          Ogre::Vector3(5000, 5000, 5000));
  // What its keys, Return and its death open.
  if (rooms) player->windows = &rooms->playerWindows();
  // The world around the player's start sector; the grid lifts and carries the player.
  worldManager->player = player.get();
  worldManager->services().player = player.get();
  worldManager->setCentre(start.startSectorX, start.startSectorZ);

  // The info display.
  infoDisplay = std::make_unique<InfoDisplay>();

  // The quest list, read once.
  loadQuests();
  platform::consoleLine("Spiel gestartet.");

  // Saved in the order of registration: the player before the quests.
  serializer = std::make_unique<Serializer>(L"Save/");
  serializer->add(player.get(), L"Spieler");
  questVektor.setQuests(&quests);
  serializer->add(&questVektor, L"Quests");

  // The key commands.
  registerKeyCommands();

  // The GUI.
  if (!framework->initGui()) {
    platform::consoleLine("Fehler beim Initialisieren der GUI!");
    return false;
  }

  // The status bar, for the whole game.
  if (rooms) rooms->openStatusBar(*this);
  return true;
}

Game::FrameHooks Game::engineHooks() {
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  FrameHooks hooks;
  hooks.milliseconds = [framework] { return framework->timer->getMicroseconds() / 1000.0; };
  hooks.windowClosed = [framework] {
    return framework->renderWindow && framework->renderWindow->isClosed();
  };
  // The mouse before the keys: a key of this frame that closes a window then comes after the
  // motion made while the window was open, which thus never turns the view.
  hooks.captureInput = [framework] {
    if (framework->mouse) framework->mouse->capture();
    if (framework->keyboard) framework->keyboard->capture();
  };
  hooks.updateOgre = [framework](double ms) { framework->updateOgre(ms); };
  return hooks;
}

void Game::run() { runLoop(engineHooks()); }

void Game::runLoop(const FrameHooks& hooks) {
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  if (framework->renderWindow) framework->renderWindow->resetStatistics();
  engineLog("Start main loop...");
  LoopState state;
  // The frame holds the script threads off; between frames those waiting take their turns,
  // and one that asks again after its turn waits for the next frame.
  std::lock_guard<Scripting::FrameLock> frameLock(Scripting::scriptMutex);
  while (!framework->shutdownRequested) {
    if (frame(state, hooks)) break;
    Scripting::scriptMutex.passTurn();
  }
  engineLog("Main loop quit");
  engineLog("Shutdown OGRE...");
}

bool Game::frame(LoopState& s, const FrameHooks& hooks) {
  OgreFramework* framework = OgreFramework::getSingletonPtr();

  // A closed window ends the loop after this frame.
  if (hooks.windowClosed && hooks.windowClosed()) s.quit = true;

  // This frame's time.
  const double now = hooks.milliseconds();

  // The moment of the player's death, once.
  if (!s.deathSeen && player && player->state == life::Dead) {
    s.deathTime = now;
    s.deathSeen = true;
  }

  // Input, unless the player's input is blocked (after a sector crossing).
  if (player && player->inputBlock > 0) {
    --player->inputBlock;
  } else {
    if (hooks.captureInput) hooks.captureInput();
    if (inputManager) inputManager->fireHeldEvents();
  }

  // Walking on the ground, then the mover's step.
  if (player) {
    Ogre::Vector3 direction;
    const bool moving = player->getMoveDirection(direction);
    if (moving && player->onGround)
      player->velocity += -direction * (player->running ? RunningPush : WalkingPush);
    player->update();
  }

  // The frame's handlers, then the sectors and their creatures.
  events::eventManager->onFrame.fire();
  if (worldManager) worldManager->update();

  // The timers; strict comparisons, each restarting from this frame's time.
  if (now > s.lastSecond + 1000) {
    s.lastSecond = now;
    events::eventManager->onSecond.fire();
  }
  if (now > s.lastScript + 500) {
    s.lastScript = now;
    if (scriptEngine) scriptEngine->startNextScript();
  }
  const double timeScale = framework ? framework->timeScale : 0.0;
  if (now > s.lastMinute + 60000.0 / (timeScale + 2.0)) {
    s.lastMinute = now;
    events::eventManager->onGameMinute.fire();
  }

  // Five seconds after the player's death the loop ends.
  if (s.deathSeen && now > s.deathTime + 5000) s.quit = true;

  // The engine's frame: sky, clock, statistics, window messages, rendering.
  if (hooks.updateOgre) hooks.updateOgre(s.previousDuration);

  // The frame time: the average of the last three frames.
  const double duration = hooks.milliseconds() - now;
  s.previousDuration = duration;
  s.ring[s.ringIndex] = static_cast<float>(duration) * 0.001f;
  if (++s.ringIndex >= 3) s.ringIndex = 0;
  frameTime = (s.ring[0] + s.ring[1] + s.ring[2]) / 3;
  fps = frameTime == 0 ? 0 : 1 / frameTime;

  // Whether the loop ends after this frame.
  return s.quit;
}

void Game::shutdown() {
  // Scripts stop for good.
  Scripting::stopScriptsForGood();
  // The status bar; nothing when the GUI never started.
  if (rooms) rooms->closeStatusBar();
  freeParts();

  // The grass impostor images left in the working directory.
  platform::deleteFilesByPrefix(".", "Impostor");

  // The farewell.
  platform::consoleLine("Auf Wiedersehen!");
}

void Game::freeParts() {
  // The player, then the world manager, which unloads its sectors, and the serializer; the
  // script engine after it.
  player.reset();
  worldManager.reset();
  serializer.reset();
  // It waits (a bounded time) for the script threads; at shutdown the frame lock is free by now.
  scriptEngine.reset();
  // The vector keeps its length until the game is destroyed.
  for (Quest*& quest : quests) {
    delete quest;
    quest = nullptr;
  }
  infoDisplay.reset();
}

void Game::registerKeyCommands() {
  auto& keys = events::eventManager->onKeyPressed;
  using Keys = events::PressedKeys;
  using Buttons = events::PressedButtons;
  keys.addHandler(
      "displayInfo",
      [this](OIS::KeyCode, const Keys&, const Buttons&) {
        if (infoDisplay) infoDisplay->display = false;
      },
      OIS::KC_N);
  keys.addHandler(
      "forwardTime", [this](OIS::KeyCode, const Keys&, const Buttons&) { advanceHour(); }, OIS::KC_T);
  keys.addHandler(
      "exit",
      [](OIS::KeyCode, const Keys&, const Buttons&) {
        if (OgreFramework* framework = OgreFramework::getSingletonPtr())
          framework->shutdownRequested = true;
      },
      OIS::KC_ESCAPE);
  keys.addHandler(
      "SaveGame", [this](OIS::KeyCode, const Keys&, const Buttons&) { saveGame(); }, OIS::KC_F2);
  keys.addHandler(
      "LoadGame", [this](OIS::KeyCode, const Keys&, const Buttons&) { loadGame(); }, OIS::KC_F3);
  // The teleports: the world around another sector.
  auto beam = [this](int32_t x, int32_t z, const char* said) {
    return [this, x, z, said](OIS::KeyCode, const Keys&, const Buttons&) {
      if (worldManager) worldManager->setCentre(x, z);
      platform::consoleLine(said);
    };
  };
  keys.addHandler("BeamStartpoint", beam(1000, 1000, "Ins Holzfällerdorf teleportiert!"), OIS::KC_F4);
  keys.addHandler("BeamFichtenburg", beam(995, 1010, "Nach Fichtenburg teleportiert!"), OIS::KC_F5);
}

void Game::advanceHour() {
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  if (!framework) return;
  // No wrap here: the next clock update wraps an hour above 24.
  framework->hour += 1;
  framework->setSkyToClock();
  const int32_t minuteOfDay = platform::truncateToInt32(
      (static_cast<double>(framework->hour) - 1) * 60 + framework->minute);
  if (minuteOfDay >= 1440 && minuteOfDay <= 1499) {
    if (scriptEngine) scriptEngine->rearmSchedule();  // the schedule of the new day
  }
  addMessage(L"Eine Stunde gewartet!");
}

void Game::loadQuests() { loadQuestList(quests, questListFile); }

// Saving and loading make every item of the player anew; an item window (and the item it holds
// on the mouse) would keep the old ones.
bool Game::itemWindowsOpen() const { return WindowManager::getInstance().modalOpen || popupOpen; }

void Game::saveGame() {
  if (!serializer) return;
  if (itemWindowsOpen()) {
    platform::consoleLine("Spielstand kann nicht gespeichert werden, solange ein Fenster offen ist!");
    return;
  }
  const bool saved = serializer->saveAll();
  // What went wrong is in the log book; the previous save is still whole.
  platform::consoleLine(saved ? "Spielstand wurde gespeichert!"
                              : "Spielstand konnte nicht gespeichert werden!");
}

void Game::loadGame() {
  if (!serializer) return;
  if (itemWindowsOpen()) {
    platform::consoleLine("Spielstand kann nicht geladen werden, solange ein Fenster offen ist!");
    return;
  }
  const bool loaded = serializer->loadAll();
  platform::consoleLine(loaded ? "Spielstand wurde geladen!"
                               : "Spielstand konnte nicht geladen werden!");
}

void Game::addMessage(std::wstring text) { addToMessageLog(messages, messageCounter, std::move(text)); }

}  // namespace kelvanor
