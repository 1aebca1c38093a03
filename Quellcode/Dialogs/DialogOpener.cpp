#include "Dialogs/DialogOpener.h"

#include "Dialogs/Dialog.h"
#include "OgreFramework/WindowManager.h"
#include "Player/Player.h"
#include "Shell/Game.h"
#include "Sound/SoundManager.h"
#include "World/Level.h"
#include "World/WorldManager.h"

namespace kelvanor {

namespace {

DialogServices servicesOf(Game& game) {
  DialogServices services;
  services.conversation.player = game.player;
  services.conversation.quests = &game.quests;
  services.conversation.playSound = [sound = game.soundManager](const std::string& file, float volume) {
    if (sound) sound->playSound(file, volume);
  };
  if (game.player) services.sleep = game.player->sleep;
  return services;
}

}  // namespace

void openDialogNearPlayer(Game& game) {
  WindowManager& windows = WindowManager::getInstance();
  if (windows.findWindow(Dialog::WindowName)) return;
  if (!game.player || !game.worldManager) return;
  const Ogre::Vector3 at = game.player->getPosition();
  const DialogPartner* partner = game.worldManager->findTalkPartner(at.x, at.y, at.z);
  if (!partner) return;
  if (windows.modalOpen) return;

  auto* dialog = new Dialog(servicesOf(game));
  windows.addWindow(Dialog::WindowName, dialog, true);
  dialog->setPartner(partner->figur);
  if (!dialog->load(partner->dialogFile)) {
    windows.closeWindow(Dialog::WindowName);
    return;
  }
  dialog->init();
  if (!dialog->advance()) {
    windows.closeWindow(Dialog::WindowName);
    return;
  }
  dialog->create();
}

void bindDialog(Game& game) {
  if (game.player) game.player->toggles.openDialog = [&game](Player&) { openDialogNearPlayer(game); };
}

}  // namespace kelvanor
