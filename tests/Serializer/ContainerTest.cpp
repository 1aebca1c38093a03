// Whole vectors and lists as one field: the "Element" layout, the order, the warnings.
#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "Serializer/InputLoader.h"
#include "Serializer/OutputWriter.h"
#include "Serializer/Probe.h"
#include "Serializer/TreeDump.h"
#include "support/LogEntries.h"

using kelvanor::serialize::Exchanger;
using kelvanor::serialize::InputLoader;
using kelvanor::serialize::OutputWriter;
using kelvanor::serialize::SerialNode;
using kelvanor::serialize::Serializable;
using kelvanor::test::dump;
using kelvanor::test::LogEntry;
using kelvanor::test::LogWatch;
using kelvanor::test::Probe;
using kelvanor::test::warning;

namespace {

// Drives whole vectors and lists through an OutputWriter into a SerialNode tree and back through
// an InputLoader. The round-trip tests send the tree through its file bytes with throughFile
// before they load it. The edge-case tests build the tree by hand and compare both the resulting
// items and the exact warnings. Object containers get their items from createCounter, which
// records its calls in the shared createdOrder, so a test that looks at this record must clear it
// before loading.
const char* const kLoader = "serializer\\InputLoader";

// Written, then through the bytes of a file and read again into a fresh tree.
std::unique_ptr<SerialNode> throughFile(const SerialNode& root) {
  std::string bytes;
  root.write(bytes);
  // The stream ends with this function, so the tree must hold its own text once read returns. The
  // loaders get a bare pointer to that tree, and the caller has to keep the result alive while it
  // loads.
  std::istringstream in(bytes);
  auto back = std::make_unique<SerialNode>();
  back->read(in);
  return back;
}

// A numbered object for the object containers.
struct Counter : Serializable<wchar_t> {
  // No test writes -1, so it marks an object whose field was never loaded.
  int32_t n = -1;
  void serialize(Exchanger<wchar_t>& e) override { e.exchange(n, L"n"); }
};
// Each call pushes the size before it grows, so three calls give 0, 1, 2. Comparing this vector
// therefore counts the calls; the order of the objects shows in their n.
std::vector<int> createdOrder;
// Has the signature that the object overloads of exchange take as their factory. The new object
// belongs to whoever holds the container afterwards, and the tests delete what they loaded.
Serializable<wchar_t>* createCounter() {
  auto* c = new Counter();
  createdOrder.push_back(static_cast<int>(createdOrder.size()));
  return c;
}

TEST(ContainerFields, TwoTextsReplaceThreeInTheirOrder) {
  std::vector<std::wstring> items = {L"a", L"b"};
  SerialNode root(L"Spieler");
  OutputWriter<wchar_t> writer(&root);
  writer.exchange(items, L"Itemliste", 0);
  // The key names one child element, and each text sits in the attribute "value" of its own
  // Element below it.
  EXPECT_EQ(dump(root), "Spieler[]{Itemliste[]{Element[value=a]Element[value=b]}}");

  auto back = throughFile(root);
  std::vector<std::wstring> loaded = {L"x", L"y", L"z"};
  std::list<std::wstring> asList = {L"q"};
  InputLoader<wchar_t> loader(back.get());
  LogWatch log;
  loader.exchange(loaded, L"Itemliste", 0);
  // Loading does not use up the tree, so index 0 gives the same container again. The saved form is
  // also the same for a vector and a list, and either can read what the other wrote.
  loader.exchange(asList, L"Itemliste", 0);
  EXPECT_EQ(loaded, (std::vector<std::wstring>{L"a", L"b"}));
  EXPECT_EQ(asList, (std::list<std::wstring>{L"a", L"b"}));
  EXPECT_TRUE(log.entries().empty());
}

// Every value container kind, vector and list, through a file and back.
struct AllContainers {
  std::vector<char> vc;
  std::vector<wchar_t> vw;
  std::vector<bool> vb;
  std::vector<int32_t> vi;
  std::vector<float> vf;
  std::vector<double> vd;
  std::vector<std::string> vs;
  std::vector<std::wstring> vws;
  std::list<char> lc;
  std::list<wchar_t> lw;
  std::list<bool> lb;
  std::list<int32_t> li;
  std::list<float> lf;
  std::list<double> ld;
  std::list<std::string> ls;
  std::list<std::wstring> lws;

