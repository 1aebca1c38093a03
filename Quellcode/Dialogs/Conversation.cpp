#include "Dialogs/Conversation.h"

#include <algorithm>
#include <limits>

#include "Creatures/Lebewesen.h"
#include "Dialogs/DialogFile.h"
#include "Dialogs/DialogWrap.h"
#include "Items/Item.h"
#include "Platform/TextCodec.h"
#include "Quests/Quest.h"

namespace kelvanor {

namespace {

constexpr int16_t HealAmount = 7;
constexpr QuestStatus Finished = 4;
constexpr QuestStatus Running = 3;

// Gold from rewards that are paid again and again stops at the largest amount.
int32_t addGold(int32_t gold, int32_t reward) {
  // Adding in 64 bits keeps the sum from overflowing before it is cut: 2147483000 + 1000 gives
  // 2147483647.
  const int64_t sum = static_cast<int64_t>(gold) + reward;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Just these two spellings mean gold; any other text is compared with item names.
bool isGold(const std::string& costItem) { return costItem == "Geld" || costItem == "GELD"; }

}  // namespace

// The iterator can be set from nodes because nodes is declared before it, and members are
// initialised in that order.
Conversation::Conversation(ConversationServices given) : services(std::move(given)), current(nodes.end()) {
  if (!services.loadItem) services.loadItem = [](const std::string& file) { return kelvanor::loadItem(file); };
}

bool Conversation::load(const std::string& file) {
  loadDialog(file, speakerName, nodes);
  // Set anew after the nodes are filled, as an iterator from an earlier dialog may no longer be
  // valid. Without nodes it equals nodes.end().
  current = nodes.begin();
  answer = 0;
  return true;
}

void Conversation::parse(const XmlElement* root) {
  parseDialog(root, speakerName, nodes);
  current = nodes.begin();
  answer = 0;
}

std::size_t Conversation::answerCount() const {
  return current == nodes.end() ? 0 : current->second.options.size();
}

bool Conversation::advance() {
  characterText.clear();
  answersText.clear();
  if (nodes.empty() || current == nodes.end()) return false;
  // An answer the node does not have counts as 0 and leads back to the opening rule: with three
  // options, 3 picks the last one and 4 opens anew.
  if (answer < 0 || static_cast<std::size_t>(answer) > answerCount()) answer = 0;
  if (answer == 0) {
    if (!open()) return false;
  } else {
    const DialogOption& option = current->second.options[static_cast<std::size_t>(answer) - 1];
    // The answer's costs and rewards have already taken effect when its target turns out not to
    // exist. The iterator then stays at the end, so further calls return false too until a dialog
    // is loaded.
    current = nodes.find(answerTarget(option));
    answer = 0;
    if (current == nodes.end()) return false;
  }
  show(current->second);
  return true;
}

// The first node, by ascending id, whose quest condition holds; else the first unconditional one.
bool Conversation::open() {
  const std::vector<Quest*> none;
  const std::vector<Quest*>& quests = services.quests ? *services.quests : none;
  // Status and step must both match exactly: a quest at step 3 does not open a node that asks for
  // step 2. A missing quest list counts as an empty one, which leaves the unconditional nodes.
  for (auto it = nodes.begin(); it != nodes.end(); ++it) {
    const DialogNode& node = it->second;
    if (node.conditionQuest <= 0) continue;
    const bool holds = std::any_of(quests.begin(), quests.end(), [&](const Quest* q) {
      return q && q->id == node.conditionQuest && q->status == node.conditionStatus &&
             q->progress == node.conditionStep;
    });
    if (holds) {
      current = it;
      return true;
    }
  }
  for (auto it = nodes.begin(); it != nodes.end(); ++it) {
    if (it->second.conditionQuest == 0) {
      current = it;
      return true;
    }
  }
  return false;
}

// Carries out the answer and returns the id of the next node. Only the first that is set counts,
// in the order reward, cost, script.
uint16_t Conversation::answerTarget(const DialogOption& option) {
  if (!option.rewardItem.empty())
    return giveItem(option.rewardItem) ? option.destination : option.failureDestination;
  if (!option.costItem.empty()) {
    // Checked before anything is taken, so with 2 of 3 demanded items the player keeps both and
    // goes to the failure node.
    if (owned(option.costItem) < option.amount) return option.failureDestination;
    pay(option.costItem, option.amount);
    return option.destination;
  }
  if (!option.scriptPath.empty()) scriptPath = option.scriptPath;
  return option.destination;
}

// The player's gold, or the number of backpack items of that name.
int32_t Conversation::owned(const std::string& costItem) const {
  const Lebewesen* player = services.player;
  if (!player) return 0;
  if (isGold(costItem)) return player->Geld;
  return static_cast<int32_t>(std::count_if(player->backpack.begin(), player->backpack.end(),
                                            [&](const Item* item) {
                                              return item && platform::wideToUtf8(item->Name) == costItem;
                                            }));
}

void Conversation::pay(const std::string& costItem, uint16_t amount) {
  Lebewesen* player = services.player;
  if (!player) return;
  if (isGold(costItem)) {
    player->Geld -= amount;
    return;
  }
  // Searches from the start for each piece, because taking an item out shifts the list and
  // invalidates the iterator.
  for (uint16_t paid = 0; paid < amount; ++paid) {
    auto match = std::find_if(player->backpack.begin(), player->backpack.end(), [&](const Item* item) {
      return item && platform::wideToUtf8(item->Name) == costItem;
    });
    if (match == player->backpack.end()) return;
    takeItem(static_cast<std::size_t>(match - player->backpack.begin()));
  }
}

bool Conversation::giveItem(const std::string& file) {
  if (!services.player) return false;
  Item* item = services.loadItem(file);
  if (!item) return false;
  // The backpack list keeps an item that finds no cell in the grid; the item windows leave it there.
  services.player->backpack.push_back(item);
  services.player->Traglast += item->gewicht;
  return true;
}

bool Conversation::takeItem(std::size_t index) {
  return services.player && services.player->discardBackpackItem(index);
}

void Conversation::show(const DialogNode& node) {
  Lebewesen* player = services.player;
  // Heals each time the node is shown, up to the maximum: 95 of 100 becomes 100, not 102. Hit
  // points already above the maximum are not lowered.
  if (node.heals && player && player->Trefferpunkte < player->maxHitPoints)
    player->Trefferpunkte = static_cast<int16_t>(
        std::min<int32_t>(player->Trefferpunkte + HealAmount, player->maxHitPoints));
  title = speakerName + ":\n";

  // Wraps a copy, so the node keeps its own text for the next time it is shown.
  std::string text = node.npcText;
  characterLines = wrapDialogText(text, false) + 1;
  characterText = text + "\n\n";
  playerLabel = (player ? platform::wideToUtf8(player->Name) : std::string()) + ":\n";

  for (std::size_t n = 0; n < node.options.size(); ++n) {
    // Numbered from 1 to agree with the answer field: the line "2." stands for options[1], the one
    // advance picks for answer 2.
    std::string piece = "\n" + std::to_string(n + 1) + ".   " + node.options[n].text;
    wrapDialogText(piece, true);
    answersText += piece + "\n";
  }
  updateQuest(node);
}

// By position in the quest list, never backwards; finishing pays once (a repeatable quest
// starts over at once and pays again next time).
void Conversation::updateQuest(const DialogNode& node) {
  if (!services.quests || node.updateQuest <= 0) return;
  std::vector<Quest*>& quests = *services.quests;
  if (static_cast<std::size_t>(node.updateQuest) > quests.size()) return;
  Quest* quest = quests[static_cast<std::size_t>(node.updateQuest) - 1];
  // A status the quest log and the rewards know nothing of is a fault of the file.
  if (!quest || node.updateStatus > Finished) return;
  const QuestStatus before = quest->status;
  if (!quest->moveOn(node.updateStatus, node.updateStep)) return;
  if (quest->status != Finished) return;
  if (services.playSound) services.playSound(QuestRewardSound, 1.0f);
  if (before == Finished) return;
  if (Lebewesen* player = services.player) {
    player->EP += quest->experience;
    player->Geld = addGold(player->Geld, quest->gold);
  }
  if (quest->repeatable) {
    quest->status = Running;
    quest->progress = 0;
  }
}

}  // namespace kelvanor
