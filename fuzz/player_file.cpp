// Player files of any content: reading one never crashes, hangs or leaks, its texts keep to
// their 199 characters, and a player built from it is either accepted with values in range or
// rejected.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Player/Player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen("fuzz_spieler.xml", "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  kelvanor::Player_Init start;
  if (!start.load("fuzz_spieler.xml")) std::abort();
  if (start.Name.size() > 199 || start.modelFile.size() > 199) std::abort();
  kelvanor::Lebewesen creature;
  if (creature.init(start) == 0 && (creature.Kraft < 1 || creature.Kraft > 20 ||
                                    !(creature.Groesse >= 0.01f && creature.Groesse <= 50))) {
    std::abort();
  }
  return 0;
}
