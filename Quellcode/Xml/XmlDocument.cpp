/*
 * Reads a UTF-16LE file, converts it to UTF-8 and lets TinyXML build the tree. The document owns
 * its elements, so `root` and whatever is reached from it die with the returned XmlDocument.
 * getAttribute accepts a null element, so it can be called on the missing root of a failed load.
 */
#include "Xml/XmlDocument.h"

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

}  // namespace

std::string xmlWideToUtf8(const std::wstring& text) { return platform::wideToUtf8(text); }

XmlDocument loadXmlDocument(const std::string& file) {
  XmlDocument result;
  result.document = std::make_unique<TiXmlDocument>();

  std::string bytes;
  std::ifstream in(platform::toPath(file), std::ios::in | std::ios::binary);
  if (in) {
    char mark[2] = {0, 0};
    in.read(mark, 2);
    // For a file shorter than two bytes, gcount limits the check to what was really read.
    if (!platform::hasUtf16leBom(std::string_view(mark, static_cast<std::size_t>(in.gcount())))) {
      reportError("no UTF-16LE byte-order mark in " + file);
      return result;
    }
    bytes.resize(kMaxTextBytes);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Clearing the lowest bit leaves whole code units: 7 bytes become 6.
    bytes.resize(static_cast<std::size_t>(in.gcount()) & ~std::size_t{1});
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      // Both bytes must be 0, as a single zero byte is normal here: "A" is 41 00.
      if (bytes[i] == 0 && bytes[i + 1] == 0) {
        bytes.resize(i);
        break;
      }
    }
  }
  // A file that cannot be opened parses as an empty text, which TinyXML reports.
  const std::string text = xmlWideToUtf8(platform::utf16leToWide(bytes));
  result.document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (result.document->Error()) reportError(result.document->ErrorDesc());
  result.root = result.document->FirstChildElement();
  return result;
}

std::string getAttribute(const TiXmlElement* element, const char* name) {
  if (element == nullptr) return std::string();
  const char* value = element->Attribute(name);
  return value ? std::string(value) : std::string();
}

}  // namespace kelvanor
