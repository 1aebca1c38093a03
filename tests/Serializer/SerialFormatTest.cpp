// The save-file text format: tokens, the tree the reader builds, the bytes the writer makes.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/TextCodec.h"
#include "Serializer/SerialNode.h"
#include "Serializer/SerialTokenizer.h"
#include "Serializer/TreeDump.h"

using kelvanor::platform::cp1252ToWide;
using kelvanor::serialize::SerialNode;
using kelvanor::serialize::SerialToken;
using kelvanor::serialize::SerialTokenizer;
using kelvanor::test::dump;
using kelvanor::test::sameTree;

namespace {

// Fixes the save-file text format from both ends, the tokens and trees made from given bytes and
// the bytes made from given trees. tokens and readDump turn a result into one string, so the rule
// tables can compare row by row. A SerialNode writes its attribute values as they are stored, so
// they must already be escaped, while reading removes the escapes. The round trips therefore
// compare with the unescaped values and not with the tree that was written. The last tests cut a
// file at every byte and nest tags beyond the depth limit.
std::string tokens(const std::string& bytes) {
  SerialTokenizer tokenizer(bytes);
  std::string out;
  // The bound is far above what a row needs. A tokenizer that never reported its end would give a
  // failing row with "(no end)" and not a test that hangs.
  for (int guard = 0; guard < 1000; ++guard) {
    const SerialToken t = tokenizer.nextToken();
    // The empty token that comes with the end of the input says nothing.
    if (!(tokenizer.exhausted() && t.type == 0 && t.text.empty())) {
      out += std::to_string(t.type) + "'" + kelvanor::platform::wideToUtf8(t.text) + "' ";
    }
    // Asked after the token was added, so that a last token arriving together with the end of the
    // input is not lost.
    if (tokenizer.exhausted()) return out;
  }
  return out + "(no end)";
}

// The root starts without a name and takes that of the first tag, so an empty input dumps as "[]"
// and "<A>" does not become a level below it.
std::string readDump(const std::string& bytes) {
  std::istringstream in(bytes);
  SerialNode root;
  root.read(in);
  return dump(root);
}

TEST(SerialTokenizer, TokensOfEachCharacterRule) {
  struct Case {
    const char* name;
    std::string input;
    // Types in the results: 1 opens a tag, 2 closes one, 3 is a word, 4 a quoted value, 0 nothing
    // begun. A later character can change the type of text already collected: the slash in "<A/>"
    // makes the whole tag a closing one, and in "ab<c>" the bracket turns the word ab into the
    // start of the tag name abc.
    std::string want;
  } cases[] = {
      {"open tag, word, value", R"(<A x="1">)", "1'A' 3'x' 4'1' "},
      {"close tag", "</B>", "2'B' "},
      {"escape waits across a blank", R"("a\ "b")", "4'a \"b' "},
      {"escape before an ordinary letter is dropped", R"("a\nb")", "4'anb' "},
      {"escaped backslash and less-than", R"(x\\\<y)", "3'x\\<y' "},
      {"equals sign in state 0 is an empty token", R"(x = "v")", "3'x' 0'' 4'v' "},
      {"slash outside tags is dropped", "a/b c", "3'ab' 3'c' "},
      {"line ends neither end nor split a tag", "<A\r\nB>", "1'AB' "},
      {"tab is an ordinary character", "<A\tx>", "1'A\tx' "},
      {"self-closing tag reads as a close tag", "<A/>", "2'A' "},
      {"quote turns a word into a value", R"(x"y z")", "4'xy z' "},
      {"greater-than in state 0 is ignored", "> >x>", "3'x' "},
      {"value keeps blanks, tags, slashes and equals signs", R"("<a b=/>")", "4'<a b=/>' "},
      {"line feed inside a value stays", "\"a\nb\"", "4'a\nb' "},
      {"CR LF inside a value reads as LF", "\"a\r\nb\"", "4'a\nb' "},
      {"a lone CR inside a value stays", "\"a\rb\"", "4'a\rb' "},
      {"end of input inside a value ends the token", R"(<A x="ab)", "1'A' 3'x' 4'ab' "},
      {"less-than keeps the text before it", "ab<c>", "1'abc' "},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens(c.input), c.want) << c.name;
}

TEST(SerialNode, ReaderEdgeCases) {
  struct Case {
    const char* name;
    std::string input;
    // The self-closing rows follow from the tokens. "<B/>" is a closing token, so it closes A, and
    // C lands beside A under R. In "<A x="1"/>" the value has ended the tag token already, the
    // slash is dropped, and A stays open to take C as its child.
    std::string want;
  } cases[] = {
      {"empty file", "", "[]"},
      {"element with attribute and child", "<A x=\"1\">\r\n<B>\r\n</B>\r\n</A>\r\n", "A[x=1]{B[]}"},
      {"LF line ends read as CR LF do", "<A x=\"1\">\n<B>\n</B>\n</A>\n", "A[x=1]{B[]}"},
      {"self-closing tag without attributes closes the parent",
       "<R>\r\n<A>\r\n<B/>\r\n<C>\r\n</C>\r\n</A>\r\n", "R[]{A[]C[]}"},
      {"after an attribute the slash is ignored and the element stays open",
       "<R>\r\n<A x=\"1\"/>\r\n<C>\r\n</C>\r\n</A>\r\n</R>\r\n", "R[]{A[x=1]{C[]}}"},
      {"the name of a close tag does not matter", "<A>\r\n<B>\r\n</X>\r\n<C>\r\n</Y>\r\n</Z>\r\n",
       "A[]{B[]C[]}"},
      {"line break inside a tag joins the words", "<Waffe\r\nName=\"K\">\r\n</Waffe>\r\n",
       "WaffeName[=K]"},
      {"tab becomes part of the name", "<A\tx=\"1\">\r\n</A>\r\n", "A\tx[=1]"},
      {"words and values before the first tag belong to the root", "x=\"1\" <A y=\"2\">\r\n</A>",
       "A[x=1,y=2]"},
      {"a value without a word has an empty name", "<A \"v\">\r\n</A>\r\n", "A[=v]"},
      {"a second value of one name is dropped", "<A x=\"1\" x=\"2\">\r\n</A>\r\n", "A[x=1]"},
      {"the pending name stays for the next value", "<A x=\"1\" \"2\">\r\n</A>\r\n", "A[x=1]"},
      {"what follows the root is not read", "<A>\r\n</A>\r\n<B x=\"1\">\r\n</B>\r\n", "A[]"},
      {"children of one name keep their order",
       "<A>\r\n<E v=\"1\">\r\n</E>\r\n<F>\r\n</F>\r\n<E v=\"2\">\r\n</E>\r\n</A>\r\n",
       "A[]{E[v=1]E[v=2]F[]}"},
      {"truncated in a child keeps what was read", "<A x=\"1\">\r\n<B y=\"2\">\r\n<C z=\"3",
       "A[x=1]{B[y=2]{C[z=3]}}"},
      {"missing closing tags", "<A>\r\n<B>\r\n", "A[]{B[]}"},
      {"an XML declaration names the root", "<?xml version=\"1.0\"?>\r\n<Waffe>\r\n</Waffe>\r\n",
       "?xml[version=1.0]{Waffe[]}"},
      {"a UTF-8 byte-order mark sticks to the root name", "\xEF\xBB\xBF<Waffe>\r\n</Waffe>\r\n",
       "\xC3\xAF\xC2\xBB\xC2\xBFWaffe[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(readDump(c.input), c.want) << c.name;
}

TEST(SerialNode, ExactBytesOnDisk) {
  SerialNode root(L"A");
  // write copies these five characters unchanged between its own quotes. A bare quote stored here
  // would end the value early when the file is read.
  root.addAttribute(L"x", L"\\\"q\\\\");  // stored escaped, as the exchangers store texts
  root.addChild(L"B");
  std::string bytes;
  root.write(bytes);
  EXPECT_EQ(bytes, "<A x=\"\\\"q\\\\\">\r\n<B>\r\n</B>\r\n</A>\r\n");

  SerialNode umlauts(L"K");
  umlauts.addAttribute(L"n", L"\u00E4\u20AC\nz");
  bytes.clear();
  umlauts.write(bytes);
  // One byte per character, LF inside a value as CR LF on disk.
  EXPECT_EQ(bytes, "<K n=\"\xE4\x80\r\nz\">\r\n</K>\r\n");
}

TEST(SerialNode, CharacterWithoutAByteIsAQuestionMarkAndTheRestIsWritten) {
  SerialNode root(L"Quests");
  // The last character has no Windows-1252 byte. A conversion that gave up there would cost the
  // rest of the save, closing tags included.
  root.addAttribute(L"Name", L"Stra\u00DFe \u4E2D");
  root.addChild(L"Element")->addAttribute(L"value", L"1");
  std::string bytes;
  root.write(bytes);
  // The literal is split after \xDF because a hex escape swallows every hex digit that follows,
  // and the e would become part of it.
  EXPECT_EQ(bytes, "<Quests Name=\"Stra\xDF" "e ?\">\r\n<Element value=\"1\">\r\n</Element>\r\n"
                   "</Quests>\r\n");
}

TEST(SerialNode, EveryByteSurvivesWriteAndRead) {
  // All 256 bytes in one value; the quote and the backslash stored escaped.
  std::wstring value;
  // Gives 258 characters for 256 bytes, as the quote and the backslash each bring an escape along.
  for (int b = 0; b < 256; ++b) {
    const wchar_t c = cp1252ToWide(static_cast<unsigned char>(b));
    if (c == L'"' || c == L'\\') value.push_back(L'\\');
    value.push_back(c);
  }
  SerialNode root(L"Bytes");
  root.addAttribute(L"all", value);
  std::string bytes;
  root.write(bytes);
  // Looks only whether each byte occurs somewhere, and the tags contribute some themselves; the
  // order is checked after reading.
  for (int b = 0; b < 256; ++b) {
    EXPECT_NE(bytes.find(static_cast<char>(b)), std::string::npos) << "byte " << b;
  }
  std::istringstream in(bytes);
  SerialNode back;
  back.read(in);
  std::wstring want;
  // Byte 10 is written as CR LF and read as LF again. Byte 13 is followed by 14, so it stays a
  // lone CR, and the value returns unchanged.
  for (int b = 0; b < 256; ++b) want.push_back(cp1252ToWide(static_cast<unsigned char>(b)));
  ASSERT_NE(back.getAttribute(L"all"), nullptr);
  EXPECT_EQ(back.getAttribute(L"all")->getValue(), want);
  std::string again;
  back.write(again);
  // Written again, the unescaped value differs only by the two escapes.
  EXPECT_EQ(again.size() + 2, bytes.size());
}

// Random trees: names of letters, values of any character including the special ones.
class RandomTree {
 public:
  explicit RandomTree(unsigned seed) : random_(seed) {}

  // Builds two trees in step: node gets the values escaped, ready to be written, and plain gets
  // them as they should read back. depth is the number of levels that may still follow; at 0 a
  // node gets attributes but no children.
  void fill(SerialNode& node, SerialNode& plain, int depth) {
    const int attributes = pick(0, 4);
    for (int i = 0; i < attributes; ++i) {
      // Name and value are drawn in separate statements because both use the generator, and the
      // order in which function arguments are evaluated is not fixed.
      const std::wstring name = word();
      const std::wstring value = text();
      // addAttribute returns null when the name is taken, which short random words make possible.
      // The value is then left out of both trees.
      if (plain.addAttribute(name, value) != nullptr) node.addAttribute(name, escaped(value));
    }
    if (depth == 0) return;
    const int children = pick(0, 3);
    for (int i = 0; i < children; ++i) {
      // One child in three is called "Element", so siblings of the same name occur and their order
      // is tested too.
      const std::wstring name = pick(0, 2) == 0 ? L"Element" : word();
      fill(*node.addChild(name), *plain.addChild(name), depth - 1);
    }
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::wstring word() {
    std::wstring w;
    for (int n = pick(1, 6); n > 0; --n) {
      const int k = pick(0, 51);
      // k from 0 to 25 gives A to Z, and 26 to 51 gives a to z.
      w.push_back(static_cast<wchar_t>(k < 26 ? L'A' + k : L'a' + k - 26));
    }
    return w;
  }
  std::wstring text() {
    // About one character in three is drawn from here, which makes awkward neighbours common. A CR
    // before an LF is written as CR CR LF; reading joins only the last two, which gives CR LF
    // again.
    static const std::wstring special = L"\"\\<>/= \r\n\t";
    std::wstring t;
    for (int n = pick(0, 12); n > 0; --n) {
      t.push_back(pick(0, 2) == 0 ? special[pick(0, static_cast<int>(special.size()) - 1)]
                                  : cp1252ToWide(static_cast<unsigned char>(pick(0, 255))));
    }
    return t;
  }
  // Inside a value only the quote and the backslash have a meaning for the reader, so brackets,
  // slashes and line ends need no escape.
  static std::wstring escaped(const std::wstring& value) {
    std::wstring out;
    for (wchar_t c : value) {
      if (c == L'"' || c == L'\\') out.push_back(L'\\');
      out.push_back(c);
    }
    return out;
  }
  // The seed fixes the tree, so a failing one can be built again. That holds within one standard
  // library, because uniform_int_distribution may turn the same raw numbers into other results
  // elsewhere.
  std::mt19937 random_;
};

TEST(SerialNode, RandomTreesSurviveWriteAndRead) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomTree random(seed);
    SerialNode written(L"Root");
    SerialNode plain(L"Root");  // the same tree with the values as they read back
    random.fill(written, plain, 4);
    std::string bytes;
    written.write(bytes);
    std::istringstream in(bytes);
    SerialNode back;
    back.read(in);
    ASSERT_TRUE(sameTree(back, plain)) << "seed " << seed << "\n" << dump(plain) << "\n"
                                       << dump(back);
  }
}

TEST(SerialNode, CutAtEveryByteReadsAGrowingPartOfTheTree) {
  SerialNode root(L"Spieler");
  root.addAttribute(L"Name", L"Hilde \\\"die Kühne\\\"");
  root.addAttribute(L"Geld", L"120");
  SerialNode* list = root.addChild(L"Itemliste");
  list->addChild(L"Element")->addAttribute(L"value", L"Items\\\\Kurzschwert.txt");
  list->addChild(L"Element")->addAttribute(L"value", L"Items\\\\Apfel.txt");
  std::string bytes;
  root.write(bytes);

  std::size_t previous = 0;
  // Runs from the empty input up to and including the whole file.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    std::istringstream in(bytes.substr(0, cut));
    SerialNode part;
    part.read(in);
    // The dump only grows: nothing read before is lost by reading more.
    const std::string d = dump(part);
    // Progress as one number: one for each attribute of the root, ten for the list, one for each
    // Element in it. The whole tree gives 2 + 10 + 2 = 14.
    std::size_t complete = part.attributes().size();
    if (const auto* items = part.getChildren(L"Itemliste")) {
      complete += 10;
      if (const auto* elements = (*items)[0]->getChildren(L"Element")) complete += elements->size();
    }
    // Equal is allowed because many cuts only lengthen a name or a value and leave the count as it
    // was.
    EXPECT_GE(complete, previous) << "cut at " << cut << ": " << d;
    previous = complete;
  }
  std::istringstream whole(bytes);
  SerialNode full;
  full.read(whole);
  EXPECT_EQ(dump(full),
            "Spieler[Name=Hilde \"die K\xC3\xBChne\",Geld=120]{Itemliste[]{Element[value=Items\\"
            "Kurzschwert.txt]Element[value=Items\\Apfel.txt]}}");
}

TEST(SerialNode, NestingIsBoundedAndWhatFollowsTheDeepPartStillReads) {
  // A million unclosed tags neither overflow the stack nor take long.
  std::string deep;
  for (int i = 0; i < 1000000; ++i) deep += "<a>";
  std::istringstream in(deep);
  SerialNode root;
  root.read(in);
  std::size_t depth = 0;
  // Follows the first child in a loop, without recursion. The outermost <a> is the root itself, so
  // depth counts the levels below it.
  for (const SerialNode* n = &root; n->getChildren(L"a") != nullptr; ++depth) {
    n = (*n->getChildren(L"a"))[0].get();
  }
  EXPECT_EQ(depth, SerialNode::maxDepth);

  // Elements below the bound are skipped whole, so the structure after them stays right.
  std::string nested = "<R>";
  // Tests the skipping only as long as 400 is more than maxDepth.
  for (int i = 0; i < 400; ++i) nested += "<d x=\"1\">";
  for (int i = 0; i < 400; ++i) nested += "</d>";
  // The closing tags of skipped elements must be matched with them. If they closed the kept
  // levels, the 400 would run out through R, and S, coming after the root, would not be read.
  nested += "<S v=\"ok\">\r\n</S>\r\n</R>\r\n";
  std::istringstream in2(nested);
  SerialNode r;
  r.read(in2);
  ASSERT_NE(r.getChildren(L"S"), nullptr);
  EXPECT_EQ((*r.getChildren(L"S"))[0]->getAttribute(L"v")->getValue(), L"ok");
}

}  // namespace
