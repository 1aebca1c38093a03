// The framework's part of the GUI start.
#include <MYGUI/MyGUI.h>
#include <Ogre.h>

#include "OgreFramework/OgreFramework.h"
#include "OgreFramework/WindowManager.h"

namespace kelvanor {

bool OgreFramework::initGui() {
  if (!game || !renderWindow || !sceneManager) return false;
  if (!WindowManager::getInstance().initialise(renderWindow, sceneManager)) return false;
  renderWindow->setActive(true);
  // Hidden until a window that needs it shows it.
  MyGUI::PointerManager::getInstance().setVisible(false);
  return true;
}

}  // namespace kelvanor
