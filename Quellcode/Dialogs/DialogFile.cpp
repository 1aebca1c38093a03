#include "Dialogs/DialogFile.h"

#include <tinyxml.h>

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
void readWhole(const TiXmlElement* element, const char* name, int32_t& field) {
  const std::string value = getAttribute(element, name);
  if (!value.empty()) field = whole(value);
}

// Kept in 16 bits: "-1" is 65535.
void read16(const TiXmlElement* element, const char* name, uint16_t& field) {
  const std::string value = getAttribute(element, name);
  if (!value.empty()) field = static_cast<uint16_t>(whole(value));
}

void readText(const TiXmlElement* element, const char* name, std::string& field) {
  const std::string value = getAttribute(element, name);
  if (!value.empty()) field = value;
}

void readCondition(const TiXmlElement* element, int32_t& quest, uint16_t& status, uint16_t& step) {
  if (element == nullptr) return;
  readWhole(element, "questnr", quest);
  read16(element, "status", status);
  read16(element, "schritt", step);
}

// Every answer starts from the defaults, never from what the answer before it read.
DialogOption readOption(const TiXmlElement* element, const char* destination) {
  DialogOption option;
  read16(element, destination, option.destination);
  readText(element, "text", option.text);
  return option;
}

// An answer with a target for success and one for failure: a reward or a cost, by its item.
DialogOption readTwoWay(const TiXmlElement* element, std::string DialogOption::*item) {
  DialogOption option = readOption(element, "dest_true");
  read16(element, "dest_false", option.failureDestination);
  readText(element, "item", option.*item);
  return option;
}

template <typename Read>
void eachChild(const TiXmlElement* parent, const char* name, Read read) {
  for (const TiXmlElement* e = parent->FirstChildElement(name); e != nullptr;
       e = e->NextSiblingElement(name))
    read(e);
}

DialogNode readNode(const TiXmlElement* disput) {
  DialogNode node;
  if (const TiXmlElement* npc = disput->FirstChildElement("npc")) node.npcText = getAttribute(npc, "text");
  readCondition(disput->FirstChildElement("condition"), node.conditionQuest, node.conditionStatus,
                node.conditionStep);
  readCondition(disput->FirstChildElement("update"), node.updateQuest, node.updateStatus,
                node.updateStep);
  // Numbered by kind, not by file order.
  eachChild(disput, "option", [&](const TiXmlElement* e) { node.options.push_back(readOption(e, "dest")); });
  eachChild(disput, "option_lohn", [&](const TiXmlElement* e) {
    node.options.push_back(readTwoWay(e, &DialogOption::rewardItem));
  });
  eachChild(disput, "option_item", [&](const TiXmlElement* e) {
    DialogOption option = readTwoWay(e, &DialogOption::costItem);
    read16(e, "zahl", option.amount);
    node.options.push_back(option);
  });
  eachChild(disput, "option_script", [&](const TiXmlElement* e) {
    DialogOption option = readOption(e, "dest");
    readText(e, "script", option.scriptPath);
    node.options.push_back(option);
  });
  node.heals = disput->FirstChildElement("heilung") != nullptr;
  return node;
}

}  // namespace

void parseDialog(const TiXmlElement* root, std::string& speakerName, DialogNodes& nodes) {
  speakerName.clear();
  nodes.clear();
  if (root == nullptr) return;
  if (const TiXmlElement* meta = root->FirstChildElement("meta")) speakerName = getAttribute(meta, "name");
  eachChild(root, "disput", [&](const TiXmlElement* disput) {
    nodes[whole(getAttribute(disput, "id"))] = readNode(disput);
  });
}

void loadDialog(const std::string& file, std::string& speakerName, DialogNodes& nodes) {
  const XmlDocument document = loadXmlDocument(file);
  parseDialog(document.root, speakerName, nodes);
}

}  // namespace kelvanor
