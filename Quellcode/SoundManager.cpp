#include "SoundManager.h"

namespace kelvanor {

SoundManager::SoundManager() : SoundManager(audio::openDevice()) {}

SoundManager::SoundManager(audio::DevicePtr device_) : device(std::move(device_)) {}

bool SoundManager::changeMusic(const std::string& file) {
  if (battleMusic) {
    musicName = file;
    return true;
  }
  // The same name keeps the music playing, but only while there is music: after a failed open
  // the name is still the old one and the stream is gone.
  if (file == musicName && music) return true;
  music = nullptr;  // the old music stops before the new one starts
  if (device) music = device->openMusic(file);
  if (!music) return false;
  musicName = file;
  return true;
}

bool SoundManager::playMusic(const std::string& file, bool repeat, float volume) {
  if (!changeMusic(file)) return false;
  if (!music) return false;
  music->setRepeat(repeat);
  music->setVolume(volume);
  musicVolume = volume;
  music->play();
  return true;
}

bool SoundManager::startBattleMusic() {
  if (battleMusic) return true;
  music = nullptr;
  if (device) music = device->openMusic("Data/SFX/Musik/Kampfmusik.mp3");
  if (!music) return false;
  music->setRepeat(true);
  music->setVolume(0.8f);
  music->play();
  battleMusic = true;
  return true;
}

bool SoundManager::playSound(const std::string& file, float volume) {
  if (file.empty()) return false;
  effect = nullptr;
  if (device) effect = device->openEffect(file);
  if (!effect) return false;
  effect->setRepeat(false);
  effect->setVolume(volume);
  effect->play();
  return true;
}

}  // namespace kelvanor
