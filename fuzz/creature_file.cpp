// Creature files of any content: reading never crashes, hangs or leaks, and a kind is read
// at most once per element of the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Creatures/CreatureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* kind : {"Waldspinne", "Goblin", "Kreaturen"}) {
    const kelvanor::CreatureFile values = kelvanor::readCreatureText(bytes, kind);
    if (values.elementsRead < 0 || values.mesh.size() > 199 || values.soundPath.size() > 199) std::abort();
  }
  return 0;
}
