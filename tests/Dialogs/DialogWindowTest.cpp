// The dialog window: its answer keys (a press answers once, as the input layer reports presses
// and frames), closing and the hand-off, and the page it builds (on MyGUI without a screen, with
// the game's GUI media).
#include <gtest/gtest.h>

#include <MYGUI/MyGUI.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/EventManager.h"
#include "Base/UserInputManager.h"
#include "Creatures/Figur.h"
#include "Dialogs/Dialog.h"
#include "Dialogs/DialogOpener.h"
#include "DialogFixture.h"
#include "OgreFramework/WindowManager.h"
#include "World/Level.h"
#include "support/HeadlessGui.h"
#include "support/QuietWindow.h"

namespace kelvanor::test {
namespace {

// One manager serves the whole program, so a window left open in one test would still be there in
// the next.
WindowManager& manager() { return WindowManager::getInstance(); }

// Page 1 answers: 1 to page 2, 2 back to itself, 3 to page 2 with weg.lua. Page 2 answers: 1 to
// page 1, 2 ends the dialog because its target is 9999, 3 to page 1 with lied.lua. The script
// answers are numbered after the plain ones. The key presses in the tests below follow this map.
const char* const Talk = R"(<meta name="Bauer Hans"/>
  <disput id="1"><condition questnr="0"/><npc text="Hallo.#Was willst du?"/>
    <option dest="2" text="Weiter."/><option dest="1" text="Nochmal."/>
    <option_script dest="2" text="Zeig mir den Weg." script="scratch/dialog-window/weg.lua"/></disput>
  <disput id="2"><npc text="Gut."/><option dest="1" text="Zurück."/><option dest="9999" text="Tschüss."/>
    <option_script dest="1" text="Sing mir ein Lied." script="scratch/dialog-window/lied.lua"/></disput>)";

// Four pages one after the other, each with one answer on to the next: how far the dialog got
// counts the answers.
const char* const Chain = R"(<meta name="Bauer Hans"/>
  <disput id="1"><condition questnr="0"/><npc text="Eins."/><option dest="2" text="Weiter."/></disput>
  <disput id="2"><npc text="Zwei."/><option dest="3" text="Weiter."/></disput>
  <disput id="3"><npc text="Drei."/><option dest="4" text="Weiter."/></disput>
  <disput id="4"><npc text="Vier."/><option dest="9999" text="Tschüss."/></disput>)";

class DialogWindow : public testing::Test {
 protected:
  void SetUp() override {
    const auto folder = scratchFolder("dialog-window");
    writeFileBytes(folder / "weg.lua", "function main(core)\nend\n");
    writeFileBytes(folder / "lied.lua", "-- ein Lied\nfunction main(core)\n  core:wait(1)\nend\n");
  }
  void TearDown() override {
    manager().closeWindow(Dialog::WindowName);
    if (!gui) return;
    const std::vector<std::string> problems = gui->problemLines();
    gui.reset();
    for (const std::string& line : problems) ADD_FAILURE() << "MyGUI.log: " << line;
  }

  // The test's world and its script queue.
  DialogServices services() {
    DialogServices s;
    s.conversation = world.services();
    s.queueScript = [this](const std::string& text) {
      queued.push_back(text);
      return true;
    };
    return s;
  }

  // Brings a dialog to its first page step by step: register it as modal, set the partner, load
  // the file, init, advance to the opening page, then build the window. The body must have a page
  // that can open, since advance is expected to succeed. The manager holds the dialog from
  // addWindow on, and closeWindow ends it.
  Dialog* open(const std::string& body = Talk) {
    auto* dialog = new Dialog(services());
    manager().addWindow(Dialog::WindowName, dialog, true);
    partner.Name = L"Bauer Hans";
    dialog->setPartner(&partner);
    dialog->load(writeDialogFile("window", body));
    dialog->init();
    EXPECT_TRUE(dialog->advance());
    dialog->create();
    return dialog;
  }
  Dialog* shown() const { return dynamic_cast<Dialog*>(manager().findWindow(Dialog::WindowName)); }
  // Valid only while the dialog is open and on a page; after the closing answer shown() is null.
  int32_t node() const { return shown()->conversation.current->first; }

