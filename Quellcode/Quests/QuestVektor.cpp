#include "Quests/QuestVektor.h"

#include "Platform/TextCodec.h"
#include "Serializer/ValueText.h"
#include "Xml/XmlDocument.h"

namespace kelvanor {

serialize::Serializable<wchar_t>* QuestVektor::createQuest() { return new Quest(); }

void exchangeVector(serialize::Exchanger<wchar_t>& exchanger, std::vector<Quest*>& quests,
                    const std::wstring& key) {
  std::vector<serialize::Serializable<wchar_t>*> items;
  // The exchanger works on base-class pointers, so the quests are copied over for writing; for
  // loading, items starts empty and receives the new objects.
  if (exchanger.isWriting()) items.assign(quests.begin(), quests.end());
  exchanger.exchange(items, &QuestVektor::createQuest, key, 0);
  if (!exchanger.isWriting()) {
    quests.clear();
    quests.reserve(items.size());
    for (auto* item : items) quests.push_back(dynamic_cast<Quest*>(item));
  }
}

void QuestVektor::serialize(serialize::Exchanger<wchar_t>& exchanger) {
  if (quests_ == nullptr) return;
  if (exchanger.isWriting()) {
    exchangeVector(exchanger, *quests_, L"Quests");
    return;
  }
  // Copied before the exchange, which clears the list: without the copy the old pointers would be
  // lost.
  const std::vector<Quest*> before = *quests_;
  exchangeVector(exchanger, *quests_, L"Quests");
  for (Quest* quest : before) {
    if (quest != nullptr) replaced_.emplace_back(quest);
  }
}

namespace {

// As atoi and atof read them: leading blanks, a sign, digits; no number gives 0.
int32_t wholeNumber(const std::string& text) {
  return serialize::valuetext::wholeValue(platform::utf8ToWide(text));
}
float realNumber(const std::string& text) {
  return serialize::valuetext::floatValue(platform::utf8ToWide(text));
}

// 0, 2, 3 and 4 are kept and everything else becomes 1, so 7 gives 1.
QuestStatus statusOf(int32_t value) {
  return (value == 0 || value == 2 || value == 3 || value == 4) ? value : 1;
}

}  // namespace

void loadQuestList(std::vector<Quest*>& quests, const std::string& file) {
  if (!quests.empty()) return;
  const XmlDocument document = loadXmlDocument(file);
  if (document.root == nullptr) return;
  document.root->eachChild("quest", [&quests](const XmlElement& element) {
    auto* quest = new Quest();
    quest->id = wholeNumber(getAttribute(&element, "id"));
    quest->status = statusOf(wholeNumber(getAttribute(&element, "status")));
    quest->progress = 0;
    quest->experience = realNumber(getAttribute(&element, "ep"));
    quest->gold = wholeNumber(getAttribute(&element, "geld"));
    quest->name = platform::utf8ToWide(getAttribute(&element, "name"));
    quest->repeatable = wholeNumber(getAttribute(&element, "wdhbar")) == 1;
    quests.push_back(quest);
  });
}

}  // namespace kelvanor
