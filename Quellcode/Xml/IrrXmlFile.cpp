#include "Xml/IrrXmlFile.h"

#include <irrXML.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "Platform/Paths.h"

namespace kelvanor {
namespace {

constexpr std::size_t FieldBytes = 199;

class ReaderValues final : public XmlElementValues {
 public:
  explicit ReaderValues(const irr::io::IrrXMLReader& reader) : reader_(reader) {}
  int number(const char* name) const override { return reader_.getAttributeValueAsInt(name); }
  float real(const char* name) const override { return reader_.getAttributeValueAsFloat(name); }
  const char* value(const char* name) const override { return reader_.getAttributeValue(name); }

 private:
  const irr::io::IrrXMLReader& reader_;
};

class TextCallBack : public irr::io::IFileReadCallBack {
 public:
  explicit TextCallBack(const std::string& text) : text_(text) {}
  int read(void* buffer, int sizeToRead) override {
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(sizeToRead, 0)), text_.size() - pos_);
    std::memcpy(buffer, text_.data() + pos_, n);
    pos_ += n;
    return static_cast<int>(n);
  }
  long getSize() const override { return static_cast<long>(text_.size()); }

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Irrlicht's parser scans for the end of a tag, a closing tag or a comment without looking at
// the end of its buffer. This walks the text the way the parser will and says whether every
// such scan ends inside the text; where the parser itself stops at the end, so does this.
bool parserStaysInside(const std::string& t) {
  const std::size_t n = t.size();
  if (t.find('\0') != std::string::npos) return false;
  // A UTF-16 or UTF-32 byte-order mark makes the parser convert the text first; our files are
  // 8-bit text.
  if (n >= 2 && ((t[0] == '\xFF' && t[1] == '\xFE') || (t[0] == '\xFE' && t[1] == '\xFF'))) return false;
  if (n >= 4 && t.compare(0, 4, std::string("\0\0\xFE\xFF", 4)) == 0) return false;
  std::size_t p = (t.compare(0, 3, "\xEF\xBB\xBF") == 0) ? 3 : 0;
  auto find = [&](char c, std::size_t from) { return from < n ? t.find(c, from) : std::string::npos; };
  while (p < n) {
    const std::size_t lt = t.find('<', p);
    if (lt == std::string::npos) return true;
    std::size_t q = lt + 1;
    if (q >= n) return false;  // a lone '<' at the end
    const char c = t[q];
    if (c == '/' || c == '?') {
      const std::size_t gt = find('>', q);
      if (gt == std::string::npos) return false;
      p = gt + 1;
    } else if (c == '!' && q + 1 < n && t[q + 1] == '[') {
      // "<![CDATA[": the parser steps over eight characters, then looks for "]]>" up to the end.
      if (q + 8 >= n) return true;
      const std::size_t end = t.find("]]>", q + 6);
      if (end == std::string::npos) return true;
      // A "]]" inside those eight characters ends the text before it begins: the parser copies
      // a negative length ("<![CDATA]]>").
      if (end < q + 8) return false;
      p = end + 3;
    } else if (c == '!') {
      // A comment counts nested '<' and '>' and needs four characters between "<!" and '>'.
      const std::size_t begin = q + 1;
      std::size_t r = begin;
      int depth = 1;
      while (depth > 0) {
        if (r >= n) return false;
        if (t[r] == '>') --depth;
        else if (t[r] == '<') ++depth;
        ++r;
      }
      if (r - begin < 5) return false;
      p = r;
    } else {
      while (q < n && t[q] != '>' && !isBlank(t[q])) ++q;  // the name
      if (q >= n) return false;
      bool stopped = false;
      while (true) {
        if (q >= n) return false;
        if (t[q] == '>') break;
        if (isBlank(t[q])) { ++q; continue; }
        if (t[q] == '/') { ++q; break; }
        while (q < n && !isBlank(t[q]) && t[q] != '=') ++q;  // an attribute's name
        if (q >= n) return false;
        ++q;
        while (q < n && t[q] != '"' && t[q] != '\'') ++q;
        if (q >= n) { stopped = true; break; }  // the parser gives up at the end
        const char quote = t[q];
        const std::size_t close = find(quote, q + 1);
        if (close == std::string::npos) { stopped = true; break; }
        q = close + 1;
      }
      if (stopped) return true;
      p = q + 1;
    }
  }
  return true;
}

}  // namespace

std::string XmlElementValues::text(const char* name) const {
  const char* found = value(name);
  if (!found) return {};
  std::string text(found);
  if (text.size() > FieldBytes) text.resize(FieldBytes);
  return text;
}

void readXmlElementsFromText(const std::string& text, const char* elementName,
                             const XmlElementVisitor& onElement) {
  if (!parserStaysInside(text)) return;
  TextCallBack source(text);
  std::unique_ptr<irr::io::IrrXMLReader> reader(irr::io::createIrrXMLReader(&source, false));
  if (!reader) return;
  while (reader->read()) {
    if (reader->getNodeType() == irr::io::EXN_ELEMENT &&
        std::strcmp(reader->getNodeName(), elementName) == 0) {
      onElement(ReaderValues(*reader));
    }
  }
}

bool readXmlElements(const std::string& file, const char* elementName, const XmlElementVisitor& onElement) {
  std::ifstream in(platform::toPath(file), std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  readXmlElementsFromText(text, elementName, onElement);
  return true;
}

}  // namespace kelvanor