  // The keys as the input library reports them, and a frame, which fires the held channel for
  // every key still down.
  void press(int digit) { input.keyPressed(OIS::KeyEvent(nullptr, key(digit), 0)); }
  void release(int digit) { input.keyReleased(OIS::KeyEvent(nullptr, key(digit), 0)); }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) input.fireHeldEvents();
  }
  static OIS::KeyCode key(int digit) { return static_cast<OIS::KeyCode>(OIS::KC_1 + digit - 1); }

  UserInputManager input;
  DialogWorld world;
  Figur partner;
  std::vector<std::string> queued;
  // Null except in the tests that look at widgets; the others run the dialog without a GUI.
  std::unique_ptr<HeadlessGui> gui;
};

TEST_F(DialogWindow, TheAnswerKeysAreItsOnlyHandlers) {
  auto& events = *events::eventManager;
  const std::size_t pressed = events.onMousePressed.handlerCount();
  const std::size_t moved = events.onMouseMoved.handlerCount();
  const std::size_t keys = events.onKeyPressed.handlerCount();
  const std::size_t held = events.onKeyHeld.handlerCount();
  const std::size_t released = events.onKeyReleased.handlerCount();
  open();
  EXPECT_EQ(events.onMousePressed.handlerCount(), pressed);
  EXPECT_EQ(events.onMouseMoved.handlerCount(), moved);
  // The nine answer keys act on the press alone.
  EXPECT_EQ(events.onKeyPressed.handlerCount(), keys + 9);
  EXPECT_EQ(events.onKeyHeld.handlerCount(), held);
  EXPECT_EQ(events.onKeyReleased.handlerCount(), released);
  // With no mouse handlers of its own it keeps the base's handler prefix.
  EXPECT_EQ(shown()->name, "xxx");
}

TEST_F(DialogWindow, APressAnswersOnceHoweverLongTheKeyIsHeld) {
  // A key already down when the dialog opens (pressed with Return, say) answers nothing.
  press(1);
  open();
  frames(30);
  EXPECT_EQ(node(), 1);
  release(1);
  press(1);
  EXPECT_EQ(node(), 2);
  // Still held on the next page, whose answer 1 leads back: nothing, however many frames.
  frames(60);
  EXPECT_EQ(node(), 2);
  release(1);
  frames();
  EXPECT_EQ(node(), 2);
  press(1);
  EXPECT_EQ(node(), 1);
  // Another key is a press of its own, even while 1 is still down.
  press(3);
  EXPECT_EQ(node(), 2);
}

// A tap let go before the next frame reaches the held channel never; on the press it answers,
// and two taps within one frame are two answers.
TEST_F(DialogWindow, ATapShorterThanAFrameAnswers) {
  open(Chain);
  frames();
  press(1);
  release(1);
  frames();
  EXPECT_EQ(node(), 2);
  press(1);
  release(1);
  press(1);
  release(1);
  frames();
  EXPECT_EQ(node(), 4);
  press(1);
  release(1);
  EXPECT_EQ(shown(), nullptr);
}

TEST_F(DialogWindow, AKeyBeyondTheAnswersDoesNothing) {
  open();
  press(5);
  frames(10);
  release(5);
  EXPECT_EQ(node(), 1);
  EXPECT_FALSE(shown()->conversation.answersText.empty());
}

TEST_F(DialogWindow, TheEndAnswerClosesTheWindowAndQueuesTheLastScript) {
  open();
  EXPECT_TRUE(manager().modalOpen);
  press(3);  // the way: a script answer
  release(3);
  EXPECT_EQ(node(), 2);
  press(3);  // the song: the other one
  release(3);
  EXPECT_EQ(node(), 1);
  press(1);
  EXPECT_EQ(node(), 2);
  EXPECT_TRUE(queued.empty()) << "not before the dialog closes";
  press(2);
  EXPECT_EQ(shown(), nullptr);
  EXPECT_FALSE(manager().modalOpen);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0],
            "-- ein Lied\nfunction main(core)\n\ncaller_class = \"figur\"\ncaller_object = "
            "core:getFigur(\"Bauer Hans\")\n\n\n  core:wait(1)\nend\n");
  for (int digit = 1; digit <= 9; ++digit)
    EXPECT_FALSE(events::eventManager->onKeyPressed.hasHandler("ChooseDialogAnswer" + std::to_string(digit)));
  release(1);
  release(2);
  press(1);  // nothing of the dialog runs any more
  EXPECT_EQ(queued.size(), 1u);
}

