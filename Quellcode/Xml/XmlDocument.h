#pragma once
// XML files in UTF-16LE with a byte-order mark (the quest list, the dialogs), parsed by
// TinyXML as UTF-8.
#include <memory>
#include <string>

#include <tinyxml.h>

namespace kelvanor {

struct XmlDocument {
  std::unique_ptr<TiXmlDocument> document;
  TiXmlElement* root = nullptr;  // the document's first element, or none
};

// At most 200,000 bytes after the byte-order mark are read, up to the first code unit 0.
// A file without the little-endian byte-order mark is not parsed. Errors are printed as
// "ERROR: Error loading XML file: <what>"; the result then may have no root.
XmlDocument loadXmlDocument(const std::string& file);

// The attribute's UTF-8 value, "" when the element has none.
std::string getAttribute(const TiXmlElement* element, const char* name);

std::string xmlWideToUtf8(const std::wstring& text);

}  // namespace kelvanor
