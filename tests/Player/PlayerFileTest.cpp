// The player file and the start values it gives; no engine: a player without a scene has no
// model, and one without a game no bindings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Base/EventManager.h"
#include "Shell/Game.h"
#include "Player/Player.h"
#include "support/GameDirectory.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using kelvanor::Game;
using kelvanor::Player;
using kelvanor::Player_Init;
using kelvanor::test::scratchFolder;
using kelvanor::test::writeFileBytes;

namespace {

// A working directory whose XML/Figuren/Spieler.xml holds the given text (none: no file).
class InPlayerFolder {
 public:
  // The old directory is remembered in the initialiser list, before the body changes to the
  // scratch one. The player looks its file up by a relative path, so the change of directory is
  // what decides which file it reads.
  explicit InPlayerFolder(const std::string* text) : previous_(fs::current_path()) {
    const fs::path folder = scratchFolder("playerfolder");
    fs::create_directories(folder / "XML" / "Figuren");
    if (text) writeFileBytes(folder / "XML" / "Figuren" / "Spieler.xml", *text);
    fs::current_path(folder);
  }
  // Goes back to where the test started, so this object has to outlive every player that should
  // read the scratch file.
  ~InPlayerFolder() { fs::current_path(previous_); }

 private:
  // current_path() gives an absolute path, so the way back works from wherever the test has gone
  // meanwhile.
  fs::path previous_;
};

// Neighbouring attributes have different values, so two that are swapped show up. The fractions
// (1.5, 0.75, 81.5) have exact binary forms. RK="9" is there to show that it is not taken over.
const char* const Everything =
    "<?xml version=\"1.0\"?>\n<Figuren>\n"
    "<Spieler Str=\"11\" Dex=\"12\" Con=\"13\" Ctr=\"14\" Wis=\"15\" Cha=\"16\" Size=\"1.5\" "
    "Width=\"0.75\" Weight=\"81.5\" Walk=\"4.25\" Run=\"9.5\" RotationSpeed=\"45\" "
    "Feuerresistenz=\"1\" Kaelteresistenz=\"2\" Elektroresistenz=\"3\" Giftresistenz=\"-4\" "
    "Magieresistenz=\"5\" Waffentraining=\"6\" Waffenschaden=\"7\" RK=\"9\" Name=\"Jorin\" "
    "PfadModel=\"Leute\\Spieler.mesh\" SprungEnergie=\"2.5\" Schlagweite=\"1.75\" "
    "RucksackX=\"10\" RucksackY=\"6\" StartSektorX=\"999\" StartSektorZ=\"1001\" "
    "StartPositionX=\"1.5\" StartPositionY=\"2.5\" StartPositionZ=\"-3.5\"/>\n"
    "</Figuren>\n";

// Each attribute is followed to its field, since several names differ between the two: Ctr fills
// Konzentration, Kaelteresistenz fills Frostresistenz and Elektroresistenz fills Blitzresistenz.
TEST(PlayerFile, EveryAttributeGoesToItsStartValue) {
  const fs::path file = scratchFolder("playerfile") / "Spieler.xml";
  writeFileBytes(file, Everything);
  Player_Init p;
  ASSERT_TRUE(p.load(file.string()));
  EXPECT_EQ(p.Kraft, 11);
  EXPECT_EQ(p.Gewandtheit, 12);
  EXPECT_EQ(p.Konstitution, 13);
  EXPECT_EQ(p.Konzentration, 14);
  EXPECT_EQ(p.Weisheit, 15);
  EXPECT_EQ(p.Charisma, 16);
  EXPECT_FLOAT_EQ(p.Groesse, 1.5f);
  EXPECT_FLOAT_EQ(p.Breite, 0.75f);
  EXPECT_FLOAT_EQ(p.Gewicht, 81.5f);
  EXPECT_FLOAT_EQ(p.Laufgeschwindigkeit, 4.25f);
  EXPECT_FLOAT_EQ(p.Renngeschwindigkeit, 9.5f);
  EXPECT_FLOAT_EQ(p.RotationSpeed, 45);
  EXPECT_EQ(p.Feuerresistenz, 1);
  EXPECT_EQ(p.Frostresistenz, 2);
  EXPECT_EQ(p.Blitzresistenz, 3);
  // The one negative value among the integers: the sign has to survive the reading.
  EXPECT_EQ(p.Giftresistenz, -4);
  EXPECT_EQ(p.Magieresistenz, 5);
  EXPECT_EQ(p.Waffentraining, 6);
  EXPECT_EQ(p.Waffenschaden, 7);
  EXPECT_EQ(p.RK, 0) << "armour class is not a start value of the file";
  EXPECT_EQ(p.Name, L"Jorin");
  // The doubled backslash is a single one in the file. The folder stays part of modelFile.
  EXPECT_EQ(p.modelFile, "Leute\\Spieler.mesh");
  EXPECT_FLOAT_EQ(p.SprungEnergie, 2.5f);
  EXPECT_FLOAT_EQ(p.Schlagweite, 1.75f);
  EXPECT_EQ(p.RucksackX, 10);
  EXPECT_EQ(p.RucksackY, 6);
  EXPECT_EQ(p.startSectorX, 999);
  EXPECT_EQ(p.startSectorZ, 1001);
  EXPECT_TRUE(p.startPosition.positionEquals(Ogre::Vector3(1.5f, 2.5f, -3.5f)));
  // The file text has no attribute for these three, so they must come out as zero and false.
  EXPECT_EQ(p.EP, 0);
  EXPECT_EQ(p.EPMax, 0);
  EXPECT_FALSE(p.dead);
}

// Elements are not merged. The second Spieler has only Str, so Kraft becomes 7 while Gewandtheit
// falls from the first element's 12 to 0. Other does not count as a player, so its Dex="3" is not
// read either.
TEST(PlayerFile, TheLastElementWinsAndWhatItLacksReadsAsNothing) {
  const fs::path file = scratchFolder("playerfile") / "Spieler.xml";
  // Everything brings its own XML declaration and its own Figuren element, so both end up nested
  // here and the reader has to accept that.
  writeFileBytes(file, std::string("<Figuren>") + Everything + "<Spieler Str=\"7\"/><Other Dex=\"3\"/></Figuren>");
  Player_Init p;
  ASSERT_TRUE(p.load(file.string()));
  EXPECT_EQ(p.Kraft, 7);
  EXPECT_EQ(p.Gewandtheit, 0);
  EXPECT_EQ(p.Groesse, 0);
  EXPECT_EQ(p.Name, L"");
  EXPECT_EQ(p.modelFile, "");
  EXPECT_EQ(p.startSectorX, 0);
}

TEST(PlayerFile, TextsAreWidenedFromWindows1252AndCutAt199) {
  // Byte E4 is U+00E4 in Windows-1252. The name has 6 + 300 = 306 characters, so after the cut at
  // 199 the first six are followed by 193 times x.
  const std::string longName = "J\xE4ger " + std::string(300, 'x');
  const std::string longModel(300, 'm');
  const fs::path file = scratchFolder("playerfile") / "Spieler.xml";
  writeFileBytes(file, "<Spieler Name=\"" + longName + "\" PfadModel=\"" + longModel + "\"/>");
  Player_Init p;
  ASSERT_TRUE(p.load(file.string()));
  ASSERT_EQ(p.Name.size(), 199u);
  EXPECT_EQ(p.Name.substr(0, 6), L"J\u00E4ger ");
  EXPECT_EQ(p.modelFile, longModel.substr(0, 199));
}

// Irrlicht's parser read past its buffer on several of these; now they hold no player.
TEST(PlayerFile, BrokenFilesReadAsNoPlayer) {
  // The texts break off at different points: in the tag, in an attribute's name, in its value, or
  // in a second element after a complete first one.
  const char* const broken[] = {"<",
                                "<!>",
                                "<Spieler Str=\"10\"",
                                "<Spieler Str=\"10\" Dex",
                                "<Spieler Str=\"10\" Name=\"Jor",
                                "<Spieler Str=\"10\"><Spieler",
                                "\xFF\xFE<\0S\0"};
  const fs::path file = scratchFolder("playerfile") / "Spieler.xml";
  for (const char* text : broken) {
    writeFileBytes(file, text);
    // A new object for each text, so that no value from the round before can pass for a result.
    Player_Init p;
    // A damaged file still counts as loaded; false is for a file that is not there. The damage
    // shows in the values alone: Kraft is 0 even where Str="10" stood complete in the text.
    EXPECT_TRUE(p.load(file.string())) << text;
    EXPECT_EQ(p.Kraft, 0) << text;
  }
  // The reader does not pair end tags with their elements: a wrong one does not matter.
  writeFileBytes(file, "<Spieler Str=\"10\"></Figuren>");
  Player_Init p;
  EXPECT_TRUE(p.load(file.string()));
  EXPECT_EQ(p.Kraft, 10);
}

TEST(PlayerFile, AMissingFileChangesNothing) {
  Player_Init p;
  // 4 is neither zero nor a value from a file, so an untouched object can be told from one that
  // was cleared.
  p.Kraft = 4;
  EXPECT_FALSE(p.load((scratchFolder("playerfile") / "Fehlt.xml").string()));
  EXPECT_EQ(p.Kraft, 4);
}

TEST(PlayerFile, TheGamesOwnFileMakesAPlayableStart) {
  kelvanor::test::InGameDirectory inGame;
  Player_Init start;
  // A size set beforehand, which the file has to overwrite: 0.5 goes in and 1 is expected below.
  start.Groesse = 0.5f;
  // The constructor loads the file into start itself, which is why the sector and the position can
  // be checked on start afterwards.
  Player player(start);  // reads "XML\Figuren\Spieler.xml"
  ASSERT_EQ(player.startFault(), Player::StartFault::None);
  EXPECT_EQ(player.Waffenschaden, 5) << "a weapon damage before any weapon is worn";
  EXPECT_EQ(player.RK, 0);
  EXPECT_EQ(player.Level, 1);
  EXPECT_FLOAT_EQ(player.Groesse, 1) << "the file's size replaces the game's";
  EXPECT_EQ(player.Trefferpunkte, player.maxHitPoints);
  EXPECT_EQ(player.Ausdauer, player.maxStamina);
  EXPECT_EQ(player.state, 1);
  EXPECT_EQ(player.PfadModel, "Spieler.mesh");
  EXPECT_EQ(start.startSectorX, 1000);
  EXPECT_EQ(start.startSectorZ, 1000);
  // In the main loop tests the player rests on the ground at a height of 0.9, so a start below
  // that would put it into the ground.
  EXPECT_GT(start.startPosition.y, 0.9f) << "the start must lie above the village ground";
}

// The name becomes part of the test's name through the lambda at the end of the suite. GoogleTest
// wants such names unique and made of letters, digits and underscores.
struct RejectedCase {
  const char* name;
  const char* file;  // null: no file
  Player::StartFault fault;
};

// Carries no state of its own; it only gives the cases below a parameter type.
class RejectedStart : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedStart, LeavesAPlayerWithoutBindings) {
  const RejectedCase& c = GetParam();
  const std::string text = c.file ? c.file : "";
  // A null pointer means no file at all, which is a different fault from a file with nothing
  // useful in it.
  InPlayerFolder folder(c.file ? &text : nullptr);
  Game game;
  Player_Init start;
  // With the services set, a missing binding is due to the rejected start and not to a player that
  // has no game.
  start.services = &game.playerServices;
  start.Groesse = 0.5f;
  {
    // The inner block ends the player while the game and the folder it was given still exist.
    Player player(start);
    EXPECT_EQ(player.startFault(), c.fault);
    EXPECT_FALSE(events::eventManager->onKeyPressed.hasHandler("StartMovingForward"));
    EXPECT_EQ(player.camera, nullptr);
  }
}

