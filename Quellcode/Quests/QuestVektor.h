#pragma once
// The quest list as one saveable object (save id "Quests"), and the quest list file.
#include <memory>
#include <string>
#include <vector>

#include "Quests/Quest.h"
#include "Serializer/Exchanger.h"

namespace kelvanor {

class QuestVektor : public serialize::Serializable<wchar_t> {
 public:
  explicit QuestVektor(std::vector<Quest*>* quests = nullptr) : quests_(quests) {}
  ~QuestVektor() override = default;

  void setQuests(std::vector<Quest*>* quests) { quests_ = quests; }
  std::vector<Quest*>* quests() const { return quests_; }

  // Saving writes the container "Quests", one element per quest in list order; loading
  // replaces the list by the saved quests in saved order.
  void serialize(serialize::Exchanger<wchar_t>& exchanger) override;

  // A new quest with an empty name, for loading.
  static serialize::Serializable<wchar_t>* createQuest();

 private:
  std::vector<Quest*>* quests_;
  // The quests a load took out of the list. A window or a script may still hold one, so
  // they live on until the game ends.
  std::vector<std::unique_ptr<Quest>> replaced_;
};

// The quest vector through the vector-of-objects exchange, made by QuestVektor::createQuest.
// Loading empties the vector and fills it with the new quests; it deletes none.
void exchangeVector(serialize::Exchanger<wchar_t>& exchanger, std::vector<Quest*>& quests,
                    const std::wstring& key);

// The quest list file; what the game reads when it starts.
inline constexpr const char* questListFile = "XML/Quests/quests.xml";

// Fills an empty quest list from the quest list file (UTF-16LE with byte-order mark); the
// "quest" children of its root in file order. A list that holds a quest is left as it is.
// The caller owns the new quests.
void loadQuestList(std::vector<Quest*>& quests, const std::string& file = questListFile);

}  // namespace kelvanor
