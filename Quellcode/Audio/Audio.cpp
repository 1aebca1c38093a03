/*
 * Plays music and effects through SDL_mixer behind the Device and Sound interfaces. openDevice
 * hands out one shared SdlDevice, and each sound it opens holds a reference to that device, so the
 * mixer closes only after the last sound is gone. Music objects share the mixer's single music
 * stream and use currentMusic to tell whose piece it holds. Effects share cached samples, and each
 * remembers the channel it was given.
 */
#include "Audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace kelvanor::audio {
namespace {

int mixerVolume(float volume) {
  // Clamped before scaling, so 0.5 gives 64 and 1.7 gives 128, the mixer's maximum.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlDevice;

class MusicSound : public Sound {
 public:
  MusicSound(std::shared_ptr<SdlDevice> device, Mix_Music* music)
      : device_(std::move(device)), music_(music) {}
  ~MusicSound() override;
  void play() override;
  void stop() override;
  bool isPlaying() const override;
  void setRepeat(bool repeat) override;
  bool getRepeat() const override { return repeat_; }
  void setVolume(float volume) override;
  float getVolume() const override { return volume_; }

 private:
  bool isCurrent() const;
  std::shared_ptr<SdlDevice> device_;
  Mix_Music* music_;
  bool repeat_ = false;
  float volume_ = 1.0f;
};

class EffectSound : public Sound {
 public:
  EffectSound(std::shared_ptr<SdlDevice> device, std::shared_ptr<Mix_Chunk> chunk)
      : device_(std::move(device)), chunk_(std::move(chunk)) {}
  ~EffectSound() override { stop(); }
  void play() override;
  void stop() override;
  bool isPlaying() const override;
  void setRepeat(bool repeat) override { repeat_ = repeat; }
  bool getRepeat() const override { return repeat_; }
  void setVolume(float volume) override;
  float getVolume() const override { return volume_; }

 private:
  bool ownsChannel() const {
    // The mixer hands a finished channel to the next effect, so the remembered number counts only
    // while that channel still plays this chunk.
    return channel_ >= 0 && Mix_Playing(channel_) && Mix_GetChunk(channel_) == chunk_.get();
  }
  // Declared before chunk_ and therefore released after it: the sound lets go of its samples
  // before the mixer can close.
  std::shared_ptr<SdlDevice> device_;
  std::shared_ptr<Mix_Chunk> chunk_;
  int channel_ = -1;
  bool repeat_ = false;
  float volume_ = 1.0f;
};

class SdlDevice : public Device, public std::enable_shared_from_this<SdlDevice> {
 public:
  ~SdlDevice() override {
    effects_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  SoundPtr openMusic(const std::string& path) override {
    // Told from the content, not from the name, as the game's files expect.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return nullptr;
    // The 1 hands the file over to the mixer, which closes it even when loading fails.
    Mix_Music* music = Mix_LoadMUS_RW(file, 1);
    if (!music) return nullptr;
    return std::make_shared<MusicSound>(shared_from_this(), music);
  }

  SoundPtr openEffect(const std::string& path) override {
    // Effects are decoded whole; keep each file's samples for the next request.
    auto found = effects_.find(path);
    if (found == effects_.end()) {
      SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
      if (!file) return nullptr;
      Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
      if (!chunk) return nullptr;
      // Only successful loads are kept, so a file that failed is tried again on the next request.
      found = effects_.emplace(path, std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk)).first;
    }
    return std::make_shared<EffectSound>(shared_from_this(), found->second);
  }

  // The piece last started. It stays set after a stop or the natural end, so isPlaying asks the
  // mixer as well.
  Mix_Music* currentMusic = nullptr;

 private:
  std::map<std::string, std::shared_ptr<Mix_Chunk>> effects_;
};

MusicSound::~MusicSound() {
  if (isCurrent()) {
    Mix_HaltMusic();
    // Cleared because a later piece could be allocated at the same address and would pass for the
    // current one.
    device_->currentMusic = nullptr;
  }
  Mix_FreeMusic(music_);
}

bool MusicSound::isCurrent() const { return device_->currentMusic == music_; }

void MusicSound::play() {
  if (isPlaying()) return;
  device_->currentMusic = music_;
  Mix_VolumeMusic(mixerVolume(volume_));
  Mix_PlayMusic(music_, repeat_ ? -1 : 0);
}

void MusicSound::stop() {
  if (isCurrent()) Mix_HaltMusic();
}

bool MusicSound::isPlaying() const { return isCurrent() && Mix_PlayingMusic(); }

void MusicSound::setRepeat(bool repeat) {
  if (repeat == repeat_) return;
  repeat_ = repeat;
  if (!isPlaying()) return;
  // The mixer fixes the loop count at the start: start again where the music is.
  const double position = Mix_GetMusicPosition(music_);
  Mix_PlayMusic(music_, repeat_ ? -1 : 0);
  // The position is negative when the format cannot report it; the piece then simply runs on from
  // its beginning.
  if (position > 0) Mix_SetMusicPosition(position);
}

void MusicSound::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (isCurrent()) Mix_VolumeMusic(mixerVolume(volume_));
}

void EffectSound::play() {
  if (ownsChannel()) return;
  channel_ = Mix_PlayChannel(-1, chunk_.get(), repeat_ ? -1 : 0);
  // A channel keeps the volume of its previous user, so it is set on each start. With all channels
  // busy the number is -1 and nothing plays.
  if (channel_ >= 0) Mix_Volume(channel_, mixerVolume(volume_));
}

void EffectSound::stop() {
  if (ownsChannel()) Mix_HaltChannel(channel_);
  channel_ = -1;
}

bool EffectSound::isPlaying() const { return ownsChannel(); }

void EffectSound::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (ownsChannel()) Mix_Volume(channel_, mixerVolume(volume_));
}

// Weak, so this record does not keep the device open: once all owners are gone, the next
// openDevice builds a new one.
std::weak_ptr<SdlDevice>& openedDevice() {
  static std::weak_ptr<SdlDevice> device;
  return device;
}

}  // namespace

DevicePtr openDevice() {
  if (auto existing = openedDevice().lock()) return existing;
  // SDL would otherwise take SIGINT and SIGTERM, and Ctrl+C would no longer end the game.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(16);
  auto device = std::make_shared<SdlDevice>();
  openedDevice() = device;
  return device;
}

}  // namespace kelvanor::audio