TEST_F(DialogWindow, TheNameGoesToTheScriptEvenWhenItsCharacterIsGone) {
  open();
  // The character's sector unloads while the dialog is open.
  auto leaving = std::make_unique<Figur>();
  leaving->Name = L"Bauer Hans";
  shown()->setPartner(leaving.get());
  press(3);
  leaving.reset();
  press(2);
  EXPECT_EQ(shown(), nullptr);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_NE(queued[0].find("core:getFigur(\"Bauer Hans\")"), std::string::npos);
}

TEST_F(DialogWindow, ClosingWithoutAScriptAnswerQueuesNothing) {
  open();
  press(1);
  release(1);
  press(2);
  EXPECT_EQ(shown(), nullptr);
  EXPECT_TRUE(queued.empty());
}

// Caption, font and place of every text in the window "DialogNSC".
struct ShownText {
  std::string caption, font;
  MyGUI::IntCoord coord;
};

// Collects the window's direct text children in child order, which the tests rely on when they
// index the result. A null window gives an empty list. castType with false yields null for other
// widget types instead of throwing, so they are passed over.
std::vector<ShownText> textsOf(MyGUI::Widget* window) {
  std::vector<ShownText> found;
  for (std::size_t i = 0; window && i < window->getChildCount(); ++i) {
    auto* text = window->getChildAt(i)->castType<MyGUI::TextBox>(false);
    if (text) found.push_back({text->getCaption().asUTF8(), text->getFontName(), text->getCoord()});
  }
  return found;
}

TEST_F(DialogWindow, ThePageOnTheScreen) {
  gui = std::make_unique<HeadlessGui>(1280, 1024);
  world.player.Name = L"Jorin";
  open();
  MyGUI::Widget* window = gui->gui()->findWidgetT("DialogNSC", false);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->getCoord(), MyGUI::IntCoord(190, 217, 800, 600));
  EXPECT_EQ(window->getLayer()->getName(), "Main");
  EXPECT_EQ(shown()->style->skin, "KelvanorDialog");
  const std::vector<ShownText> texts = textsOf(window);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].caption, "Bauer Hans:\n");
  EXPECT_EQ(texts[0].font, "font_Tristram.19");
  EXPECT_EQ(texts[0].coord, MyGUI::IntCoord(10, 5, 780, 30));
  EXPECT_EQ(texts[1].caption, "Hallo.\nWas willst du?\n\n");
  EXPECT_EQ(texts[1].font, "font_DumbeldorWide.23");
  EXPECT_EQ(texts[1].coord, MyGUI::IntCoord(10, 40, 780, 40));
  EXPECT_EQ(texts[2].caption, "Jorin:\n");
  EXPECT_EQ(texts[2].coord, MyGUI::IntCoord(10, 110, 780, 30));
  EXPECT_EQ(texts[3].caption, "\n1.   Weiter.\n\n2.   Nochmal.\n\n3.   Zeig mir den Weg.\n");
  EXPECT_EQ(texts[3].font, "font_DumbeldorWide.23");
  EXPECT_EQ(texts[3].coord, MyGUI::IntCoord(10, 127, 780, 600 - 40 - 87));

  // The next page replaces the whole window.
  press(1);
  window = gui->gui()->findWidgetT("DialogNSC", false);
  ASSERT_NE(window, nullptr);
  const std::vector<ShownText> next = textsOf(window);
  ASSERT_EQ(next.size(), 4u);
  EXPECT_EQ(next[1].caption, "Gut.\n\n");
  EXPECT_EQ(next[3].caption, "\n1.   Zurück.\n\n2.   Tschüss.\n\n3.   Sing mir ein Lied.\n");
  EXPECT_EQ(next[1].coord.height, 20);
  EXPECT_EQ(next[3].coord.top, 20 + 87);

  manager().closeWindow(Dialog::WindowName);
  EXPECT_EQ(gui->gui()->findWidgetT("DialogNSC", false), nullptr);
}

