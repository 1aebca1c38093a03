#pragma once
// Music and sound effects: one music stream (the sector's or the battle music) and one effect
// stream (the last effect asked for). While the battle music plays, a change of sector music is
// only remembered, and comes back when the fight is over.
#include <string>

#include "Audio/Audio.h"

namespace kelvanor {

class SoundManager {
 public:
  // Opens the default sound device; `device` stays null when there is none.
  SoundManager();
  // On a given device (null: no device).
  explicit SoundManager(audio::DevicePtr device);

  bool changeMusic(const std::string& file);
  bool playMusic(const std::string& file, bool repeat, float volume);
  bool startBattleMusic();
  bool playSound(const std::string& file, float volume);

  // Stops the music and lets it go (also used to restart musicName from its beginning).
  void stopMusic();

  audio::DevicePtr device;
  audio::SoundPtr music;   // sector or battle music now playing; null before the first
  audio::SoundPtr effect;  // the last effect
  std::string musicName;   // the sector music: playing, or to resume after the battle music
  float musicVolume = 0.0f;
  bool battleMusic = false;
};

}  // namespace kelvanor
