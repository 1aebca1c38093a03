#pragma once
// The modal conversation window "DIALOG": the speaker's name, what the character says and the
// player's numbered answers, chosen with the keys 1 to 9. When it closes, the script of the last
// script answer chosen goes to the script queue.
#include <cstdint>
#include <functional>
#include <string>

#include "Dialogs/Conversation.h"
#include "Dialogs/DialogScript.h"
#include "OgreFramework/WidgetWindow.h"

namespace Gui {
class WidgetContainer;
}

namespace kelvanor {

class Figur;

struct DialogServices {
  ConversationServices conversation;
  ScriptQueueFunction queueScript;  // empty: the queue the script engine starts from
};

class Dialog : public Gui::WidgetWindow {
 public:
  static constexpr const char* WindowName = "DIALOG";
  static constexpr const char* WidgetName = "DialogNSC";
  static constexpr int Width = 800;
  static constexpr int Height = 600;

  explicit Dialog(DialogServices services);
  // Hands over the remembered script, then takes down the window and the answer keys.
  ~Dialog() override;

  // The character who talks. Its name is kept at once: the character's sector may unload while
  // the dialog is open, and the name still goes to the script.
  void setPartner(Figur* figur);

  bool load(const std::string& file) { return conversation.load(file); }
  void parse(const XmlElement* root) { conversation.parse(root); }
  bool advance() { return conversation.advance(); }
  bool giveItem(const std::string& file) { return conversation.giveItem(file); }
  bool takeItem(std::size_t index) { return conversation.takeItem(index); }

  // The style (skin "KelvanorDialog", fonts "font_Tristram.19" and "font_DumbeldorWide.23")
  // and the answer keys; no mouse handlers.
  void init() override;
  // Builds the window "DialogNSC" from the page.
  void create() override;
  void mouseMoved(int, int) override {}
  void mouseClicked(std::string) override {}

  // "ChooseDialogAnswer1" … "9" on the presses of the keys 1 to 9: each press answers once.
  void registerAnswerKeys();
  // Answer N: the next page, or the window closes (which deletes this dialog).
  void chooseAnswer(int n);

  // One text of the page, in the window's coordinates.
  struct Text {
    int x, y, width, height;
    bool secondFont;
    std::string caption;
  };
  // The page's texts in the order they are built: title, character text, and with answers the
  // player's label and the answers.
  std::vector<Text> pageTexts() const;

  Figur* partner = nullptr;  // not owned; only while its sector is loaded
  std::string partnerName;   // UTF-8
  Conversation conversation;
  Gui::WidgetContainer* textContainer = nullptr;  // owned

 private:
  void removeAnswerKeys();

  ScriptQueueFunction queueScript_;
  bool keysRegistered_ = false;
};

}  // namespace kelvanor
