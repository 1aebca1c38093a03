/*
 * Holds the tree behind the save-file text: building it, finding names in it, writing it out and
 * parsing it back. Children are grouped by name and attributes kept in a list, each with a
 * NameIndex that must hear of every new entry right after it is appended. parse() pulls tokens
 * from a SerialTokenizer and feeds them to addChild and addAttribute, the same calls OutputWriter
 * uses. write() puts values out without escaping them, so the text of an attribute has to be
 * escaped before it is added.
 */
#include "Serializer/SerialNode.h"

#include "Platform/TextCodec.h"
#include "Serializer/SerialTokenizer.h"

namespace kelvanor::serialize {
namespace {

void appendText(std::string& out, std::wstring_view text) {
  for (wchar_t c : text) {
    if (c == L'\n') {
      out += "\r\n";  // the file's line end, also inside values
      continue;
    }
    unsigned char byte = 0;
    out.push_back(platform::wideToCp1252(c, byte) ? static_cast<char>(byte) : '?');
  }
}

}  // namespace

std::size_t NameIndex::hash(std::wstring_view name) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (wchar_t c : name) h = (h ^ static_cast<uint32_t>(c)) * 1099511628211ull;
  // The slot is taken from the low bits, so the high bits are folded into them.
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// Needs a table with a power-of-two size, for the mask, and at least one free slot, or the probing
// would not end. It does not look for duplicates; callers run find first.
void NameIndex::place(std::size_t hashValue, std::size_t position) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hashValue & mask;
  while (slots_[at] != 0) at = (at + 1) & mask;
  slots_[at] = static_cast<uint32_t>(position + 1);
}

// While there is no table, the first count entries are compared in turn. Otherwise probing starts
// at the name's slot and stops at the first empty one, which is only right because entries are
// never removed.
template <typename NameAt>
std::size_t NameIndex::find(std::wstring_view name, std::size_t count, NameAt nameAt) const {
  if (slots_.empty()) {
    for (std::size_t i = 0; i < count; ++i) {
      if (nameAt(i) == name) return i;
    }
    return npos;
  }
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash(name) & mask; slots_[at] != 0; at = (at + 1) & mask) {
    if (nameAt(slots_[at] - 1) == name) return slots_[at] - 1;
  }
  return npos;
}

template <typename NameAt>
void NameIndex::added(std::wstring_view name, std::size_t position, NameAt nameAt) {
  const std::size_t count = position + 1;
  if (count <= linearLimit) return;
  // The ninth entry makes the first table: 32 is less than 36, so it gets 64 slots. The 33rd needs
  // 66 and grows it to 256. The new entry is left out of the loop and placed below.
  if (count * 2 > slots_.size()) {
    // Grown to stay at most half full; every entry so far is placed again.
    std::size_t size = 32;
    while (size < count * 4) size *= 2;
    slots_.assign(size, 0);
    for (std::size_t i = 0; i + 1 < count; ++i) place(hash(nameAt(i)), i);
  }
  place(hash(name), position);
}

SerialNode* SerialNode::addChild(std::wstring_view name) {
  auto groupName = [this](std::size_t i) -> std::wstring_view { return childGroups_[i].name; };
  std::size_t at = childIndex_.find(name, childGroups_.size(), groupName);
  if (at == NameIndex::npos) {
    at = childGroups_.size();
    childGroups_.push_back(ChildGroup{std::wstring(name), {}});
    childIndex_.added(name, at, groupName);
  }
  Children& nodes = childGroups_[at].nodes;
  // Nodes are held by unique_ptr, so the returned pointer stays good when the vectors grow; parse
  // and OutputWriter keep such pointers while adding more children.
  nodes.push_back(std::make_unique<SerialNode>(std::wstring(name)));
  return nodes.back().get();
}

