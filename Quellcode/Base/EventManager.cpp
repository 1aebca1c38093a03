/*
 * Keeps numeric handler ids and the shared manager in function-local statics.
 */
#include "Base/EventManager.h"

namespace events {

int32_t nextNumericId() {
  static int32_t counter = 0;
  return ++counter;
}

EventManager& EventManager::instance() {
  static EventManager manager;
  return manager;
}

}  // namespace events
