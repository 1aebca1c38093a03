#include "Sound/SoundManager.h"

#include "Base/Logbuch.h"
#include "Platform/Paths.h"

namespace kelvanor {
namespace {

// With a device, a file that does not open is worth a line; without one nothing opens anyway.
audio::SoundPtr openOrReport(const audio::DevicePtr& device, const std::string& file, bool music) {
  if (!device) return nullptr;
  // Data files name paths with backslashes.
  const std::string path = platform::toPath(file);
  audio::SoundPtr sound = music ? device->openMusic(path) : device->openEffect(path);
  if (!sound && !file.empty()) LOGBUCH_ERROR("Sound file could not be opened: " + file);
  return sound;
}

}  // namespace

SoundManager::SoundManager() : SoundManager(audio::openDevice()) {}

SoundManager::SoundManager(audio::DevicePtr device_) : device(std::move(device_)) {}

void SoundManager::stopMusic() {
  if (music) music->stop();
  music = nullptr;
}

bool SoundManager::changeMusic(const std::string& file) {
  if (battleMusic) {
    musicName = file;
    return true;
  }
  // The same name keeps the music playing, but only while there is music: after a failed open
  // the name is still the old one and the stream is gone.
  if (file == musicName && music) return true;
  stopMusic();  // the old music stops before the new one starts
  music = openOrReport(device, file, true);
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
  stopMusic();
  music = openOrReport(device, "Data/SFX/Musik/Kampfmusik.mp3", true);
  if (!music) return false;
  music->setRepeat(true);
  music->setVolume(0.8f);
  music->play();
  battleMusic = true;
  return true;
}

bool SoundManager::playSound(const std::string& file, float volume) {
  if (file.empty()) return false;
  if (effect) effect->stop();
  effect = openOrReport(device, file, false);
  if (!effect) return false;
  effect->setRepeat(false);
  effect->setVolume(volume);
  effect->play();
  return true;
}

}  // namespace kelvanor