SerialAttribute* SerialNode::addAttribute(std::wstring_view name, std::wstring_view value) {
  auto attributeName = [this](std::size_t i) -> std::wstring_view {
    return attributes_[i].getName();
  };
  if (attributeIndex_.find(name, attributes_.size(), attributeName) != NameIndex::npos) {
    return nullptr;
  }
  attributes_.emplace_back(std::wstring(name), std::wstring(value));
  attributeIndex_.added(name, attributes_.size() - 1, attributeName);
  return &attributes_.back();
}

const SerialAttribute* SerialNode::getAttribute(std::wstring_view name) const {
  const std::size_t at = attributeIndex_.find(
      name, attributes_.size(),
      [this](std::size_t i) -> std::wstring_view { return attributes_[i].getName(); });
  return at == NameIndex::npos ? nullptr : &attributes_[at];
}

// The result points into childGroups_ and may dangle once a child with a new name is added.
const SerialNode::Children* SerialNode::getChildren(std::wstring_view name) const {
  const std::size_t at = childIndex_.find(
      name, childGroups_.size(),
      [this](std::size_t i) -> std::wstring_view { return childGroups_[i].name; });
  return at == NameIndex::npos ? nullptr : &childGroups_[at].nodes;
}

// Recurses once per level. Children added as a, b, a come out as a, a, b, because groups are
// written whole.
void SerialNode::write(std::string& out) const {
  out.push_back('<');
  appendText(out, name_);
  for (const auto& attribute : attributes_) {
    out.push_back(' ');
    appendText(out, attribute.getName());
    out += "=\"";
    appendText(out, attribute.value());
    out.push_back('"');
  }
  out += ">\r\n";
  for (const auto& group : childGroups_) {
    for (const auto& child : group.nodes) child->write(out);
  }
  out += "</";
  appendText(out, name_);
  out += ">\r\n";
}

// The text already has CR LF, so the stream should be binary; a text stream that expands LF would
// double the CR.
void SerialNode::write(std::ostream& out) const {
  std::string text;
  write(text);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void SerialNode::read(std::string_view bytes) {
  SerialTokenizer tokenizer(bytes);
  parse(tokenizer);
}

void SerialNode::read(std::istream& in) {
  std::string bytes;
  char chunk[4096];
  // The last, short chunk makes read fail but still leaves a count, so both are checked.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  read(bytes);
}

// The first open tag names this node if it has no name yet; later ones become children. A closing
// tag ends the innermost element, whatever name it carries, and parsing stops when this node is
// closed, leaving further bytes unread.
void SerialNode::parse(SerialTokenizer& tokenizer) {
  // One entry per open element, this node first; each keeps its own pending attribute name.
  struct Level {
    SerialNode* node;
    std::wstring pendingName;
  };
  std::vector<Level> open;
  open.push_back(Level{this, std::wstring()});
  std::size_t skipping = 0;  // elements open below the depth bound

  while (!open.empty()) {
    const SerialToken& token = tokenizer.nextToken();
    if (skipping > 0) {
      if (token.type == SerialToken::OpenTag) ++skipping;
      if (token.type == SerialToken::CloseTag) --skipping;
    } else {
      Level& level = open.back();
      switch (token.type) {
        case SerialToken::OpenTag:
          if (level.node->name_.empty()) {
            level.node->name_ = token.text;
          } else if (open.size() > maxDepth) {
            skipping = 1;
          } else {
            SerialNode* child = level.node->addChild(token.text);
            // The push may move the entries, so level must not be used after it.
            open.push_back(Level{child, std::wstring()});
          }
          break;
        case SerialToken::CloseTag:
          open.pop_back();
          break;
        case SerialToken::Word:
          level.pendingName = token.text;
          break;
        case SerialToken::Quoted:
          level.node->addAttribute(level.pendingName, token.text);
          break;
        default:
          break;
      }
    }
    // Checked after the token is handled, because the last token can arrive together with the end
    // of the input.
    if (tokenizer.exhausted()) break;
  }
}

}  // namespace kelvanor::serialize
