#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "Audio/Audio.h"
#include "Sound/SoundManager.h"
#include "support/TestSupport.h"

namespace {

// One second of a sine tone as 16-bit mono PCM in a RIFF file.
std::string wavBytes(double frequency) {
  const uint32_t rate = 22050, samples = rate;
  std::string out;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
  out += "RIFF";
  u32(36 + samples * 2);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(12000 * std::sin(2 * M_PI * frequency * i / rate))));
  return out;
}

TEST(SdlAudio, MusicAndEffectsPlayTogetherAndTheFormatIsToldFromTheContent) {
  const auto folder = kelvanor::test::scratchFolder("sdl");
  // WAV content under the names the game uses for MP3 and Ogg files.
  const std::string music = (folder / "theme.mp3").string();
  const std::string hit = (folder / "hit.ogg").string();
  const std::string swing = (folder / "swing.wav").string();
  kelvanor::test::writeFileBytes(music, wavBytes(440));
  kelvanor::test::writeFileBytes(hit, wavBytes(660));
  kelvanor::test::writeFileBytes(swing, wavBytes(880));
  kelvanor::test::writeFileBytes(folder / "noise.mp3", "this is no sound at all");

  kelvanor::SoundManager sound;
  ASSERT_NE(sound.device, nullptr) << "SDL's dummy driver gives a device";
  EXPECT_EQ(kelvanor::audio::openDevice(), sound.device) << "one device at a time";

  ASSERT_TRUE(sound.playMusic(music, true, 0.5f));
  ASSERT_TRUE(sound.playSound(hit, 1.0f));
  EXPECT_TRUE(sound.music->isPlaying());
  EXPECT_TRUE(sound.effect->isPlaying());
  EXPECT_TRUE(sound.music->getRepeat());

  // A second effect replaces the first; the music plays on.
  const kelvanor::audio::SoundPtr first = sound.effect;
  ASSERT_TRUE(sound.playSound(swing, 1.0f));
  EXPECT_FALSE(first->isPlaying());
  EXPECT_TRUE(sound.effect->isPlaying());
  EXPECT_TRUE(sound.music->isPlaying());

  // Changing the repeat of playing music keeps it playing.
  sound.music->setRepeat(false);
  EXPECT_TRUE(sound.music->isPlaying());

  // New music stops the old.
  const kelvanor::audio::SoundPtr oldMusic = sound.music;
  ASSERT_TRUE(sound.playMusic(swing, false, 1.0f));
  EXPECT_FALSE(oldMusic->isPlaying());
  EXPECT_TRUE(sound.music->isPlaying());

  // Missing and unreadable files fail.
  EXPECT_FALSE(sound.playMusic((folder / "missing.mp3").string(), true, 1));
  EXPECT_FALSE(sound.playMusic((folder / "noise.mp3").string(), true, 1));
  EXPECT_FALSE(sound.playSound((folder / "noise.mp3").string(), 1));
}

}  // namespace