TEST_F(DialogWindow, APageWithoutAnswersShowsNoPlayerLabel) {
  gui = std::make_unique<HeadlessGui>(1024, 768);
  open(R"(<meta name="Wache"/><disput id="1"><condition questnr="0"/><npc text="Halt!"/></disput>)");
  MyGUI::Widget* window = gui->gui()->findWidgetT("DialogNSC", false);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->getCoord(), MyGUI::IntCoord(62, 34, 800, 600));
  const std::vector<ShownText> texts = textsOf(window);
  // Without answers both the player's label and the answer text are left out, not just left empty.
  ASSERT_EQ(texts.size(), 2u);
  // The caption comes from the file's meta name, although the partner here is called Bauer Hans.
  EXPECT_EQ(texts[0].caption, "Wache:\n");
  EXPECT_EQ(texts[1].caption, "Halt!\n\n");
}

}  // namespace
}  // namespace kelvanor::test

namespace kelvanor::test {
namespace {

// Goes through openDialogWith, where the tests above take the single steps of open().
class Opening : public DialogWindow {
 protected:
  // The result points at the fixture's partner, so a name set on that character later is seen as
  // well.
  DialogPartner talking(const std::string& body) {
    DialogPartner p;
    p.figur = &partner;
    p.talkRadius = 2;
    p.dialogFile = writeDialogFile("opening", body);
    return p;
  }
};

TEST_F(Opening, ReturnNearACharacterOpensItsDialogAtItsFirstPage) {
  partner.Name = L"Magd Lene";
  const DialogPartner lene = talking(Talk);
  EXPECT_TRUE(openDialogWith(&lene, services()));
  ASSERT_NE(shown(), nullptr);
  EXPECT_TRUE(manager().modalOpen);
  EXPECT_EQ(node(), 1);
  EXPECT_EQ(shown()->partnerName, "Magd Lene");
  // Return again: the open dialog stays the one (its answers close it).
  Dialog* first = shown();
  EXPECT_FALSE(openDialogWith(&lene, services()));
  EXPECT_EQ(shown(), first);
}

TEST_F(Opening, NothingOpensWithoutAPartnerOrBesideAnotherModalWindow) {
  const DialogPartner lene = talking(Talk);
  EXPECT_FALSE(openDialogWith(nullptr, services()));
  EXPECT_EQ(shown(), nullptr);
  // Any modal window blocks a dialog, whatever its type. Once it closes, modalOpen has to fall
  // back to false.
  manager().addWindow("INVENTAR", new QuietWindow(), true);
  EXPECT_FALSE(openDialogWith(&lene, services()));
  EXPECT_EQ(shown(), nullptr);
  manager().closeWindow("INVENTAR");
  EXPECT_FALSE(manager().modalOpen);
}

TEST_F(Opening, ADialogWithoutAnOpeningNodeClosesAtOnce) {
  for (const char* body : {"", R"(<disput id="1"><condition questnr="4" status="3"/><option dest="1" text="a"/></disput>)"}) {
    const DialogPartner p = talking(body);
    EXPECT_FALSE(openDialogWith(&p, services())) << body;
    EXPECT_EQ(shown(), nullptr) << body;
    EXPECT_FALSE(manager().modalOpen) << body;
  }
  // A file that is not there: the same, after the reader's console line.
  DialogPartner missing = talking("");
  missing.dialogFile = "Dialoge\\fehlt.xml";
  testing::internal::CaptureStdout();
  EXPECT_FALSE(openDialogWith(&missing, services()));
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(manager().modalOpen);
}

}  // namespace
}  // namespace kelvanor::test
