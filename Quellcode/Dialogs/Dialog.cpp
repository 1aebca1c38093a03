#include "Dialogs/Dialog.h"

#include <OIS/OISKeyboard.h>

#include "Base/EventManager.h"
#include "Creatures/Figur.h"
#include "OgreFramework/WidgetText.h"
#include "OgreFramework/WindowManager.h"
#include "Platform/Numbers.h"
#include "Platform/TextCodec.h"

namespace kelvanor {

namespace {

constexpr int LineHeight = 20;

std::string answerHandler(int n) { return "ChooseDialogAnswer" + std::to_string(n); }
// The keys 1 to 9 are the key codes 2 to 10.
OIS::KeyCode answerKey(int n) { return static_cast<OIS::KeyCode>(OIS::KC_1 + n - 1); }

}  // namespace

Dialog::Dialog(DialogServices services)
    : conversation(std::move(services.conversation)),
      queueScript_(std::move(services.queueScript)) {
  if (!queueScript_) queueScript_ = queueScript;
}

Dialog::~Dialog() {
  if (!conversation.scriptPath.empty()) handOffScript(conversation.scriptPath, partnerName, queueScript_);
  conversation.nodes.clear();
  conversation.current = conversation.nodes.end();
  destroyWindowWidget(WidgetName);
  delete textContainer;
  textContainer = nullptr;
  removeAnswerKeys();
}

void Dialog::setPartner(Figur* figur) {
  partner = figur;
  partnerName = figur ? platform::wideToUtf8(figur->Name) : std::string();
}

void Dialog::init() {
  setOwnStyle({"KelvanorDialog", "font_Tristram.19", "font_DumbeldorWide.23", ""});
  registerAnswerKeys();
}

void Dialog::registerAnswerKeys() {
  if (keysRegistered_) return;
  auto& events = *events::eventManager;
  // On the press, not while held: a press answers once however long the key stays down (so it
  // never answers the next page too), and a tap let go before the next frame still answers.
  for (int n = 1; n <= 9; ++n) {
    events.onKeyPressed.addHandler(
        answerHandler(n), whileOpen([this, n](const OIS::KeyCode&, const events::PressedKeys&,
                                               const events::PressedButtons&) { chooseAnswer(n); }),
        answerKey(n));
  }
  keysRegistered_ = true;
}

void Dialog::removeAnswerKeys() {
  if (!keysRegistered_) return;
  auto& events = *events::eventManager;
  for (int n = 1; n <= 9; ++n) events.onKeyPressed.removeHandler(answerHandler(n));
  keysRegistered_ = false;
}

void Dialog::chooseAnswer(int n) {
  if (n < 1 || n > 9 || static_cast<std::size_t>(n) > conversation.answerCount()) return;
  conversation.answer = static_cast<int16_t>(n);
  // Closing deletes this dialog: nothing may follow it here.
  if (conversation.advance())
    create();
  else
    WindowManager::getInstance().closeWindow(WindowName);
}

std::vector<Dialog::Text> Dialog::pageTexts() const {
  const Conversation& c = conversation;
  const int lines = c.characterLines * LineHeight;
  std::vector<Text> texts = {{10, 5, Width - 20, 30, false, c.title},
                             {10, 40, Width - 20, lines, true, c.characterText}};
  // With 3 character lines the text is 60 high, the label sits at 130 and the answers at 147 with
  // 453 left, so they end at the window's 600.
  if (!c.answersText.empty()) {
    texts.push_back({10, lines + 70, Width - 20, 30, false, c.playerLabel});
    texts.push_back({10, lines + 87, Width - 20, Height - lines - 87, true, c.answersText});
  }
  return texts;
}

void Dialog::create() {
  delete textContainer;
  textContainer = nullptr;
  beginRebuild(WidgetName);
  const ViewScale view = WindowManager::getInstance().viewScale();
  // A view 1024 wide gives (1024 - 900) * 0.5 = 62; one narrower than 900 gives a negative offset.
  x = platform::truncateToInt32((view.width - Width - 100) * 0.5);
  y = platform::truncateToInt32(view.height / 764.0 * (view.height - Height - 100) * 0.5);
  width = Width;
  height = Height;
  // Returning here leaves textContainer null, so the destructor has no old container to delete
  // twice.
  if (!createWindowWidget(WidgetName)) return;

  textContainer = new Gui::WidgetContainer(this);
  textContainer->width = Width;
  textContainer->height = Height;
  for (const Text& t : pageTexts()) {
    auto* text = new Gui::WidgetText(textContainer);
    text->x = t.x;
    text->y = t.y;
    text->width = t.width;
    text->height = t.height;
    text->font = t.secondFont ? style->font2 : style->font;
    text->caption = t.caption;
    textContainer->children.push_back(text);
  }
  textContainer->create();
}

}  // namespace kelvanor
