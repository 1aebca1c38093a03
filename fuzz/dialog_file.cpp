// Dialog files of any content through the UTF-16 XML loader, the node reader and a walk through
// the conversation: no crash, hang or leak; no line of a page is longer than the wrap allows,
// and no quest leaves the statuses the game knows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Creatures/Lebewesen.h"
#include "Dialogs/Conversation.h"
#include "Dialogs/DialogWrap.h"
#include "Quests/Quest.h"

namespace {

// Every line of the text: at most 80 characters (UTF-8 lead bytes) behind its indent.
void checkLines(const std::string& text) {
  int counted = 0;
  for (const char c : text) {
    if (c == '\n') {
      counted = 0;
      continue;
    }
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++counted;
    if (counted > kelvanor::DialogLineLength + kelvanor::DialogIndent) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every bad file prints a console line; the fuzzer's own report goes to stderr.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes as a text to wrap, both ways.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool indent : {false, true}) {
    std::string text = bytes;
    kelvanor::wrapDialogText(text, indent);
    checkLines(text);
  }

  // The bytes as a dialog file, talked through.
  std::FILE* file = std::fopen("fuzz_dialog.xml", "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  kelvanor::Lebewesen player;
  player.maxHitPoints = 50;
  std::vector<kelvanor::Quest*> quests;
  for (int32_t id = 1; id <= 3; ++id) {
    quests.push_back(new kelvanor::Quest());
    quests.back()->id = id;
    quests.back()->repeatable = id == 2;
  }
  kelvanor::ConversationServices services;
  services.player = &player;
  services.quests = &quests;
  services.loadItem = [](const std::string&) -> kelvanor::Item* { return nullptr; };
  kelvanor::Conversation conversation(services);
  conversation.load("fuzz_dialog.xml");
  bool open = conversation.advance();
  for (std::size_t step = 0; open && step < 32 && conversation.answerCount() > 0; ++step) {
    checkLines(conversation.characterText);
    checkLines(conversation.answersText);
    const std::size_t choice = size > 0 ? data[step % size] : step;
    conversation.answer = static_cast<int16_t>(1 + choice % conversation.answerCount());
    open = conversation.advance();
  }
  for (kelvanor::Quest* quest : quests) {
    if (quest->status < 0 || quest->status > 4) std::abort();
    delete quest;
  }
  if (player.Trefferpunkte > player.maxHitPoints) std::abort();
  return 0;
}
