/*
 * Fills the fields of objects from a tree of SerialNodes. current_ is the node in which keys are
 * looked up: single values come from its attributes, child objects and containers from its
 * children. Reading a child or an item moves current_ down, and it is put back afterwards so that
 * the next field is looked up in the right node. A missing key or too high an index is logged as a
 * warning and leaves the field as it was, so defaults set before loading survive.
 */
#include "Serializer/InputLoader.h"

#include <vector>

#include "Base/Logbuch.h"
#include "Platform/TextCodec.h"
#include "Serializer/ValueText.h"
#include "Base/StringConverter.h"

namespace kelvanor::serialize {
namespace {

const char* const kSource = "serializer\\InputLoader";
constexpr std::wstring_view kElement = L"Element";
constexpr std::wstring_view kValue = L"value";

// Where loaded character-pointer fields point; each such load overwrites its buffer.
std::vector<char> narrowTextBuffer;
// No member, so shared by all loaders: a pointer handed out by one loader is also overwritten by
// the next such load of another.
std::vector<wchar_t> wideTextBuffer;

// The caller passes the line number for the log, so one helper serves child objects and both kinds
// of container.
void missingElement(int line, std::wstring_view key, const SerialNode& node) {
  Logbuch::writeWarning(line,
                        "InputLoader - Das Element " + stringConverter->toString(std::wstring(key)) +
                            " konnte nicht im Element " + stringConverter->toString(node.getName()) +
                            " gefunden werden.",
                        kSource);
}

void indexTooHigh(int line, std::wstring_view key, unsigned index) {
  Logbuch::writeWarning(line,
                        "InputLoader - Das Element " + stringConverter->toString(std::wstring(key)) +
                            " wurde zwar gefunden, jedoch ist eine zu hohe Spezialisierung als "
                            "Index mit dem Wert " +
                            stringConverter->toString(index) + " angegeben worden.",
                        kSource);
}

// A character for which the conversion to code page 1252 fails becomes '\0'.
char narrowCharacter(wchar_t c) {
  unsigned char byte = 0;
  return platform::wideToCp1252(c, byte) ? static_cast<char>(byte) : '\0';
}

}  // namespace

// Null means the attribute is missing and the warning is already written; each caller then leaves
// its value alone. An attribute that exists but is empty gives a pointer to an empty text, which
// does change the value.
const std::wstring* InputLoader<wchar_t>::text(Key key) {
  const SerialAttribute* attribute = current_->getAttribute(key);
  if (attribute == nullptr) {
    Logbuch::writeWarning(35,
                          "InputLoader - Das Attribut " + stringConverter->toString(std::wstring(key)) +
                              " konnte nicht im Element " +
                              stringConverter->toString(current_->getName()) + " gefunden werden.",
                          kSource);
    return nullptr;
  }
  return &attribute->value();
}

void InputLoader<wchar_t>::exchange(std::wstring& value, Key key) {
  if (const std::wstring* t = text(key)) value = *t;
}
void InputLoader<wchar_t>::exchange(std::string& value, Key key) {
  if (const std::wstring* t = text(key)) value = stringConverter->toString(*t);
}
void InputLoader<wchar_t>::exchange(wchar_t*& value, Key key) {
  if (const std::wstring* t = text(key)) {
    wideTextBuffer.assign(t->begin(), t->end());
    // Also keeps the buffer from being empty, so an empty text gives a pointer to a lone
    // terminator and not possibly null.
    wideTextBuffer.push_back(L'\0');
    value = wideTextBuffer.data();
  }
}
void InputLoader<wchar_t>::exchange(char*& value, Key key) {
  if (const std::wstring* t = text(key)) {
    const std::string narrow = stringConverter->toString(*t);
    narrowTextBuffer.assign(narrow.begin(), narrow.end());
    narrowTextBuffer.push_back('\0');
    value = narrowTextBuffer.data();
  }
}
void InputLoader<wchar_t>::exchange(double& value, Key key) {
  if (const std::wstring* t = text(key)) value = valuetext::realValue(*t);
}
void InputLoader<wchar_t>::exchange(float& value, Key key) {
  if (const std::wstring* t = text(key)) value = valuetext::floatValue(*t);
}
void InputLoader<wchar_t>::exchange(int32_t& value, Key key) {
  if (const std::wstring* t = text(key)) value = valuetext::wholeValue(*t);
}
void InputLoader<wchar_t>::exchange(uint32_t& value, Key key) {
  if (const std::wstring* t = text(key)) value = valuetext::unsignedValue(*t);
}
void InputLoader<wchar_t>::exchange(uint16_t& value, Key key) {
  if (const std::wstring* t = text(key)) {
    // Keeps the low 16 bits: a parsed 65537 gives 1.
    value = static_cast<uint16_t>(valuetext::unsignedValue(*t) & 0xFFFFu);
  }
}
void InputLoader<wchar_t>::exchange(int16_t& value, Key key) {
  if (const std::wstring* t = text(key)) {
    // Wraps instead of clamping: a parsed 70000 gives 4464. The step through uint32_t masks the
    // bit pattern, so -1 becomes 0xFFFF and comes back as -1.
    value = static_cast<int16_t>(static_cast<uint32_t>(valuetext::wholeValue(*t)) & 0xFFFFu);
  }
}
void InputLoader<wchar_t>::exchange(bool& value, Key key) {
  // The first character alone decides: "1" and "true" give true, "0", "01" and an empty text give
  // false.
  if (const std::wstring* t = text(key)) value = !t->empty() && (*t)[0] != L'\0' && (*t)[0] != L'0';
}
void InputLoader<wchar_t>::exchange(wchar_t& value, Key key) {
  // Further characters are ignored, and an empty text sets the terminator character instead of
  // keeping the old value.
  if (const std::wstring* t = text(key)) value = t->empty() ? L'\0' : (*t)[0];
}
void InputLoader<wchar_t>::exchange(char& value, Key key) {
  if (const std::wstring* t = text(key)) value = t->empty() ? '\0' : narrowCharacter((*t)[0]);
}

// The child reads its own fields through this same loader, and may itself hold children, so each
// level keeps the node it came from in a local. When the node is not found, serialize is not
// called and the child stays untouched.
void InputLoader<wchar_t>::exchange(Object& child, Key key, unsigned index) {
  const SerialNode::Children* children = current_->getChildren(key);
  if (children == nullptr) {
    missingElement(57, key, *current_);
    return;
  }
  // The index counts from 0 among the children of that key: with two of them, 1 is the last and 2
  // is too high.
  if (index >= children->size()) {
    indexTooHigh(52, key, index);
    return;
  }
  const SerialNode* const previous = current_;
  current_ = (*children)[index].get();
  child.serialize(*this);
  current_ = previous;
}

// Finds the element that holds a container's items without moving current_. Null means the warning
// is written and the caller must leave its items alone.
const SerialNode* InputLoader<wchar_t>::container(Key key, unsigned index, int missingLine,
                                                  int indexLine) const {
  const SerialNode::Children* containers = current_->getChildren(key);
  if (containers == nullptr) {
    missingElement(missingLine, key, *current_);
    return nullptr;
  }
  if (index >= containers->size()) {
    indexTooHigh(indexLine, key, index);
    return nullptr;
  }
  return (*containers)[index].get();
}

// Reads a list or vector of plain values, with the overload for the item type doing each
// conversion. The old items stay when the container is missing, but a container found without any
// "Element" leaves the list empty.
template <typename Container>
void InputLoader<wchar_t>::readValues(Container& items, Key key, unsigned index) {
  const SerialNode* const found = container(key, index, 115, 109);
  if (found == nullptr) return;
  const SerialNode* const previous = current_;
  items.clear();
  if (const SerialNode::Children* elements = found->getChildren(kElement)) {
    items.resize(elements->size());
    // One temporary for all items: an item without "value" takes the one before it.
    typename Container::value_type item{};
    auto target = items.begin();
    for (const auto& element : *elements) {
      current_ = element.get();
      // Items with the values 4, none and 9 load as 4, 4 and 9; a first item without one gets the
      // empty value of its type. Reading into a temporary also suits vector<bool>, whose elements
      // cannot bind to bool&.
      exchange(item, kValue);
      *target = item;
      ++target;
    }
  }
  current_ = previous;
}

// Reads a container of objects, each made by creator and then filled from the "value" child of its
// "Element". The pointers go into items, and this loader does not free them.
template <typename Container>
void InputLoader<wchar_t>::readObjects(Container& items, Creator creator, Key key,
                                       unsigned index) {
  const SerialNode* const found = container(key, index, 169, 163);
  if (found == nullptr) return;
  const SerialNode* const previous = current_;
  // Drops the old pointers without deleting the objects; whoever owns them has to free them
  // beforehand.
  items.clear();
  if (const SerialNode::Children* elements = found->getChildren(kElement)) {
    items.resize(elements->size());
    auto target = items.begin();
    for (const auto& element : *elements) {
      // Without a creator, or when it returns null, the slot stays null, so the later objects keep
      // their positions and the size still matches the number of elements.
      Object* object = creator ? creator() : nullptr;
      *target = object;
      ++target;
      if (object == nullptr) continue;
      current_ = element.get();
      // Steps down one more level, from the "Element" to its "value" child. If that is missing,
      // the object stays in the list as creator made it.
      exchange(*object, kValue, 0);
    }
  }
  current_ = previous;
}

void InputLoader<wchar_t>::exchange(std::list<Object*>& items, Creator creator, Key key,
                                    unsigned index) {
  readObjects(items, creator, key, index);
}
void InputLoader<wchar_t>::exchange(std::vector<Object*>& items, Creator creator,
                                    Key key, unsigned index) {
  readObjects(items, creator, key, index);
}

// Virtual methods cannot be templates, so each container type needs an override of its own; the
// macro writes them all as calls to readValues.
#define KELVANOR_READ_VALUES(Container)                                                   \
  void InputLoader<wchar_t>::exchange(Container& items, Key key, unsigned index) { \
    readValues(items, key, index);                                                        \
  }
KELVANOR_READ_VALUES(std::list<std::wstring>)
KELVANOR_READ_VALUES(std::list<std::string>)
KELVANOR_READ_VALUES(std::list<double>)
KELVANOR_READ_VALUES(std::list<float>)
KELVANOR_READ_VALUES(std::list<int32_t>)
KELVANOR_READ_VALUES(std::list<bool>)
KELVANOR_READ_VALUES(std::list<wchar_t>)
KELVANOR_READ_VALUES(std::list<char>)
KELVANOR_READ_VALUES(std::vector<std::wstring>)
KELVANOR_READ_VALUES(std::vector<std::string>)
KELVANOR_READ_VALUES(std::vector<double>)
KELVANOR_READ_VALUES(std::vector<float>)
KELVANOR_READ_VALUES(std::vector<int32_t>)
KELVANOR_READ_VALUES(std::vector<bool>)
KELVANOR_READ_VALUES(std::vector<wchar_t>)
KELVANOR_READ_VALUES(std::vector<char>)
#undef KELVANOR_READ_VALUES

}  // namespace kelvanor::serialize
