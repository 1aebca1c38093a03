#include "Xml/XmlDocument.h"

#include <tinyxml.h>

#include <fstream>

#include "Platform/Console.h"
#include "Platform/Paths.h"
#include "Platform/TextCodec.h"

namespace kelvanor {
namespace {

constexpr std::size_t kMaxTextBytes = 200000;

void reportError(const std::string& what) {
  platform::consoleLine("ERROR: Error loading XML file: " + what);
}

XmlElement copyElement(const TiXmlElement& from) {
  XmlElement to;
  to.name = from.Value();
  to.line = from.Row();
  for (const TiXmlAttribute* a = from.FirstAttribute(); a != nullptr; a = a->Next())
    to.attributes.push_back({a->Name(), a->Value()});
  for (const TiXmlElement* c = from.FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
    to.children.push_back(copyElement(*c));
  return to;
}

XmlDocument parse(const char* text, TiXmlEncoding encoding) {
  TiXmlDocument parsed;
  parsed.Parse(text, nullptr, encoding);
  XmlDocument result;
  if (parsed.Error()) {
    result.fault = parsed.ErrorId() == TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY ? XmlFault::NoContent
                                                                              : XmlFault::Malformed;
    result.error = parsed.ErrorDesc();
  }
  if (const TiXmlElement* root = parsed.FirstChildElement())
    result.root = std::make_unique<XmlElement>(copyElement(*root));
  return result;
}

}  // namespace

std::string xmlWideToUtf8(const std::wstring& text) { return platform::wideToUtf8(text); }

XmlDocument loadXmlDocument(const std::string& file) {
  std::string bytes;
  std::ifstream in(platform::toPath(file), std::ios::in | std::ios::binary);
  if (in) {
    char mark[2] = {0, 0};
    in.read(mark, 2);
    if (!platform::hasUtf16leBom(std::string_view(mark, static_cast<std::size_t>(in.gcount())))) {
      XmlDocument unread;
      unread.fault = XmlFault::Malformed;
      unread.error = "no UTF-16LE byte-order mark in " + file;
      reportError(unread.error);
      return unread;
    }
    bytes.resize(kMaxTextBytes);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()) & ~std::size_t{1});
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      if (bytes[i] == 0 && bytes[i + 1] == 0) {
        bytes.resize(i);
        break;
      }
    }
  }
  // A file that cannot be opened parses as an empty text, which TinyXML reports.
  const std::string text = xmlWideToUtf8(platform::utf16leToWide(bytes));
  XmlDocument result = parse(text.c_str(), TIXML_ENCODING_UTF8);
  if (result.fault != XmlFault::None) reportError(result.error);
  return result;
}

XmlDocument parseXmlBytes(std::string_view text) {
  // Byte by byte: in its UTF-8 mode TinyXML steps over a cut-off multi-byte name at the end of
  // the text and reads past the buffer. Names and values stay the text's bytes either way.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return parse(std::string(text).c_str(), TIXML_ENCODING_LEGACY);
}

}  // namespace kelvanor
