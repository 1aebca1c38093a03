/*
 * Tests the sound manager's decisions without any audio, through a device that knows a set of file
 * names and writes every open, start and release into a journal. The manager keeps one music
 * stream and one effect; dropping its pointer destroys the sound, which the journal shows as a
 * release. The tests call the manager, then compare its public fields with the journal to tell a
 * reused stream from one opened again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Sound/SoundManager.h"

using kelvanor::SoundManager;

namespace {

// A device that opens the files it was told exist and records what happens to each sound.
struct Journal {
  // An entry is an action and a file name, such as "open a.mp3"; count compares whole entries, so
  // the name has to match in full.
  std::vector<std::string> entries;
  void add(const std::string& e) { entries.push_back(e); }
  int count(const std::string& e) const {
    int n = 0;
    for (const auto& x : entries) n += x == e;
    return n;
  }
};

// Logs its release in the destructor, so the entry appears when the last shared pointer goes. A
// test that keeps a copy of the pointer delays it.
class FakeSound : public kelvanor::audio::Sound {
 public:
  FakeSound(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
  ~FakeSound() override { journal_.add("release " + name_); }
  void play() override {
    // Playing a sound that already plays logs nothing, so the number of starts counts real
    // beginnings and not calls to play.
    if (playing_) return;
    playing_ = true;
    journal_.add("start " + name_);
  }
  void stop() override { playing_ = false; }
  bool isPlaying() const override { return playing_; }
  void setRepeat(bool r) override { repeat_ = r; }
  bool getRepeat() const override { return repeat_; }
  void setVolume(float v) override { volume_ = v; }
  float getVolume() const override { return volume_; }

 private:
  std::string name_;
  Journal& journal_;
  bool playing_ = false, repeat_ = false;
  float volume_ = 1;
};

class FakeDevice : public kelvanor::audio::Device {
 public:
  FakeDevice(std::set<std::string> files, Journal& journal) : files_(std::move(files)), journal_(journal) {}
  kelvanor::audio::SoundPtr openMusic(const std::string& path) override { return open(path); }
  kelvanor::audio::SoundPtr openEffect(const std::string& path) override { return open(path); }
  // Public so that a test can let a file turn up after the manager was made.
  std::set<std::string> files_;

 private:
  kelvanor::audio::SoundPtr open(const std::string& path) {
    // Logged before the file is looked up, so failed attempts count as well.
    journal_.add("open " + path);
    if (!files_.count(path)) return nullptr;
    return std::make_shared<FakeSound>(path, journal_);
  }
  Journal& journal_;
};

// The file startBattleMusic asks the device for; a device without it makes that call fail.
const std::string Battle = "Data/SFX/Musik/Kampfmusik.mp3";

class SoundFixture : public ::testing::Test {
 protected:
  // Each call gives the manager a new device with its own files, while the journal runs on through
  // the whole test. The fixture keeps the device too, so a test can still change its files.
  SoundManager make(std::set<std::string> files) {
    device = std::make_shared<FakeDevice>(std::move(files), journal);
    return SoundManager(device);
  }
  // Declared before the device, which refers to it, and so destroyed after it.
  Journal journal;
  std::shared_ptr<FakeDevice> device;
};

TEST(SoundManagerWithoutDevice, EveryRequestFailsAndNothingBreaks) {
  SoundManager sound(nullptr);
  EXPECT_FALSE(sound.playMusic("a.mp3", true, 0.5f));
  // The sector without music asks for "", which is also the name the manager starts with.
  EXPECT_FALSE(sound.changeMusic(""));
  EXPECT_FALSE(sound.playMusic("", true, 0.5f));
  EXPECT_FALSE(sound.startBattleMusic());
  EXPECT_FALSE(sound.battleMusic);
  EXPECT_FALSE(sound.playSound("hit.wav", 1));
  // The failed request for a.mp3 has not left its name behind.
  EXPECT_EQ(sound.musicName, "");
}

TEST_F(SoundFixture, TheSameMusicTwiceKeepsTheStreamAndTakesTheNewSettings) {
  SoundManager sound = make({"a.mp3"});
  ASSERT_TRUE(sound.playMusic("a.mp3", true, 0.5f));
  // A second pointer to the stream, to prove below that the manager kept the same object and did
  // not open an equal one.
  const auto first = sound.music;
  ASSERT_TRUE(sound.playMusic("a.mp3", false, 0.3f));
  EXPECT_EQ(sound.music, first);
  EXPECT_EQ(journal.count("open a.mp3"), 1);
  EXPECT_EQ(journal.count("start a.mp3"), 1) << "playing music is not started over";
  EXPECT_FALSE(sound.music->getRepeat());
  EXPECT_FLOAT_EQ(sound.music->getVolume(), 0.3f);
  EXPECT_FLOAT_EQ(sound.musicVolume, 0.3f);
  // Music that ran out starts again from the beginning.
  sound.music->stop();
  ASSERT_TRUE(sound.playMusic("a.mp3", false, 0.3f));
  // The stopped stream no longer reports that it plays, so the same request now counts as a new
  // start.
  EXPECT_EQ(journal.count("start a.mp3"), 2);
}

TEST_F(SoundFixture, AFailedOpenLeavesNoStreamToUseLater) {
  struct Path {
    const char* what;
    std::vector<std::string> files;
    // Brings the manager into a state without a music stream; the loop below then makes the same
    // request after each path.
    std::function<void(SoundManager&)> before;
  };
  const Path paths[] = {
      {"a sector without music, then back to the first", {"a.mp3"},
       [](SoundManager& s) {
         ASSERT_TRUE(s.playMusic("a.mp3", true, 0.5f));
         EXPECT_FALSE(s.playMusic("", true, 0.5f));
         EXPECT_EQ(s.music, nullptr);
         // The name outlives the stream. A later request for a.mp3 therefore matches the name
         // while music is null, and a check of the name alone would take it for music still
         // playing.
         EXPECT_EQ(s.musicName, "a.mp3");
       }},
      {"battle music missing", {"a.mp3"},
       [](SoundManager& s) {
         ASSERT_TRUE(s.playMusic("a.mp3", true, 0.5f));
         EXPECT_FALSE(s.startBattleMusic());
         // The flag must stay off after the failure, or the next request would only be remembered
         // and not played.
         EXPECT_FALSE(s.battleMusic);
         EXPECT_EQ(s.music, nullptr);
       }},
      {"the sector's music file missing at first", {},
       [this](SoundManager& s) {
         EXPECT_FALSE(s.playMusic("a.mp3", true, 0.5f));
         device->files_.insert("a.mp3");  // the file turns up
       }},
  };
  for (const Path& p : paths) {
    SoundManager sound = make({p.files.begin(), p.files.end()});
    p.before(sound);
    // Asking for that music again opens it anew and plays it.
    EXPECT_TRUE(sound.playMusic("a.mp3", true, 0.5f)) << p.what;
    ASSERT_NE(sound.music, nullptr) << p.what;
    EXPECT_TRUE(sound.music->isPlaying()) << p.what;
    EXPECT_EQ(sound.musicName, "a.mp3") << p.what;
  }
}

TEST_F(SoundFixture, BattleMusicHoldsTheSectorMusicBackUntilTheFightIsOver) {
  SoundManager sound = make({"a.mp3", "b.mp3", Battle});
  ASSERT_TRUE(sound.playMusic("a.mp3", true, 0.5f));
  ASSERT_TRUE(sound.startBattleMusic());
  EXPECT_TRUE(sound.battleMusic);
  // Nothing else holds the sector's stream here, so replacing it with the battle music releases it
  // at once.
  EXPECT_EQ(journal.count("release a.mp3"), 1) << "the sector music stops";
  ASSERT_TRUE(sound.startBattleMusic());
  EXPECT_EQ(journal.count("open " + Battle), 1) << "a second start opens nothing";
  const auto battle = sound.music;
  EXPECT_TRUE(battle->getRepeat());
  EXPECT_FLOAT_EQ(battle->getVolume(), 0.8f);

  // Entering another sector during the fight: only remembered.
  ASSERT_TRUE(sound.playMusic("b.mp3", true, 0.7f));
  EXPECT_EQ(sound.music, battle);
  EXPECT_EQ(journal.count("open b.mp3"), 0);
  EXPECT_EQ(sound.musicName, "b.mp3");
  EXPECT_FLOAT_EQ(sound.musicVolume, 0.7f);

  // After the fight the remembered music starts from its beginning, repeating.
  sound.battleMusic = false;
  sound.music = nullptr;
  ASSERT_TRUE(sound.playMusic(sound.musicName, true, sound.musicVolume));
  EXPECT_EQ(journal.count("start b.mp3"), 1);
  EXPECT_TRUE(sound.music->getRepeat());
  EXPECT_FLOAT_EQ(sound.music->getVolume(), 0.7f);
}

TEST_F(SoundFixture, EffectsReplaceOneAnother) {
  SoundManager sound = make({"hit.wav", "swing.wav"});
  ASSERT_TRUE(sound.playSound("hit.wav", 1.0f));
  EXPECT_FALSE(sound.effect->getRepeat());
  // An empty name is refused and the effect plays on.
  EXPECT_FALSE(sound.playSound("", 1.0f));
  EXPECT_TRUE(sound.effect->isPlaying());
  EXPECT_EQ(journal.count("release hit.wav"), 0);
  // Two in the same frame: only the second is heard.
  ASSERT_TRUE(sound.playSound("swing.wav", 0.8f));
  EXPECT_EQ(journal.count("release hit.wav"), 1);
  EXPECT_FLOAT_EQ(sound.effect->getVolume(), 0.8f);
  // A missing file stops the effect that played.
  EXPECT_FALSE(sound.playSound("missing.wav", 1.0f));
  // The old effect is let go even though the new one could not be opened, unlike the empty name
  // above, which leaves it alone.
  EXPECT_EQ(journal.count("release swing.wav"), 1);
  EXPECT_EQ(sound.effect, nullptr);
}

}  // namespace
