#pragma once
// The player and creature files are read with Irrlicht's XML reader, element by element.
#include <irrXML.h>

#include <functional>
#include <string>

namespace kelvanor {

// Calls `onElement` for every element named `elementName`, in the order of the file, with the
// reader standing on it (attributes through getAttributeValue…). False when the file cannot be
// opened. Irrlicht's parser reads past its buffer on some broken files (a lone '<', "<!>", a
// file cut off inside a tag); such a file gives no elements, as if it held none.
bool readXmlElements(const std::string& file, const char* elementName,
                     const std::function<void(irr::io::IrrXMLReader&)>& onElement);

// The same over text in memory (tests, fuzzing).
void readXmlElementsFromText(const std::string& text, const char* elementName,
                             const std::function<void(irr::io::IrrXMLReader&)>& onElement);

}  // namespace kelvanor
