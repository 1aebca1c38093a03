/*
 * Answers a script's calls on the game. Game state is reached through accessGame, which is passed
 * a fallback value, and pauses go through sleepUnlessStopped, whose false ends wait and waitFor
 * early. getFigur, getQuest and getPlayer return a new handle even when nothing was found; the
 * pointer inside it is then null.
 */
#include "Scripting/Core.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Creatures/Figur.h"
#include "Platform/TextCodec.h"
#include "Scripting/ScriptAccess.h"

namespace Scripting {
namespace {

constexpr int WaitForChecks = 301;
constexpr float ArrivalDistance = 0.1f;

// Names come as UTF-8; a script saved as 8-bit text still finds its Windows-1252 names.
std::wstring nameFromScript(const std::string& name) {
  std::wstring wide = kelvanor::platform::utf8ToWide(name);
  // Bytes that are not valid UTF-8 do not survive the way there and back. A lone FC, the
  // Windows-1252 ü, comes back changed, so the name is read again as Windows-1252.
  if (kelvanor::platform::wideToUtf8(wide) != name) wide = kelvanor::platform::cp1252ToWide(name);
  return wide;
}

}  // namespace

Core* scriptCore = nullptr;

Figur* Core::getFigur(const char* name) {
  const std::wstring wanted = nameFromScript(name ? name : "");
  auto* handle = new Figur();
  sleepUnlessStopped(scriptTick(), scriptThreadGeneration());
  if (!handle) return nullptr;
  handle->figur = accessGame<kelvanor::Figur*>(
      nullptr, [&](ScriptWorld& game) { return game.findFigur(wanted); });
  return handle;
}

Quest* Core::getQuest(double id) {
  const int32_t wanted = scriptInteger(id);
  auto* handle = new Quest();
  if (!handle) return nullptr;
  handle->quest = accessGame<kelvanor::Quest*>(
      nullptr, [&](ScriptWorld& game) { return game.findQuest(wanted); });
  return handle;
}

Player* Core::getPlayer() {
  auto* handle = new Player();
  if (!handle) return nullptr;
  handle->player = accessGame<kelvanor::Player*>(
      nullptr, [](ScriptWorld& game) { return game.player(); });
  sleepUnlessStopped(scriptTick(), scriptThreadGeneration());
  return handle;
}

void Core::wait(double seconds) {
  // Five ticks count as a second: 2 gives 10 steps, while 0 or a negative number gives 1. The
  // product is made in 64 bits so that a huge number cannot overflow. Sleeping tick by tick lets a
  // stop take effect without waiting for the rest.
  const int64_t steps = std::max<int64_t>(1, int64_t{5} * scriptInteger(seconds));
  for (int64_t step = 0; step < steps; ++step)
    if (!sleepUnlessStopped(scriptTick(), scriptThreadGeneration())) return;
}

bool Core::waitFor(Figur* figur, Waypoint waypoint) {
  const float x = static_cast<float>(waypoint.getPosX());
  const float z = static_cast<float>(waypoint.getPosZ());
  kelvanor::Figur* target = figur ? figur->figur : nullptr;
  for (int check = 1;; ++check) {
    if (!sleepUnlessStopped(scriptTick(), scriptThreadGeneration())) return false;
    const Ogre::Vector3 at = accessGame(Ogre::Vector3::ZERO, [&](ScriptWorld& game) {
      // The figure may leave the game between two checks, so holdsFigur is asked each time before
      // the pointer is read.
      return target && game.holdsFigur(target) ? target->position : Ogre::Vector3::ZERO;
    });
    // After a stop the position may be just the fallback, so it is not judged.
    if (thisScriptStopped()) return false;
    const float dx = x - at.x, dz = z - at.z;
    if (std::sqrt(dx * dx + dz * dz) < ArrivalDistance || check >= WaitForChecks) return true;
  }
}

int Core::getTimeMonth() {
  return accessGame(0, [](ScriptWorld& game) { return scriptInteger(game.clock().month); });
}

int Core::getTimeDay() {
  return accessGame(0, [](ScriptWorld& game) { return scriptInteger(game.clock().day); });
}

int Core::getTimeHour() {
  // The clock's hours start at 1, so 24 becomes 23.
  return accessGame(0, [](ScriptWorld& game) { return scriptInteger(game.clock().hour) - 1; });
}

int Core::getTimeMinute() {
  return accessGame(0, [](ScriptWorld& game) { return scriptInteger(game.clock().minute); });
}

bool Core::removeModel(const char* name) {
  const std::string wanted = name ? name : "";
  return accessGame(false, [&](ScriptWorld& game) { return game.removeModel(wanted); });
}

}  // namespace Scripting
