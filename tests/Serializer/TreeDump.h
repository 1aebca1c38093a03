/*
 * Two recursive helpers for tests on serializer trees: one renders a tree as UTF-8 text, the other
 * compares two trees without regard to the order of attributes or child groups.
 */
#pragma once
// A tree as one short line, for comparing trees in tests: Name[key=value,...]{children}.
#include <string>

#include "Platform/TextCodec.h"
#include "Serializer/SerialNode.h"

namespace kelvanor::test {

// Children follow each other without a separator, and a node without children gets no braces: A
// with x=1 and the children B and C gives A[x=1]{B[]C[]}.
inline std::string dump(const serialize::SerialNode& node) {
  std::string out = platform::wideToUtf8(node.getName());
  out += "[";
  bool first = true;
  for (const auto& a : node.attributes()) {
    if (!first) out += ",";
    first = false;
    out += platform::wideToUtf8(a.getName()) + "=" + platform::wideToUtf8(a.getValue());
  }
  out += "]";
  if (!node.childGroups().empty()) {
    out += "{";
    for (const auto& group : node.childGroups()) {
      for (const auto& child : group.nodes) out += dump(*child);
    }
    out += "}";
  }
  return out;
}

inline bool sameTree(const serialize::SerialNode& a, const serialize::SerialNode& b) {
  if (a.getName() != b.getName() || a.attributes().size() != b.attributes().size()) return false;
  // The counts are already equal, so looking up one side's names in the other is enough as long as
  // no name repeats within a node.
  for (const auto& attribute : a.attributes()) {
    const auto* other = b.getAttribute(attribute.getName());
    if (other == nullptr || other->getValue() != attribute.getValue()) return false;
  }
  if (a.childGroups().size() != b.childGroups().size()) return false;
  for (const auto& group : a.childGroups()) {
    const auto* others = b.getChildren(group.name);
    if (others == nullptr || others->size() != group.nodes.size()) return false;
    // Within a group of the same name the position counts.
    for (std::size_t i = 0; i < group.nodes.size(); ++i) {
      if (!sameTree(*group.nodes[i], *(*others)[i])) return false;
    }
  }
  return true;
}

}  // namespace kelvanor::test
