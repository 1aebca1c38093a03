#pragma once
// The script engine: the sector schedule checked on every game minute, the queued scripts
// started one per call of the main loop's half-second tick, and the threads they run on.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Base/ScriptFiles.h"
#include "Base/ScriptShared.h"
#include "Scripting/ScriptWorld.h"

namespace Scripting {

class ScriptEngine : public ScriptScheduler {
 public:
  // How long shutdown waits for the scripts to end, all together: a script blocked in a long
  // C call cannot be stopped, and the game must still close.
  static constexpr std::chrono::milliseconds ShutdownWait{1000};

  // Makes scriptCore for the world (or points it there) and registers the schedule check.
  explicit ScriptEngine(ScriptWorld* world);
  // The same over a world it owns.
  explicit ScriptEngine(std::unique_ptr<ScriptWorld> world);
  // Stops the scripts for good and waits for their threads (see ShutdownWait).
  ~ScriptEngine() override;
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  static std::string readScriptFile(const std::string& path) { return Scripting::readScriptFile(path); }
  static bool queueScript(const std::string& text) { return Scripting::queueScript(text); }
  static bool loadScript(const std::string& path) { return Scripting::loadScript(path); }
  static std::string insertIntoMain(const std::string& text, const std::string& insert) {
    return Scripting::insertIntoMain(text, insert);
  }

  bool startNextScript() override;
  // The schedule check (the handler "CheckScriptSchedule" on onGameMinute).
  void checkScriptSchedule();
  void rearmSchedule() override;
  void registerScheduleCheck();
  void activateSchedule(Schedule* list) override;
  void forgetSchedule(const Schedule* list) override;

  // How many threads started and not yet joined.
  std::size_t threadCount() const { return threads.size(); }
  // How many of those have ended (they are joined when the next one starts).
  std::size_t endedThreadCount() const;

  ScriptWorld* world;            // not owned
  Schedule* schedule = nullptr;  // the active sector's, not owned

 private:
  struct Finished;
  struct ScriptThread {
    std::thread thread;
    std::shared_ptr<Finished> finished;
  };
  void joinEnded();

  std::unique_ptr<ScriptWorld> ownedWorld;  // freed after the threads ended
  std::vector<ScriptThread> threads;
  int32_t previousMinute = -1;  // of the last check, to see the day roll over
};

}  // namespace Scripting
