#include "Dialogs/DialogFile.h"

#include "Platform/TextCodec.h"
#include "Serializer/ValueText.h"
#include "Xml/XmlDocument.h"

namespace kelvanor {
namespace {

// As atoi reads: leading blanks, a sign, digits; beyond 32 bits the nearest end.
int32_t whole(const std::string& text) {
  return serialize::valuetext::wholeValue(platform::utf8ToWide(text));
}

// Sets the field only from an attribute that is there and not empty.
void readWhole(const XmlElement& element, const char* name, int32_t& field) {
  const std::string value = getAttribute(&element, name);
  if (!value.empty()) field = whole(value);
}

// Kept in 16 bits: "-1" is 65535.
void read16(const XmlElement& element, const char* name, uint16_t& field) {
  const std::string value = getAttribute(&element, name);
  if (!value.empty()) field = static_cast<uint16_t>(whole(value));
}

void readText(const XmlElement& element, const char* name, std::string& field) {
  const std::string value = getAttribute(&element, name);
  if (!value.empty()) field = value;
}

void readCondition(const XmlElement* element, int32_t& quest, uint16_t& status, uint16_t& step) {
  if (element == nullptr) return;
  readWhole(*element, "questnr", quest);
  read16(*element, "status", status);
  read16(*element, "schritt", step);
}

// Every answer starts from the defaults, never from what the answer before it read.
DialogOption readOption(const XmlElement& element, const char* destination) {
  DialogOption option;
  read16(element, destination, option.destination);
  readText(element, "text", option.text);
  return option;
}

// An answer with a target for success and one for failure: a reward or a cost, by its item.
DialogOption readTwoWay(const XmlElement& element, std::string DialogOption::*item) {
  DialogOption option = readOption(element, "dest_true");
  read16(element, "dest_false", option.failureDestination);
  readText(element, "item", option.*item);
  return option;
}

DialogNode readNode(const XmlElement& disput) {
  DialogNode node;
  if (const XmlElement* npc = disput.firstChild("npc")) node.npcText = getAttribute(npc, "text");
  readCondition(disput.firstChild("condition"), node.conditionQuest, node.conditionStatus,
                node.conditionStep);
  readCondition(disput.firstChild("update"), node.updateQuest, node.updateStatus, node.updateStep);
  // Numbered by kind, not by file order.
  disput.eachChild("option", [&](const XmlElement& e) { node.options.push_back(readOption(e, "dest")); });
  disput.eachChild("option_lohn", [&](const XmlElement& e) {
    node.options.push_back(readTwoWay(e, &DialogOption::rewardItem));
  });
  disput.eachChild("option_item", [&](const XmlElement& e) {
    DialogOption option = readTwoWay(e, &DialogOption::costItem);
    read16(e, "zahl", option.amount);
    node.options.push_back(option);
  });
  disput.eachChild("option_script", [&](const XmlElement& e) {
    DialogOption option = readOption(e, "dest");
    readText(e, "script", option.scriptPath);
    node.options.push_back(option);
  });
  node.heals = disput.firstChild("heilung") != nullptr;
  return node;
}

}  // namespace

void parseDialog(const XmlElement* root, std::string& speakerName, DialogNodes& nodes) {
  speakerName.clear();
  nodes.clear();
  if (root == nullptr) return;
  if (const XmlElement* meta = root->firstChild("meta")) speakerName = getAttribute(meta, "name");
  root->eachChild("disput", [&](const XmlElement& disput) {
    nodes[whole(getAttribute(&disput, "id"))] = readNode(disput);
  });
}

void loadDialog(const std::string& file, std::string& speakerName, DialogNodes& nodes) {
  const XmlDocument document = loadXmlDocument(file);
  parseDialog(document.root.get(), speakerName, nodes);
}

}  // namespace kelvanor