// A readable file without a player gives zero values, and those are rejected, hence ValuesRejected
// for NoPlayerElement and NotXml and FileMissing for NoFile alone. The longer cases share their
// other attributes and spoil one each: a strength of 21 or 65546, or a weapon damage of 101.
INSTANTIATE_TEST_SUITE_P(
    PlayerFile, RejectedStart,
    ::testing::Values(
        RejectedCase{"NoFile", nullptr, Player::StartFault::FileMissing},
        RejectedCase{"NoPlayerElement", "<Figuren/>", Player::StartFault::ValuesRejected},
        RejectedCase{"NotXml", "Spieler", Player::StartFault::ValuesRejected},
        RejectedCase{"StrengthOutOfRange",
                     "<Spieler Str=\"21\" Dex=\"10\" Con=\"10\" Ctr=\"10\" Wis=\"10\" Cha=\"10\" "
                     "Size=\"1\" Width=\"0.5\" Weight=\"80\"/>",
                     Player::StartFault::ValuesRejected},
        // 65546 is 10 in its low 16 bits: the number must stay out of range, not wrap into it.
        RejectedCase{"StrengthBeyondSixteenBits",
                     "<Spieler Str=\"65546\" Dex=\"10\" Con=\"10\" Ctr=\"10\" Wis=\"10\" Cha=\"10\" "
                     "Size=\"1\" Width=\"0.5\" Weight=\"80\"/>",
                     Player::StartFault::ValuesRejected},
        RejectedCase{"WeaponDamageOutOfRange",
                     "<Spieler Str=\"10\" Dex=\"10\" Con=\"10\" Ctr=\"10\" Wis=\"10\" Cha=\"10\" "
                     "Size=\"1\" Width=\"0.5\" Weight=\"80\" Waffenschaden=\"101\"/>",
                     Player::StartFault::ValuesRejected}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
