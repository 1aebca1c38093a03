// The save-file reader takes any bytes: the tokenizer and the tree builder never crash or hang,
// the tree stays within the nesting bound, the input loader reads every kind of field from it,
// and a tree with plain names comes back the same after being written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "Serializer/InputLoader.h"
#include "Serializer/SerialNode.h"
#include "../tests/Serializer/TreeDump.h"

using namespace kelvanor::serialize;

namespace {

// The element type for the child and both object containers of Everything. It holds one number and
// one text, so loading an object also runs field reads one level further down.
struct Leaf : Serializable<wchar_t> {
  int32_t n = 0;
  std::wstring text;
  void serialize(Exchanger<wchar_t>& e) override {
    e.exchange(n, L"n");
    e.exchange(text, L"t");
  }
};
// Passed by address to the container exchanges, which need a way to create elements. Everything
// deletes what ends up in its containers, so each call has to return a new object.
Serializable<wchar_t>* makeLeaf() { return new Leaf(); }

struct Everything : Serializable<wchar_t> {
  std::wstring ws;
  std::string s;
  wchar_t* wp = nullptr;
  char* cp = nullptr;
  double d = 0;
  float f = 0;
  int32_t i = 0;
  uint32_t u = 0;
  uint16_t us = 0;
  int16_t sh = 0;
  bool b = false;
  wchar_t wc = 0;
  char c = 0;
  Leaf child;
  std::vector<std::wstring> names;
  std::list<int32_t> numbers;
  std::vector<bool> flags;
  std::vector<Serializable<wchar_t>*> objects;
  std::list<Serializable<wchar_t>*> objectList;

  // The two pointer containers own their objects. The child is a plain member and needs no delete.
  ~Everything() override {
    for (auto* o : objects) delete o;
    for (auto* o : objectList) delete o;
  }
  void serialize(Exchanger<wchar_t>& e) override {
    e.exchange(ws, L"Name");
    e.exchange(s, L"s");
    e.exchange(wp, L"wp");
    e.exchange(cp, L"cp");
    e.exchange(d, L"d");
    e.exchange(f, L"f");
    e.exchange(i, L"ID");
    e.exchange(u, L"Geld");
    e.exchange(us, L"anfStr");
    e.exchange(sh, L"Level");
    e.exchange(b, L"Tod");
    e.exchange(wc, L"wc");
    e.exchange(c, L"c");
    e.exchange(child, L"value", 0);
    // This goes into the same Leaf as the exchange before it, so loading over an object already
    // exchanged once is covered too.
    e.exchange(child, L"Element", 1);
    e.exchange(names, L"Itemliste", 0);
    e.exchange(numbers, L"Itemliste", 1);
    e.exchange(flags, L"Element", 0);
    for (auto* o : objects) delete o;
    for (auto* o : objectList) delete o;
    e.exchange(objects, &makeLeaf, L"Quests", 0);
    e.exchange(objectList, &makeLeaf, L"Element", 0);
  }
};

// Counts the levels below the node: 0 for a node without children, 2 for a root whose child has a
// child. It recurses once per level.
std::size_t depth(const SerialNode& node) {
  std::size_t deepest = 0;
  for (const auto& group : node.childGroups()) {
    for (const auto& child : group.nodes) {
      const std::size_t d = depth(*child) + 1;
      if (d > deepest) deepest = d;
    }
  }
  return deepest;
}

bool plainName(std::wstring_view name) {
  if (name.empty()) return false;
  for (wchar_t c : name) {
    // One of these characters anywhere rules the name out for the round trip, as does an empty
    // name.
    if (c == L' ' || c == L'"' || c == L'/' || c == L'<' || c == L'=' || c == L'>' ||
        c == L'\\' || c == L'\r' || c == L'\n') {
      return false;
    }
  }
  return true;
}

// A copy with the values escaped as the exchangers store them; false if a name is not plain.
bool escapedCopy(const SerialNode& from, SerialNode& to) {
  for (const auto& a : from.attributes()) {
    if (!plainName(a.getName())) return false;
    std::wstring value;
    for (wchar_t c : a.getValue()) {
      // Quotes and backslashes get a backslash in front: the three characters a"b are stored as
      // the four a\"b.
      if (c == L'"' || c == L'\\') value.push_back(L'\\');
      value.push_back(c);
    }
    to.addAttribute(a.getName(), value);
  }
  for (const auto& group : from.childGroups()) {
    for (const auto& child : group.nodes) {
      if (!plainName(child->getName()) || child->getName() != group.name) return false;
      // On false the copy stays half filled, so the caller has to drop it.
      if (!escapedCopy(*child, *to.addChild(child->getName()))) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  SerialNode root;
  root.read(bytes);
  // Checked first, before the loader and the recursive copy walk the tree.
  if (depth(root) > SerialNode::maxDepth) std::abort();

  Everything object;
  InputLoader<wchar_t> loader(&root);
  object.serialize(loader);

  // escapedCopy looks at the names of attributes and children only, so the root's own is tested
  // here. Such inputs end without a round trip, but the loader has already run on them.
  if (!plainName(root.getName())) return 0;
  SerialNode copy(root.getName());
  if (!escapedCopy(root, copy)) return 0;
  std::string written;
  copy.write(written);
  SerialNode back;
  back.read(written);
  // Compared with root, not with copy, whose values still carry the added backslashes: reading
  // must have taken them off again.
  if (!kelvanor::test::sameTree(back, root)) std::abort();
  return 0;
}
