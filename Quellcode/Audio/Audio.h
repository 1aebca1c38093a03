#pragma once
// Our sound layer: a device, and sounds opened from files by path with the format told from the
// data. Music is streamed from the file, one piece playing at a time; effects are decoded once
// and many may play together. Releasing the last reference to a sound stops it.
#include <memory>
#include <string>

namespace kelvanor::audio {

class Sound {
 public:
  virtual ~Sound() = default;
  // Starts from the beginning, unless the sound is playing already: then it plays on.
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
  // Repeat for ever, or play once. Takes effect at once, also while playing.
  virtual void setRepeat(bool repeat) = 0;
  virtual bool getRepeat() const = 0;
  // 0 … 1, clamped.
  virtual void setVolume(float volume) = 0;
  virtual float getVolume() const = 0;
};
using SoundPtr = std::shared_ptr<Sound>;

class Device {
 public:
  virtual ~Device() = default;
  // A streamed piece of music; null when the file is missing or not sound.
  virtual SoundPtr openMusic(const std::string& path) = 0;
  // A short effect; null when the file is missing or not sound.
  virtual SoundPtr openEffect(const std::string& path) = 0;
};
using DevicePtr = std::shared_ptr<Device>;

// The default output device; null when there is none. One device at a time.
DevicePtr openDevice();

}  // namespace kelvanor::audio
