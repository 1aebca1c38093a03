/*
 * Turns the fields an object names in serialize() into a tree of SerialNodes, which Serializer
 * then writes to disk as text. Single values become attributes of the node at current_, while
 * child objects and containers become child nodes. Whatever descends into a child moves current_
 * there and puts it back afterwards, so the order of calls in serialize() decides where each field
 * lands. Nothing reaches a file from here.
 */
#include "Serializer/OutputWriter.h"

#include "Base/Logbuch.h"
#include "Serializer/ValueText.h"
#include "Base/StringConverter.h"

namespace kelvanor::serialize {
namespace {

const char* const kSource = "serializer\\OutputWriter";
constexpr std::wstring_view kElement = L"Element";
constexpr std::wstring_view kValue = L"value";

}  // namespace

// All single values end here. When the key is taken, the first value stays, the new one is dropped
// with a warning and the save goes on, so keys must be unique within one object.
void OutputWriter<wchar_t>::store(Key key, const std::wstring& text) {
  if (current_->addAttribute(key, text) == nullptr) {
    Logbuch::writeWarning(29,
                          "OutputWriter - Das Attribut " + stringConverter->toString(std::wstring(key)) +
                              " existiert bereits im Element " +
                              stringConverter->toString(current_->getName()) + ".",
                          kSource);
  }
}

// Text values are escaped, characters and character strings too: an unescaped double quote
// or backslash would make the reader take the rest of the element into the value.
void OutputWriter<wchar_t>::exchange(std::wstring& value, Key key) {
  store(key, valuetext::escape(value));
}
void OutputWriter<wchar_t>::exchange(std::string& value, Key key) {
  store(key, valuetext::escape(stringConverter->toWString(value)));
}
void OutputWriter<wchar_t>::exchange(wchar_t*& value, Key key) {
  // A null pointer is stored as empty text, since a std::wstring must not be built from null;
  // after saving, null and an empty string look the same.
  store(key, valuetext::escape(value ? std::wstring(value) : std::wstring()));
}
void OutputWriter<wchar_t>::exchange(char*& value, Key key) {
  store(key, valuetext::escape(stringConverter->toWString(static_cast<const char*>(value))));
}
void OutputWriter<wchar_t>::exchange(double& value, Key key) {
  store(key, stringConverter->toWString(value));
}
void OutputWriter<wchar_t>::exchange(float& value, Key key) {
  // Widening to double is exact, so the float shares the double's conversion without losing
  // anything.
  store(key, stringConverter->toWString(static_cast<double>(value)));
}
void OutputWriter<wchar_t>::exchange(int32_t& value, Key key) {
  store(key, stringConverter->toWString(static_cast<int>(value)));
}
void OutputWriter<wchar_t>::exchange(uint32_t& value, Key key) {
  store(key, stringConverter->toWString(static_cast<unsigned>(value)));
}
void OutputWriter<wchar_t>::exchange(uint16_t& value, Key key) {
  store(key, stringConverter->toWString(static_cast<int>(value)));
}
void OutputWriter<wchar_t>::exchange(int16_t& value, Key key) {
  store(key, stringConverter->toWString(static_cast<int>(value)));
}
void OutputWriter<wchar_t>::exchange(bool& value, Key key) {
  store(key, stringConverter->toWString(value));
}
void OutputWriter<wchar_t>::exchange(wchar_t& value, Key key) {
  store(key, valuetext::escape(std::wstring(1, value)));
}
void OutputWriter<wchar_t>::exchange(char& value, Key key) {
  store(key, valuetext::escape(stringConverter->toWString(value)));
}

// The child's fields become attributes of its own node, so they may reuse key names of the parent.
// Without the restore at the end, the parent's later fields would land in the child.
void OutputWriter<wchar_t>::exchange(Object& child, Key key, unsigned /*index*/) {
  SerialNode* const previous = current_;
  current_ = current_->addChild(key);
  child.serialize(*this);
  current_ = previous;
}

// A list with 5 and 7 under the key k becomes a node k holding two Element nodes, whose value
// attributes are 5 and 7. The container node is added even for an empty list, so the key is still
// present.
template <typename Container>
void OutputWriter<wchar_t>::writeValues(Container& items, Key key) {
  SerialNode* const previous = current_;
  SerialNode* const container = current_->addChild(key);
  typename Container::value_type item{};
  for (auto it = items.begin(); it != items.end(); ++it) {
    current_ = container->addChild(kElement);
    // The copy is needed for std::vector<bool>: its iterator yields a proxy, which cannot bind to
    // the bool& that exchange takes.
    item = *it;
    exchange(item, kValue);
  }
  current_ = previous;
}

// One level deeper than writeValues: each Element holds a child node named value, and the object's
// fields are attributes of that node.
template <typename Container>
void OutputWriter<wchar_t>::writeObjects(Container& items, Key key) {
  SerialNode* const previous = current_;
  SerialNode* const container = current_->addChild(key);
  for (Object* item : items) {
    // Null entries leave no trace, so the elements after them move up by one position.
    if (item == nullptr) continue;
    current_ = container->addChild(kElement);
    exchange(*item, kValue, 0);
  }
  current_ = previous;
}

void OutputWriter<wchar_t>::exchange(std::list<Object*>& items, Creator, Key key,
                                     unsigned) {
  writeObjects(items, key);
}
void OutputWriter<wchar_t>::exchange(std::vector<Object*>& items, Creator, Key key,
                                     unsigned) {
  writeObjects(items, key);
}

// Container must be a single macro argument, so a type with a comma in its template arguments
// would need an alias.
#define KELVANOR_WRITE_VALUES(Container)                                                \
  void OutputWriter<wchar_t>::exchange(Container& items, Key key, unsigned) { \
    writeValues(items, key);                                                            \
  }
KELVANOR_WRITE_VALUES(std::list<std::wstring>)
KELVANOR_WRITE_VALUES(std::list<std::string>)
KELVANOR_WRITE_VALUES(std::list<double>)
KELVANOR_WRITE_VALUES(std::list<float>)
KELVANOR_WRITE_VALUES(std::list<int32_t>)
KELVANOR_WRITE_VALUES(std::list<bool>)
KELVANOR_WRITE_VALUES(std::list<wchar_t>)
KELVANOR_WRITE_VALUES(std::list<char>)
KELVANOR_WRITE_VALUES(std::vector<std::wstring>)
KELVANOR_WRITE_VALUES(std::vector<std::string>)
KELVANOR_WRITE_VALUES(std::vector<double>)
KELVANOR_WRITE_VALUES(std::vector<float>)
KELVANOR_WRITE_VALUES(std::vector<int32_t>)
KELVANOR_WRITE_VALUES(std::vector<bool>)
KELVANOR_WRITE_VALUES(std::vector<wchar_t>)
KELVANOR_WRITE_VALUES(std::vector<char>)
#undef KELVANOR_WRITE_VALUES

}  // namespace kelvanor::serialize
