// Quest lists of any content through the UTF-16 XML loader and TinyXML: no crash, hang or
// leak; every quest read has a status the game knows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Quests/QuestVektor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every bad file prints a console line; the fuzzer's own report goes to stderr.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen("fuzz_quests.xml", "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  std::vector<kelvanor::Quest*> quests;
  kelvanor::loadQuestList(quests, "fuzz_quests.xml");
  for (kelvanor::Quest* quest : quests) {
    if (quest->status < 0 || quest->status > 4 || quest->progress != 0) std::abort();
    delete quest;
  }
  return 0;
}
