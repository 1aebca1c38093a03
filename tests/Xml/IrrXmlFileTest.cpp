#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Xml/IrrXmlFile.h"
#include "support/TestSupport.h"

using kelvanor::readXmlElements;
using kelvanor::readXmlElementsFromText;

namespace {

// The "Str" values of every element "Spieler", in order.
std::vector<std::string> strengths(const std::string& text) {
  std::vector<std::string> seen;
  readXmlElementsFromText(text, "Spieler", [&](const kelvanor::XmlElementValues& e) {
    const char* v = e.value("Str");
    seen.push_back(v ? v : "-");
  });
  return seen;
}

TEST(IrrXmlFile, ReadsEveryElementOfTheName) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> want;
  } cases[] = {
      {"one", "<Spieler Str=\"7\"/>", {"7"}},
      {"nested and several", "<?xml version=\"1.0\"?><!-- x --><Figuren><Spieler Str='1'/><Goblin/>"
                             "<Spieler Str=\"2\" Name=\"J\xE4ger\"></Spieler></Figuren>", {"1", "2"}},
      {"blanks around the equals sign", "<Spieler  Str = \"3\" />", {"3"}},
      {"missing attribute", "<Spieler/>", {"-"}},
      {"utf-8 byte-order mark", "\xEF\xBB\xBF<Spieler Str=\"4\"/>", {"4"}},
      {"cdata", "<a><![CDATA[<Spieler Str=\"9\"/>]]><Spieler Str=\"5\"/></a>", {"5"}},
  };
  // Markup inside CDATA is plain text, so only the 5 is seen there and not the 9.
  for (const Case& c : cases) EXPECT_EQ(strengths(c.text), c.want) << c.name;
}

TEST(IrrXmlFile, BrokenTextNeverReachesTheParserPastItsEnd) {
  // Each of these made the parser read past its buffer; now they give no element at all, or
  // the elements before the break where the parser itself stops at the end.
  struct Case {
    // In this table a whole element before the damage is not reported either, as with the comment
    // that is cut off. The texts with a nul inside are built with their length, 20 and 10 bytes,
    // since a plain literal would end at the first nul.
    const char* name;
    std::string text;
    std::vector<std::string> want;
  } cases[] = {
      {"lone <", "<", {}},
      {"short comment", "<!>", {}},
      {"comment cut off", "<Spieler Str=\"1\"/><!-- no end", {}},
      {"cut inside a tag", "<Spieler Str=\"1\"/><Spieler Str", {}},
      {"cut inside a name", "<Spiel", {}},
      {"end tag cut off", "<Spieler Str=\"21\"/><S/></Figuren~", {}},
      {"definition cut off", "<?xml version", {}},
      {"nul inside", std::string("<Spieler Str=\"1\"/>\0<", 20), {}},
      {"utf-16 byte-order mark", std::string("\xFF\xFE<\0S\0/\0>\0", 10), {}},
      {"value without its closing quote", "<Spieler Str=\"1", {}},
      // "]]>" within the eight characters the parser steps over: it copied a negative length.
      {"cdata ending one before its start", "<Spieler Str=\"1\"/><![CDATA]]>", {}},
      {"cdata ending two before its start", "<Spieler Str=\"1\"/><![CDAT]]><Spieler/>", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(strengths(c.text), c.want) << c.name;
}

TEST(IrrXmlFile, FilesGoThroughThePathHelper) {
  const auto dir = kelvanor::test::scratchFolder("irrxml");
  kelvanor::test::writeFileBytes(dir / "Spieler.xml", "<Spieler Str=\"12\"/>");
  int found = 0;
  EXPECT_TRUE(readXmlElements((dir.string() + "\\Spieler.xml"), "Spieler",
                              [&](const kelvanor::XmlElementValues& e) { found = e.number("Str"); }));
  EXPECT_EQ(found, 12);
  EXPECT_FALSE(readXmlElements((dir / "missing.xml").string(), "Spieler", [](const kelvanor::XmlElementValues&) {}));
}

}  // namespace
