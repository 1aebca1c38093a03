#include "Xml/XmlElement.h"

namespace kelvanor {

const char* XmlElement::attribute(std::string_view attributeName) const {
  for (const XmlAttribute& a : attributes)
    if (a.name == attributeName) return a.value.c_str();
  return nullptr;
}

const XmlElement* XmlElement::firstChild(std::string_view childName) const {
  for (const XmlElement& child : children)
    if (child.name == childName) return &child;
  return nullptr;
}

std::string getAttribute(const XmlElement* element, const char* name) {
  if (element == nullptr) return std::string();
  const char* value = element->attribute(name);
  return value ? std::string(value) : std::string();
}

}  // namespace kelvanor
