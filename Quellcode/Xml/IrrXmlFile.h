#pragma once
// The player and creature files are read with Irrlicht's XML reader, element by element.
#include <functional>
#include <string>

namespace kelvanor {

// The attributes of the element the reader stands on: a missing or unreadable number is 0, a
// number is its leading part ("4.7" is the whole number 4), a missing text is empty. Numbers
// are read in the "C" form, whatever the locale. Valid only while the reader stands there.
class XmlElementValues {
 public:
  virtual int number(const char* name) const = 0;
  virtual float real(const char* name) const = 0;
  // The attribute's text as it stands in the file, or null when the element has none.
  virtual const char* value(const char* name) const = 0;
  // At most 199 bytes of the text, as the game's 200-byte fields keep it.
  std::string text(const char* name) const;

 protected:
  ~XmlElementValues() = default;
};

using XmlElementVisitor = std::function<void(const XmlElementValues&)>;

// Calls `onElement` for every element named `elementName`, in the order of the file. False
// when the file cannot be opened. Irrlicht's parser reads past its buffer on some broken files
// (a lone '<', "<!>", a file cut off inside a tag); such a file gives no elements, as if it
// held none.
bool readXmlElements(const std::string& file, const char* elementName, const XmlElementVisitor& onElement);

// The same over text in memory (tests, fuzzing).
void readXmlElementsFromText(const std::string& text, const char* elementName,
                             const XmlElementVisitor& onElement);

}  // namespace kelvanor
