#pragma once
// One element of the save-file text format: a name, attributes with text values and named
// children. Save files and item files are trees of these.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::serialize {

class SerialTokenizer;

class SerialAttribute {
 public:
  SerialAttribute(std::wstring name, std::wstring value)
      : name_(std::move(name)), value_(std::move(value)) {}
  const std::wstring& getName() const { return name_; }
  std::wstring getValue() const { return value_; }
  const std::wstring& value() const { return value_; }

 private:
  std::wstring name_;
  std::wstring value_;
};

// Finds names among the entries of a list by their position in it, without storing the names
// again; a handful are searched one by one, more through a small open-addressing table.
class NameIndex {
 public:
  template <typename NameAt>
  std::size_t find(std::wstring_view name, std::size_t count, NameAt nameAt) const;
  // The entry at `position` (the last of the list) has been added under `name`.
  template <typename NameAt>
  void added(std::wstring_view name, std::size_t position, NameAt nameAt);

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  static constexpr std::size_t linearLimit = 8;
  static std::size_t hash(std::wstring_view name);
  void place(std::size_t hashValue, std::size_t position);

  std::vector<uint32_t> slots_;  // position + 1; 0 is empty
};

class SerialNode {
 public:
  using Children = std::vector<std::unique_ptr<SerialNode>>;
  struct ChildGroup {
    std::wstring name;
    Children nodes;
  };

  // Deeper elements of a file are skipped with all they hold, so that a damaged or hostile
  // file cannot exhaust the stack of the code that walks the tree.
  static constexpr std::size_t maxDepth = 256;

  explicit SerialNode(std::wstring name = std::wstring()) : name_(std::move(name)) {}
  SerialNode(const SerialNode&) = delete;
  SerialNode& operator=(const SerialNode&) = delete;

  const std::wstring& getName() const { return name_; }

  // Always a new node, appended behind the children of the same name.
  SerialNode* addChild(std::wstring_view name);
  // Null when the node has an attribute of that name already; the first value stays. The
  // pointer is good until the next attribute is added.
  SerialAttribute* addAttribute(std::wstring_view name, std::wstring_view value);

  const SerialAttribute* getAttribute(std::wstring_view name) const;
  // The children of that name in the order they were added, or null.
  const Children* getChildren(std::wstring_view name) const;

  // In the order they were added; children grouped by name, the groups in the order their
  // names first came.
  const std::vector<SerialAttribute>& attributes() const { return attributes_; }
  const std::vector<ChildGroup>& childGroups() const { return childGroups_; }

  // The text of the tree: one byte per character, CR LF line ends. A character that has no
  // byte is written as '?'.
  void write(std::string& out) const;
  void write(std::ostream& out) const;
  // Builds the tree from the bytes of a file; any bytes give some tree, nothing is reported.
  void read(std::string_view bytes);
  void read(std::istream& in);
  void parse(SerialTokenizer& tokenizer);

 private:
  std::wstring name_;
  std::vector<SerialAttribute> attributes_;
  NameIndex attributeIndex_;
  std::vector<ChildGroup> childGroups_;
  NameIndex childIndex_;
};

}  // namespace kelvanor::serialize
