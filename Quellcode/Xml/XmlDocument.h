#pragma once
// XML documents read whole with TinyXML into our own elements: the files in UTF-16LE with a
// byte-order mark (the quest list, the dialogs), parsed as UTF-8, and 8-bit texts (the scenes),
// parsed byte by byte.
#include <memory>
#include <string>
#include <string_view>

#include "Xml/XmlElement.h"

// The parser's name for a document, as older log lines name it.
#define KELVANOR_XML_DOCUMENT "TiXmlDocument"

namespace kelvanor {

enum class XmlFault {
  None,
  NoContent,  // not a single node: the parser counts that as an error too
  Malformed,  // not well formed; the elements read before the fault are kept
};

struct XmlDocument {
  std::unique_ptr<XmlElement> root;  // the document's first element, or none
  XmlFault fault = XmlFault::None;
  std::string error;  // the parser's description of the fault, "" without one
};

// At most 200,000 bytes after the byte-order mark are read, up to the first code unit 0.
// A file without the little-endian byte-order mark is not parsed. Errors are printed as
// "ERROR: Error loading XML file: <what>"; the result then may have no root.
XmlDocument loadXmlDocument(const std::string& file);

// The text up to its first byte 0, byte by byte: names and values keep the text's bytes,
// whatever their encoding. A UTF-8 byte-order mark at the start is stepped over. Prints
// nothing.
XmlDocument parseXmlBytes(std::string_view text);

std::string xmlWideToUtf8(const std::wstring& text);

}  // namespace kelvanor