  // Serves both directions: the writer reads the members and the loader fills them. Every key must
  // stay unique here, because index 0 means the first container of a name and two fields sharing a
  // key would load the same items.
  void exchange(Exchanger<wchar_t>& e) {
    e.exchange(vc, L"vc", 0);
    e.exchange(vw, L"vw", 0);
    e.exchange(vb, L"vb", 0);
    e.exchange(vi, L"vi", 0);
    e.exchange(vf, L"vf", 0);
    e.exchange(vd, L"vd", 0);
    e.exchange(vs, L"vs", 0);
    e.exchange(vws, L"vws", 0);
    e.exchange(lc, L"lc", 0);
    e.exchange(lw, L"lw", 0);
    e.exchange(lb, L"lb", 0);
    e.exchange(li, L"li", 0);
    e.exchange(lf, L"lf", 0);
    e.exchange(ld, L"ld", 0);
    e.exchange(ls, L"ls", 0);
    e.exchange(lws, L"lws", 0);
  }
  bool operator==(const AllContainers& o) const {
    return vc == o.vc && vw == o.vw && vb == o.vb && vi == o.vi && vf == o.vf && vd == o.vd &&
           vs == o.vs && vws == o.vws && lc == o.lc && lw == o.lw && lb == o.lb && li == o.li &&
           lf == o.lf && ld == o.ld && ls == o.ls && lws == o.lws;
  }
};

TEST(ContainerFields, EveryValueContainerSurvivesAFile) {
  AllContainers out;
  // The quote and the backslash need an escape in the file. The last byte lies above ASCII and is
  // negative where char is signed.
  out.vc = {'a', '"', '\\', '\xE4'};
  out.vw = {L'"', L'\\', L'\u00FC', L'<'};
  out.vb = {true, false, true};
  out.vi = {INT32_MIN, 0, 7, INT32_MAX};
  // The reals are compared with == after the trip through text. 2.5, -0.125 and -3.75 are exact in
  // binary and need at most three decimals, so nothing is rounded away.
  out.vf = {2.5f, -0.125f};
  out.vd = {1e300, -3.75};
  // The empty text at the end must come back as an item of its own; if it were dropped, the
  // container would have two items and not three.
  out.vs = {"Items\\Apfel.txt", "\"Zitat\"", ""};
  // The line break goes to disk as CR LF and reads back as a single LF, so the text compares
  // equal.
  out.vws = {L"K\u00F6hler \"alt\"", L"a\\b", L"zwei\nZeilen"};
  // Two iterators in braces reach the range constructor because they do not convert to the item
  // type. With a type they did convert to, the same braces would make a list of two items.
  out.lc = {out.vc.begin(), out.vc.end()};
  out.lw = {out.vw.begin(), out.vw.end()};
  out.lb = {out.vb.begin(), out.vb.end()};
  out.li = {out.vi.begin(), out.vi.end()};
  out.lf = {out.vf.begin(), out.vf.end()};
  out.ld = {out.vd.begin(), out.vd.end()};
  out.ls = {out.vs.begin(), out.vs.end()};
  out.lws = {out.vws.begin(), out.vws.end()};
  SerialNode root(L"Alle");
  // The Probe lends the lambda a serialize method. Called directly on the exchanger, it works on
  // the root itself, so the containers become direct children of "Alle".
  Probe writing([&](Exchanger<wchar_t>& e) { out.exchange(e); });
  OutputWriter<wchar_t> writer(&root);
  writing.serialize(writer);
  EXPECT_EQ(dump(*root.getChildren(L"vb")->front()),
            "vb[]{Element[value=1]Element[value=0]Element[value=1]}");

  auto back = throughFile(root);
  AllContainers in;
  // Six old items against four in the file: a loader that left the surplus standing would make the
  // comparison fail.
  in.vi = {5, 5, 5, 5, 5, 5};
  Probe reading([&](Exchanger<wchar_t>& e) { in.exchange(e); });
  InputLoader<wchar_t> loader(back.get());
  LogWatch log;
  reading.serialize(loader);
  EXPECT_TRUE(in == out);
  EXPECT_TRUE(log.entries().empty());
}

TEST(ContainerFields, LoaderEdgeCases) {
  // One tree holds all the cases; each row reads one key.
  SerialNode root(L"R");
  root.addChild(L"leer")->addAttribute(L"ignoriert", L"1");
  // The three Elements load as 0, 4, 4. A missing value repeats the item before it, and the first
  // one starts from 0, not from the 9 the container held. Both gaps log a warning, while the child
  // of another name is passed over silently.
  SerialNode* gaps = root.addChild(L"luecken");
  gaps->addChild(L"Element");  // first without value: 0
  gaps->addChild(L"Element")->addAttribute(L"value", L"4");
  gaps->addChild(L"Element");  // takes the one before
  gaps->addChild(L"Anderes")->addAttribute(L"value", L"99");
  // addChild makes a new element even when the name exists already, so this key can be read with
  // index 0 and 1.
  root.addChild(L"zweimal")->addChild(L"Element")->addAttribute(L"value", L"1");
  root.addChild(L"zweimal")->addChild(L"Element")->addAttribute(L"value", L"2");

  struct Case {
    const char* name;
    std::wstring key;
    unsigned index;
    std::vector<int32_t> want;
    std::vector<LogEntry> log;
  } cases[] = {
      {"empty container element: empty, no warning", L"leer", 0, {}, {}},
      {"an Element without value takes the previous value", L"luecken", 0, {0, 4, 4},
       {warning(kLoader, 35,
                "InputLoader - Das Attribut value konnte nicht im Element Element gefunden werden."),
        warning(kLoader, 35,
                "InputLoader - Das Attribut value konnte nicht im Element Element gefunden "
                "werden.")}},
      {"the first container of a key", L"zweimal", 0, {1}, {}},
      {"the second container of a key", L"zweimal", 1, {2}, {}},
      {"missing element keeps the items", L"fehlt", 0, {9, 9},
       {warning(kLoader, 115,
                "InputLoader - Das Element fehlt konnte nicht im Element R gefunden werden.")}},
      {"index too high keeps the items", L"zweimal", 2, {9, 9},
       {warning(kLoader, 109,
                "InputLoader - Das Element zweimal wurde zwar gefunden, jedoch ist eine zu hohe "
                "Spezialisierung als Index mit dem Wert 2 angegeben worden.")}},
  };
  for (const auto& c : cases) {
    // No element in the tree holds a 9, so these items survive only where the loader left the
    // container alone. The empty container element must clear them, the missing key and the too
    // high index must not.
    std::vector<int32_t> items = {9, 9};
    InputLoader<wchar_t> loader(&root);
    LogWatch log;
    loader.exchange(items, c.key, c.index);
    EXPECT_EQ(items, c.want) << c.name;
    EXPECT_EQ(log.entries(), c.log) << c.name;
  }
}

TEST(ContainerFields, ObjectContainersMakeOneObjectPerElementInOrder) {
  Counter a, b, c;
  a.n = 10;
  b.n = 20;
  c.n = 30;
  std::vector<Serializable<wchar_t>*> items = {&a, &b, &c};
  SerialNode root(L"Quests");
  OutputWriter<wchar_t> writer(&root);
  writer.exchange(items, &createCounter, L"Quests", 0);
  // The name appears twice because the container's key equals the root's name. An object becomes a
  // child element "value" of its Element, where a plain value would be an attribute of that name.
  EXPECT_EQ(dump(root),
            "Quests[]{Quests[]{Element[]{value[n=10]}Element[]{value[n=20]}Element[]{value[n=30]}}}");
  auto back = throughFile(root);

  createdOrder.clear();
  // The old item lives on the stack, so a loader that deleted what it replaces would break here.
  std::vector<Serializable<wchar_t>*> loaded = {&a};
  std::list<Serializable<wchar_t>*> asList;
  InputLoader<wchar_t> loader(back.get());
  loader.exchange(loaded, &createCounter, L"Quests", 0);
  loader.exchange(asList, &createCounter, L"Quests", 0);
  // Two containers of three Elements make six calls, so no object is created beyond those that are
  // kept.
  EXPECT_EQ(createdOrder, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  ASSERT_EQ(loaded.size(), 3u);
  ASSERT_EQ(asList.size(), 3u);
  std::vector<int32_t> numbers;
  for (auto* o : loaded) numbers.push_back(static_cast<Counter*>(o)->n);
  for (auto* o : asList) numbers.push_back(static_cast<Counter*>(o)->n);
  EXPECT_EQ(numbers, (std::vector<int32_t>{10, 20, 30, 10, 20, 30}));
  EXPECT_EQ(a.n, 10);  // what the container held before is neither deleted nor touched
  for (auto* o : loaded) delete o;
  for (auto* o : asList) delete o;
}

TEST(ContainerFields, ObjectContainerWarnings) {
  SerialNode root(L"Quests");
  root.addChild(L"Quests")->addChild(L"Element");  // no "value" child: the object stays new
  Counter keep;
  std::vector<Serializable<wchar_t>*> items = {&keep};

  LogWatch log;
  InputLoader<wchar_t> loader(&root);
  loader.exchange(items, &createCounter, L"Fehlt", 0);
  // Neither a missing key nor an index past the last container may touch the items, so the pointer
  // to keep must still be there after both calls.
  loader.exchange(items, &createCounter, L"Quests", 1);
  EXPECT_EQ(items, (std::vector<Serializable<wchar_t>*>{&keep}));
  // The Element is there, so an object is created for it and replaces the pointer to keep. With no
  // "value" child to load from, the new object stays at -1.
  loader.exchange(items, &createCounter, L"Quests", 0);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(static_cast<Counter*>(items[0])->n, -1);
  // This one came from createCounter; keep is a local object and has already left the container.
  delete items[0];
  EXPECT_EQ(log.entries(),
            (std::vector<LogEntry>{
                warning(kLoader, 169,
                        "InputLoader - Das Element Fehlt konnte nicht im Element Quests gefunden "
                        "werden."),
                warning(kLoader, 163,
                        "InputLoader - Das Element Quests wurde zwar gefunden, jedoch ist eine zu "
                        "hohe Spezialisierung als Index mit dem Wert 1 angegeben worden."),
                warning(kLoader, 57,
                        "InputLoader - Das Element value konnte nicht im Element Element gefunden "
                        "werden."),
            }));
}

}  // namespace
