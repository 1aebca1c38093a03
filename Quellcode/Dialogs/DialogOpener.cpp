#include "Dialogs/DialogOpener.h"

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
  services.conversation.player = game.player.get();
  services.conversation.quests = &game.quests;
  services.conversation.playSound = [sound = game.soundManager.get()](const std::string& file, float volume) {
    if (sound) sound->playSound(file, volume);
  };
  return services;
}

}  // namespace

bool openDialogWith(const DialogPartner* partner, DialogServices services) {
  WindowManager& windows = WindowManager::getInstance();
  if (windows.findWindow(Dialog::WindowName) || !partner || windows.modalOpen) return false;
  auto* dialog = new Dialog(std::move(services));
  if (!windows.addWindow(Dialog::WindowName, dialog, true)) return false;
  dialog->setPartner(partner->figur);
  if (!dialog->load(partner->dialogFile)) {
    windows.closeWindow(Dialog::WindowName);
    return false;
  }
  dialog->init();
  if (!dialog->advance()) {
    windows.closeWindow(Dialog::WindowName);
    return false;
  }
  dialog->create();
  return true;
}

void openDialogNearPlayer(Game& game) {
  // Return never closes the dialog; its answers do.
  if (WindowManager::getInstance().findWindow(Dialog::WindowName)) return;
  if (!game.player || !game.worldManager) return;
  const Ogre::Vector3 at = game.player->getPosition();
  openDialogWith(game.worldManager->findTalkPartner(at.x, at.y, at.z), servicesOf(game));
}

}  // namespace kelvanor
