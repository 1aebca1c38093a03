// Documents read whole into our own elements: what the other rooms' readers walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Xml/XmlDocument.h"

using namespace kelvanor;

namespace {

std::vector<std::string> childNames(const XmlElement& e) {
  std::vector<std::string> names;
  for (const XmlElement& c : e.children) names.push_back(c.name);
  return names;
}

TEST(XmlDocument, ElementsKeepNamesAttributesChildrenAndLines) {
  const XmlDocument doc = parseXmlBytes(
      "<?xml version=\"1.0\"?>\n"
      "<!-- before the root -->\n"
      "<scene b=\"2\" a=\"1 &amp; 2\" n=\"J\xE4ger\">\n"
      "  text between <node name=\"x\"/>\n"
      "  <!-- a comment --><light/>\n"
      "  <node name=\"y\"><entity/></node>\n"
      "</scene>\n"
      "<second/>");
  EXPECT_EQ(doc.fault, XmlFault::None);
  ASSERT_NE(doc.root, nullptr);
  const XmlElement& scene = *doc.root;
  EXPECT_EQ(scene.name, "scene");
  EXPECT_EQ(scene.line, 3);
  ASSERT_EQ(scene.attributes.size(), 3u);
  EXPECT_EQ(scene.attributes[0].name, "b");
  EXPECT_EQ(scene.attributes[1].value, "1 & 2");
  // Byte by byte: a Windows-1252 byte stays the one byte it was.
  EXPECT_STREQ(scene.attribute("n"), "J\xE4ger");
  EXPECT_EQ(scene.attribute("missing"), nullptr);
  EXPECT_EQ(getAttribute(&scene, "a"), "1 & 2");
  EXPECT_EQ(getAttribute(&scene, "missing"), "");
  EXPECT_EQ(getAttribute(nullptr, "a"), "");

  EXPECT_EQ(childNames(scene), (std::vector<std::string>{"node", "light", "node"}));
  EXPECT_EQ(scene.children[1].line, 5);
  ASSERT_NE(scene.firstChild("node"), nullptr);
  EXPECT_STREQ(scene.firstChild("node")->attribute("name"), "x");
  EXPECT_EQ(scene.firstChild("entity"), nullptr);  // only direct children
  std::vector<std::string> nodes;
  scene.eachChild("node", [&](const XmlElement& n) { nodes.push_back(n.attribute("name")); });
  EXPECT_EQ(nodes, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(childNames(scene.children[2]), std::vector<std::string>{"entity"});
}

TEST(XmlDocument, FaultsAndWhatIsKept) {
  struct Case {
    const char* name;
    std::string text;
    XmlFault fault;
    const char* root;            // null: no root
    std::size_t rootChildren;
  } cases[] = {
      {"empty", "", XmlFault::NoContent, nullptr, 0},
      {"blanks only", " \n\t", XmlFault::NoContent, nullptr, 0},
      {"declaration only", "<?xml version=\"1.0\"?>", XmlFault::None, nullptr, 0},
      {"utf-8 byte-order mark", "\xEF\xBB\xBF<scene/>", XmlFault::None, "scene", 0},
      {"up to the first byte 0", std::string("<a><b/></a>\0<c>", 15), XmlFault::None, "a", 1},
      {"what is read before the fault stays", "<a><b/><c x=\"1\"></a>", XmlFault::Malformed, "a", 2},
      {"unclosed root", "<a>", XmlFault::Malformed, "a", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XmlDocument doc = parseXmlBytes(c.text);
    EXPECT_EQ(doc.fault, c.fault);
    EXPECT_EQ(doc.error.empty(), c.fault == XmlFault::None);
    if (c.root == nullptr) {
      EXPECT_EQ(doc.root, nullptr);
      continue;
    }
    ASSERT_NE(doc.root, nullptr);
    EXPECT_EQ(doc.root->name, c.root);
    EXPECT_EQ(doc.root->children.size(), c.rootChildren);
  }
}

}  // namespace
