#pragma once
// An XML element as the readers of the other rooms see it: its name, attributes and child
// elements, copied out of the parser, which stays inside this room.
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor {

struct XmlAttribute {
  std::string name;
  std::string value;
};

struct XmlElement {
  std::string name;
  std::vector<XmlAttribute> attributes;  // in the order of the file
  std::vector<XmlElement> children;      // the child elements in the order of the file; text,
                                         // comments and declarations are left out
  int line = 0;                          // of the start tag, from 1; 0 when not read from text

  // The value of the first attribute of that name, or null when the element has none.
  const char* attribute(std::string_view attributeName) const;
  // The first child element of that name, or null.
  const XmlElement* firstChild(std::string_view childName) const;
  // Calls `visit` with every child element of that name, in order.
  template <typename Visit>
  void eachChild(std::string_view childName, Visit&& visit) const {
    for (const XmlElement& child : children)
      if (child.name == childName) visit(child);
  }
};

// The attribute's value, "" when the element (or the attribute) is missing.
std::string getAttribute(const XmlElement* element, const char* name);

}  // namespace kelvanor
