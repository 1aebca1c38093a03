#pragma once
// A small world for the dialog tests: a player, a quest list, item files by name, the sounds
// played and the scripts queued, and dialog files written as the game's are (UTF-16LE with a
// byte-order mark).
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Creatures/Lebewesen.h"
#include "Dialogs/Conversation.h"
#include "Items/Item.h"
#include "Platform/TextCodec.h"
#include "Quests/Quest.h"
#include "support/TestSupport.h"

namespace kelvanor::test {

// The file's path; the body goes between the XML declaration and the end of the root.
inline std::string writeDialogFile(const std::string& name, const std::string& body) {
  const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<dialog>\r\n" + body + "\r\n</dialog>\r\n";
  const auto path = scratchFolder("dialogs-" + name) / (name + ".xml");
  writeFileBytes(path, platform::wideToUtf16le(platform::utf8ToWide(text), true));
  return path.string();
}

struct ItemFileValues {
  std::wstring name;
  float weight = 1;
};

struct DialogWorld {
  DialogWorld() {
    player.Name = L"Jorin";
    player.maxHitPoints = 100;
    player.Trefferpunkte = 100;
  }
  ~DialogWorld() {
    for (Quest* q : quests) delete q;
  }
  DialogWorld(const DialogWorld&) = delete;

  Quest& addQuest(int32_t id, QuestStatus status, int16_t progress, float ep = 0, int32_t gold = 0,
                  bool repeatable = false) {
    auto* q = new Quest();
    q->id = id;
    q->status = status;
    q->progress = progress;
    q->experience = ep;
    q->gold = gold;
    q->repeatable = repeatable;
    quests.push_back(q);
    return *q;
  }

  Item* carry(const std::wstring& name, float weight) {
    auto* item = new Item();
    item->Name = name;
    item->gewicht = weight;
    player.backpack.push_back(item);
    player.Traglast += weight;
    return item;
  }

  std::vector<std::wstring> backpackNames() const {
    std::vector<std::wstring> names;
    for (const Item* item : player.backpack) names.push_back(item->Name);
    return names;
  }

  ConversationServices services() {
    ConversationServices s;
    s.player = &player;
    s.quests = &quests;
    s.playSound = [this](const std::string& file, float volume) { sounds.emplace_back(file, volume); };
    s.loadItem = [this](const std::string& file) -> Item* {
      auto found = itemFiles.find(file);
      if (found == itemFiles.end()) return nullptr;
      auto* item = new Item();
      item->Name = found->second.name;
      item->gewicht = found->second.weight;
      return item;
    };
    return s;
  }

  Lebewesen player;
  std::vector<Quest*> quests;
  std::map<std::string, ItemFileValues> itemFiles;
  std::vector<std::pair<std::string, float>> sounds;
};

}  // namespace kelvanor::test
