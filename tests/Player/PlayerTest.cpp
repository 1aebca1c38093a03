// The player in a scene: its model, camera and bindings, the direction of the movement keys,
// and its save game.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Player/Camera.h"
#include "Items/Item.h"
#include "PlayerWorld.h"
#include "Serializer/Serializer.h"
#include "support/TestMeshes.h"
#include "Sound/SoundManager.h"

namespace fs = std::filesystem;
using kelvanor::AnimationName;
using kelvanor::Item;
using kelvanor::Player;
using kelvanor::Serializer;
using kelvanor::test::PlayerWorld;
using kelvanor::test::buildMesh;
using kelvanor::test::gameDir;
using kelvanor::test::readFileBytes;
using kelvanor::test::upQuad;
using kelvanor::test::writeFileBytes;

namespace {

// Every binding of the player, by channel.
struct Binding {
  const char* name;
  // A plain function pointer is enough, because the lambdas behind it capture nothing.
  bool (*registered)(const char*);
};
template <typename Channel>
bool on(Channel& channel, const char* name) {
  return channel.hasHandler(name);
}
#define KV_BINDING(channel, name) \
  Binding { name, [](const char* n) { return on(events::eventManager->channel, n); } }
const Binding Bindings[] = {
    KV_BINDING(onMouseMoved, "MyGUIMoveMouse"),
    KV_BINDING(onKeyPressed, "OpenDialogOrAnythingElse"),
    KV_BINDING(onKeyPressed, "DisplayCloseInventar"),
    KV_BINDING(onKeyPressed, "DisplayAttributes"),
    KV_BINDING(onKeyPressed, "DisplayHelpScreen"),
    KV_BINDING(onKeyPressed, "DisplayCredits"),
    KV_BINDING(onKeyPressed, "DisplayWorldMap"),
    KV_BINDING(onKeyPressed, "DisplayQuestLog"),
    KV_BINDING(onMousePressed, "Schlag"),
    KV_BINDING(onKeyPressed, "StartRunning"),
    KV_BINDING(onKeyReleased, "StopRunning"),
    KV_BINDING(onKeyPressed, "MoveLeft"),
    KV_BINDING(onKeyPressed, "StartMovingRight"),
    KV_BINDING(onKeyPressed, "StartMovingForward"),
    KV_BINDING(onKeyPressed, "StartMovingBackward"),
    KV_BINDING(onKeyReleased, "StopMovingLeft"),
    KV_BINDING(onKeyReleased, "StopMovingRight"),
    KV_BINDING(onKeyReleased, "StopMovingForward"),
    KV_BINDING(onKeyReleased, "StopMovingBackward"),
    KV_BINDING(onCameraRotated, "PlayerRotation"),
    KV_BINDING(onCameraDistance, "PlayerEgoView"),
    KV_BINDING(onPlayerStartWalking, "PlayerStartWalkAnimation"),
    KV_BINDING(onPlayerStopWalking, "PlayerStopWalkAnimation"),
    KV_BINDING(onPlayerAttack, "PlayerStartFightAnimation"),
};
#undef KV_BINDING

// The expected start is written out here, so changing the start position in the player file means
// changing this too.
const Ogre::Vector3 Start(0, 1, 4);  // the game's player file

// Follows one player from its making to its end and then makes a second, since what the first
// leaves behind would only show there.
TEST_F(PlayerWorld, IsBuiltWithModelCameraAndBindings) {
  player = makePlayer();
  ASSERT_EQ(player->startFault(), Player::StartFault::None);
  // An ASSERT, because the lines below go through the pointer.
  ASSERT_NE(player->entity, nullptr);
  EXPECT_EQ(player->entity->getName(), "Player");
  EXPECT_EQ(player->node, player->entity->getParentSceneNode());
  EXPECT_TRUE(player->getPosition().positionEquals(Start));
  EXPECT_TRUE(player->node->getScale().positionEquals(Ogre::Vector3(1, 1, 1)));
  // Turned by 180 degrees: the model's front (−Z) looks along +Z, away from the camera.
  EXPECT_TRUE(player->node->getOrientation().equals(
      Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Y), Ogre::Degree(0.01f)));
  ASSERT_NE(player->animation, nullptr);
  // The whole list is compared, so a second animation playing alongside Idle would fail as well.
  EXPECT_EQ(player->animation->getPlaying(), std::vector<AnimationName>{AnimationName::Idle});
  // For the start (0, 1, 4) the camera belongs at (0, 1.7, -11): the focus lies 0.7 above the
  // player and the camera 15 behind it along Z.
  ASSERT_NE(player->camera, nullptr);
  // Placing the player at the start brought the camera along, 15 behind the focus.
  EXPECT_TRUE(player->camera->getCameraPosition().positionEquals(
      Start + Ogre::Vector3(0, 0.7f, -15), 1e-4f));
  for (const Binding& b : Bindings) EXPECT_TRUE(b.registered(b.name)) << b.name;
  EXPECT_EQ(player->state, kelvanor::life::Alive);
  EXPECT_EQ(player->directionBits, 0);
  EXPECT_EQ(player->Ausdauer, player->maxStamina);

  // The end of the player has to take its handlers and its entity along. A handler left behind
  // would be called for a player that no longer exists, and Ogre refuses a second entity of the
  // same name in a scene.
  player.reset();
  for (const Binding& b : Bindings) EXPECT_FALSE(b.registered(b.name)) << b.name << " stays";
  EXPECT_FALSE(scene->hasEntity("Player"));
  player = makePlayer();  // the name is free again
  EXPECT_EQ(player->startFault(), Player::StartFault::None);
}

// The values in the file are good and only the mesh is missing, so the start fails at a later step
// than in the tests of rejected values. The result has to be just as empty: no camera, no binding
// and no entity left in the scene.
TEST_F(PlayerWorld, AModelThatCannotBeMadeStopsTheStart) {
  // The game's file, naming a mesh that is not there.
  std::string text = readFileBytes("XML/Figuren/Spieler.xml");
  // 12 is the length of "Spieler.mesh". The game's file is read by a relative path, so this has to
  // happen before the change to the scratch folder.
  text.replace(text.find("Spieler.mesh"), 12, "Fehlt.mesh");
  fs::create_directories(scratch / "XML" / "Figuren");
  writeFileBytes(scratch / "XML" / "Figuren" / "Spieler.xml", text);
  fs::current_path(scratch);
  player = makePlayer();
  EXPECT_EQ(player->startFault(), Player::StartFault::ModelMissing);
  EXPECT_EQ(player->camera, nullptr);
  EXPECT_FALSE(events::eventManager->onKeyPressed.hasHandler("StartMovingForward"));
  EXPECT_FALSE(scene->hasEntity("Player"));
}

// A model whose second part is its weapon: shown only while the weapon slot holds an item,
// whichever way the slot is filled or emptied.
TEST_F(PlayerWorld, TheModelShowsTheWeaponOnlyWhileOneIsWorn) {
  std::string text = readFileBytes("XML/Figuren/Spieler.xml");
  text.replace(text.find("Spieler.mesh"), 12, "Bewaffnet.mesh");
  fs::create_directories(scratch / "XML" / "Figuren");
  writeFileBytes(scratch / "XML" / "Figuren" / "Spieler.xml", text);
  if (!Ogre::MeshManager::getSingleton().getByName("Bewaffnet.mesh", "General")) {
    Ogre::MeshPtr armed = buildMesh("Bewaffnet.mesh", {upQuad(0.6f), upQuad(0.2f, 1)});
    armed->nameSubMesh("koerper", 0);
    armed->nameSubMesh("waffe", 1);
  }
  if (!fs::exists(scratch / "Items")) fs::create_directory_symlink(gameDir() / "Items", scratch / "Items");
  const std::wstring sword = L"Items/Kurzschwert.txt";
  fs::current_path(scratch);
  player = makePlayer();
  ASSERT_EQ(player->startFault(), Player::StartFault::None);
  Ogre::SubEntity* weapon = player->entity->getSubEntity("waffe");
  EXPECT_TRUE(player->entity->getSubEntity("koerper")->isVisible());
  EXPECT_FALSE(weapon->isVisible()) << "no weapon at the start";

  // The equipment window's way of taking it off: bonuses off, the slots rebuilt (the weapon
  // into the backpack), bonuses on.
  auto takeOffTheWeapon = [&] {
    player->removeEquipmentBonuses();
    player->backpack.push_back(player->Waffe);
    player->Waffe = nullptr;
    player->applyEquipmentBonuses();
  };
  player->equipByName(player->Waffe, sword);
  ASSERT_NE(player->Waffe, nullptr);
  EXPECT_TRUE(weapon->isVisible());
  takeOffTheWeapon();
  EXPECT_FALSE(weapon->isVisible());
  EXPECT_TRUE(player->entity->getSubEntity("koerper")->isVisible());

  // A save with a sword brings it back into the hand, one without takes it away.
  player->equipByName(player->Waffe, sword);
  fs::create_directories(scratch / "Save");
  Serializer saves((scratch / "Save").wstring() + L"/");
  saves.add(player.get(), L"Spieler");
  ASSERT_TRUE(saves.saveAll());
  EXPECT_TRUE(weapon->isVisible());
  takeOffTheWeapon();
  ASSERT_FALSE(weapon->isVisible());
  ASSERT_TRUE(saves.loadAll());
  EXPECT_NE(player->Waffe, nullptr);
  EXPECT_TRUE(weapon->isVisible());
}

// One combination of held movement keys and what is expected of it; local has no meaning where
// moves is false.
struct DirectionCase {
  int bits;
  bool moves;
  Ogre::Vector3 local;  // in the model's frame
};

// One divided by the square root of two. It gives the diagonals length 1, so walking at an angle
// is no faster than walking straight.
const float D = 0.70710677f;
// All sixteen values of the four bits. 1 and 2 are opposite along Z, 4 and 8 along X, and one of
// each pair gives a diagonal: 5 = 1 + 4 is (-D, 0, D). Opposite bits held together stop the
// movement altogether, even with a third: 7 = 1 + 2 + 4 does not leave 4 over.
const DirectionCase Directions[] = {
    {0, false, {}},           {1, true, {0, 0, 1}},      {2, true, {0, 0, -1}},
    {3, false, {}},           {4, true, {-1, 0, 0}},     {5, true, {-D, 0, D}},
    {6, true, {-D, 0, -D}},   {7, false, {}},            {8, true, {1, 0, 0}},
    {9, true, {D, 0, D}},     {10, true, {D, 0, -D}},    {11, false, {}},
    {12, false, {}},          {13, false, {}},           {14, false, {}},
    {15, false, {}},
};

TEST_F(PlayerWorld, MovementKeysGiveADirectionInTheModelsFrame) {
  player = makePlayer();
  // 180 degrees is how the player stands after its start. 30 degrees lies on no axis, so X and Z
  // mix and a wrong sign or order of the turn shows.
  for (float yaw : {180.0f, 30.0f}) {
    const Ogre::Quaternion turn(Ogre::Degree(yaw), Ogre::Vector3::UNIT_Y);
    player->node->setOrientation(turn);
    for (const DirectionCase& c : Directions) {
      player->directionBits = c.bits;
      // A value that no direction can have. When the answer is false the argument must stay
      // untouched, so a caller has to look at the return value first.
      Ogre::Vector3 direction(7, 7, 7);
      ASSERT_EQ(player->getMoveDirection(direction), c.moves) << "bits " << c.bits;
      if (c.moves) {
        // At 180 degrees, bit 1 turns from (0, 0, 1) into (0, 0, -1). The turn goes through a
        // quaternion, so a small tolerance is needed.
        EXPECT_TRUE(direction.positionEquals(turn * c.local, 1e-6f))
            << "bits " << c.bits << " yaw " << yaw << ": " << direction;
      } else {
        EXPECT_EQ(direction, Ogre::Vector3(7, 7, 7)) << "bits " << c.bits;
      }
    }
  }
  // Unturned, W and D: the values as they are written down.
  player->node->setOrientation(Ogre::Quaternion::IDENTITY);
  // Compared without a tolerance: with no turn there is nothing to round.
  player->directionBits = 5;
  Ogre::Vector3 direction;
  ASSERT_TRUE(player->getMoveDirection(direction));
  EXPECT_EQ(direction, Ogre::Vector3(-0.70710677f, 0, 0.70710677f));
}

TEST_F(PlayerWorld, TooMuchLoadKeepsThePlayerStanding) {
  player = makePlayer();
  player->directionBits = 1;
  Ogre::Vector3 direction;
  // The limit itself is still allowed; the load has to be above it before the player stands. Bit 1
  // stays set throughout, so the load alone makes the difference.
  player->Traglast = player->maxLoad;
  EXPECT_TRUE(player->getMoveDirection(direction)) << "exactly at the maximum it walks";
  player->Traglast = player->maxLoad + 0.01f;
  EXPECT_FALSE(player->getMoveDirection(direction));
}

// The player's save game: items in the backpack and in the slots, values, position, clock.
class PlayerSave : public PlayerWorld {
 protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    fs::create_directories(save);
    player = makePlayer();
  }
  // A registry like the game's, holding the player that is there now.
  bool saveAll() { return registry().saveAll(); }
  bool loadAll() { return registry().loadAll(); }
  // Made anew for each call, because the tests replace the player. A registry that was kept would
  // still hold the pointer to the one that is gone.
  Serializer registry() {
    Serializer s(save.wstring() + L"/");
    s.add(player.get(), L"Spieler");
    return s;
  }
  // Putting an item in the backpack does not change the load, so its weight is added by hand. A
  // failed ASSERT in here leaves only this helper; the test that called it goes on.
  void carry(const char* file) {
    Item* item = kelvanor::loadItem(file);
    ASSERT_NE(item, nullptr) << file;
    player->backpack.push_back(item);
    player->Traglast += item->gewicht;
  }
  // The names in backpack order, so a comparison also notices items that changed places.
  std::vector<std::wstring> carried() const {
    std::vector<std::wstring> names;
    for (Item* item : player->backpack) names.push_back(item->definitionName);
    return names;
  }
  // An empty slot gives an empty name and is not skipped, so the index still tells which slot it
  // was.
  std::vector<std::wstring> worn() {
    std::vector<std::wstring> names;
    for (Item** slot : player->slots()) names.push_back(*slot ? (*slot)->definitionName : L"");
    return names;
  }
  std::string saved() { return readFileBytes(save / "Spieler.XML"); }

  // Set while the fixture is constructed, after its base class and before any SetUp, so scratch
  // must already have its value by then.
  const fs::path save = scratch / "Save";
};

TEST_F(PlayerSave, ItemsAndValuesComeBackWithEveryBonusCountedOnce) {
  // Taken before the belt is put on, so it is the strength without any bonus from it.
  const int16_t strength = player->Kraft;
  carry("Items/Apfel.txt");
  carry("Items/Brot.txt");
  carry("Items/Heiltrank.txt");
  player->equipByName(player->Guertel, L"Items/Kraftguertel.txt");  // Kraft + 3
  player->equipByName(player->Waffe, L"Items/Langschwert.txt");
  player->equipByName(player->Ring11, L"Items/Kupferring.txt");
  ASSERT_NE(player->Guertel, nullptr);
  EXPECT_EQ(player->Kraft, strength + 3);
  player->Name = L"J\u00F6rin";
  player->Geld = 1234;
  player->EP = 350;
  player->Kurs = 270;
  // These numbers have exact binary forms, so writing and reading them loses nothing.
  player->setPosition(Ogre::Vector3(12.5f, 3.25f, -40.75f));
  // What the player carries and wears is noted before the first save and compared twice: after
  // saving, which must not change it, and after loading into a new player.
  const float load = player->Traglast;
  const auto items = carried();
  const auto slots = worn();

  ASSERT_TRUE(saveAll());
  // Saving made every item again from its file and kept the bonuses as they were.
  EXPECT_EQ(player->Kraft, strength + 3);
  EXPECT_FLOAT_EQ(player->Traglast, load);
  EXPECT_EQ(carried(), items);
  EXPECT_EQ(worn(), slots);
  const std::string text = saved();
  // With a strength of 10 the save says 10 while the player has 13. Loading puts the belt on and
  // adds its 3 again; had 13 been saved, the player would come back with 16.
  EXPECT_NE(text.find("Kraft=\"" + std::to_string(strength) + "\""), std::string::npos)
      << "the save holds the strength without the belt";
  EXPECT_NE(text.find("Guertel=\"Items/Kraftguertel.txt\""), std::string::npos);
  EXPECT_NE(text.find("<Itemliste>"), std::string::npos);

  // The equipment window's sweeps, then another save: still once.
  player->removeEquipmentBonuses();
  EXPECT_EQ(player->Kraft, strength);
  player->applyEquipmentBonuses();
  ASSERT_TRUE(saveAll());
  // The whole text is compared, so a value that drifts from one save to the next shows up wherever
  // it stands.
  EXPECT_EQ(saved(), text);

  // Another run of the game loads it.
  player.reset();
  // The old player had to go first, since both use the same entity name.
  player = makePlayer();
  ASSERT_TRUE(loadAll());
  EXPECT_EQ(carried(), items);
  EXPECT_EQ(worn(), slots);
  EXPECT_EQ(player->Kraft, strength + 3);
  // The limit follows the strength with the belt: 13 gives 3 * 13 * 13 + 1 = 508, where 10 would
  // give 301.
  EXPECT_EQ(player->maxLoad, 3.0f * (strength + 3) * (strength + 3) + 1);
  EXPECT_FLOAT_EQ(player->Traglast, load);
  EXPECT_EQ(player->Name, L"J\u00F6rin");
  EXPECT_EQ(player->Geld, 1234);
  EXPECT_EQ(player->EP, 350);
  EXPECT_EQ(player->Kurs, 270);
  // Lowered by 5: re-centring the world lifts the player back.
  EXPECT_TRUE(player->getPosition().positionEquals(Ogre::Vector3(12.5f, 3.25f - 5, -40.75f)));
  EXPECT_TRUE(player->camera->getFocus().positionEquals(
      player->getPosition() + Ogre::Vector3(0, 0.7f, 0), 1e-4f))
      << "the camera came along";
}

TEST_F(PlayerSave, ItemFilesThatAreGoneLeaveTheRestWhole) {
  carry("Items/Apfel.txt");
  carry("Items/Brot.txt");
  player->equipByName(player->Guertel, L"Items/Kraftguertel.txt");
  player->equipByName(player->Helm, L"Items/Eisenhelm.txt");
  // Taken with the belt and the helmet on, so the value expected at the end is this one less the
  // belt's 3.
  const int16_t strength = player->Kraft;
  ASSERT_TRUE(saveAll());
  std::string text = saved();
  // Both replacements are as long as the names they replace, 15 and 22 characters, and name files
  // that do not exist.
  text.replace(text.find("Items/Apfel.txt"), 15, "Items/Birne.txt");
  text.replace(text.find("Items/Kraftguertel.txt"), 22, "Items/Kraftguertl0.txt");
  writeFileBytes(save / "Spieler.XML", text);

  ASSERT_TRUE(loadAll());
  // The missing item is left out and not kept as an empty entry, so the bread moves up to the
  // front.
  EXPECT_EQ(carried(), std::vector<std::wstring>{L"Items/Brot.txt"});
  EXPECT_EQ(player->Guertel, nullptr);
  ASSERT_NE(player->Helm, nullptr);
  EXPECT_EQ(player->Kraft, strength - 3) << "the lost belt's bonus is gone with it";
}

// The counterpart to the test before: here the items are in memory and cannot be made again while
// saving. Saving must then keep the old objects instead of dropping them.
TEST_F(PlayerSave, AnItemWhoseFileWentAwayIsNotLostBySaving) {
  carry("Items/Apfel.txt");
  carry("Items/Brot.txt");
  player->equipByName(player->Guertel, L"Items/Kraftguertel.txt");
  const int16_t strength = player->Kraft;
  const float load = player->Traglast;
  // As if the files had been removed since they were loaded.
  player->backpack[0]->definitionName = L"Items/Weg.txt";
  player->Guertel->definitionName = L"Items/AuchWeg.txt";
  // The pointer is noted to show that the very same object stays in the slot, not a copy of it.
  Item* const belt = player->Guertel;

  ASSERT_TRUE(saveAll());
  ASSERT_EQ(player->backpack.size(), 2u);
  EXPECT_EQ(player->backpack[0]->definitionName, L"Items/Weg.txt");
  EXPECT_EQ(player->Guertel, belt) << "the belt kept in memory";
  EXPECT_EQ(player->Kraft, strength);
  EXPECT_FLOAT_EQ(player->Traglast, load);
  // The save still has the name, although no file answers to it now.
  EXPECT_NE(saved().find("Items/Weg.txt"), std::string::npos) << "and named in the save";
}

// What the player is before loading and what the save says; the save has to win in each case.
struct DeathCase {
  const char* name;
  bool deadBefore;
  bool savedDead;
};

TEST_F(PlayerSave, TodSetsTheCreatureStateToo) {
  const DeathCase cases[] = {{"a dead save revives nobody", false, true},
                             {"a living save after a death", true, false},
                             {"dead stays dead", true, true}};
  // The same player goes through all the cases, so both fields are set before saving and again
  // before loading. Nothing of the case before is left to decide the outcome.
  for (const DeathCase& c : cases) {
    player->dead = c.savedDead;
    player->state = c.savedDead ? kelvanor::life::Dead : kelvanor::life::Alive;
    ASSERT_TRUE(saveAll());
    player->dead = c.deadBefore;
    player->state = c.deadBefore ? kelvanor::life::Dead : kelvanor::life::Alive;
    ASSERT_TRUE(loadAll());
    // dead and state describe the same thing in two places, and the load has to set them together;
    // the main loop goes by state to end the game after a death.
    EXPECT_EQ(player->dead, c.savedDead) << c.name;
    EXPECT_EQ(player->state, c.savedDead ? kelvanor::life::Dead : kelvanor::life::Alive) << c.name;
  }
}

TEST_F(PlayerSave, TheGameClockTravelsWithThePlayer) {
  framework->timeScale = 20;
  framework->year = 1247;
  framework->month = 5;
  framework->day = 12;
  framework->hour = 14;
  framework->minute = 30.5f;
  ASSERT_TRUE(saveAll());
  // No closing quote in the searched text, so it does not matter whether decimals follow the year.
  EXPECT_NE(saved().find("time_year=\"1247"), std::string::npos);
  framework->timeScale = 1;
  // None of the saved values is 1 or 2, so a field that loading leaves out is noticed.
  framework->year = framework->month = framework->day = framework->hour = framework->minute = 2;
  ASSERT_TRUE(loadAll());
  EXPECT_EQ(framework->timeScale, 20);
  EXPECT_EQ(framework->year, 1247);
  EXPECT_EQ(framework->month, 5);
  EXPECT_EQ(framework->day, 12);
  EXPECT_EQ(framework->hour, 14);
  // 30.5 has an exact binary form and can be compared directly.
  EXPECT_EQ(framework->minute, 30.5f);
}

// A damaged save whose place is no number keeps the player where it is in that axis (the
// engine aborts on a node at NaN; at infinity the camera's turn makes one).
TEST_F(PlayerSave, APlaceThatIsNoNumberKeepsThePlayersOwn) {
  const Ogre::Vector3 saved(12.5f, 3.25f, -40.75f);
  // Differs from the saved place in each axis, so the result tells for each one where its value
  // came from.
  const Ogre::Vector3 here(-7, 2, 9);
  const char* const keys[] = {"PositionX", "PositionY", "PositionZ"};
  for (const char* bad : {"nan", "inf", "-inf"}) {
    for (int axis = 0; axis < 3; ++axis) {
      player->setPosition(saved);
      ASSERT_TRUE(saveAll());
      // The local vector hides the method of the same name, hence this->.
      std::string text = this->saved();
      const std::string key = std::string(keys[axis]) + "=\"";
      // value is the position just behind the opening quote; the replacement runs from there to
      // the closing one and leaves the rest of the save as it was.
      const std::size_t value = text.find(key) + key.size();
      text.replace(value, text.find('"', value) - value, bad);
      writeFileBytes(save / "Spieler.XML", text);

      player->setPosition(here);
      ASSERT_TRUE(loadAll());
      // The lowering by 5 also applies to a height the player kept. A bad PositionY gives (12.5, 2
      // - 5, -40.75), so y is -3; a bad PositionX gives (-7, -1.75, -40.75).
      Ogre::Vector3 expected = saved;
      expected[axis] = here[axis];
      expected.y -= 5;
      EXPECT_TRUE(player->getPosition().positionEquals(expected)) << bad << " in " << keys[axis];
      player->camera->rotate(3, 2);  // the camera follows and turns around a finite place
      EXPECT_FALSE(player->camera->getCameraPosition().isNaN()) << bad << " in " << keys[axis];
    }
  }
}

// The way a camera looks, as a heading.
float lookingHeading(const kelvanor::Camera& camera) {
  const Ogre::Vector3 look = -camera.direction;
  return std::atan2(look.x, -look.z) * 57.29578f;
}

float apart(float a, float b) {
  const float d = std::fmod(std::abs(a - b), 360.0f);
  return std::min(d, 360 - d);
}

// Loading turns the model and the camera (at its own pitch) to the saved heading, so that the
// view, the walk and the next turn of the mouse go on from there. A saved heading beyond a turn
// is taken round; one that is no number keeps the player's own.
TEST_F(PlayerSave, TheLoadedHeadingTurnsModelAndCamera) {
  kelvanor::Camera& camera = *player->camera;
  // Before the mouse has moved: the camera turns as a whole about the vertical, looking down
  // at the player's feet as it did (not at the point above them that a turn of the mouse aims at).
  const Ogre::Quaternion startView = camera.getCameraOrientation();
  const Ogre::Vector3 startOffset = camera.getCameraPosition() - player->getPosition();
  ASSERT_TRUE(saveAll());
  std::string quarter = saved();
  const std::size_t at = quarter.find("Kurs=\"") + 6;
  quarter.replace(at, quarter.find('"', at) - at, "90");
  writeFileBytes(save / "Spieler.XML", quarter);
  ASSERT_TRUE(loadAll());
  const Ogre::Quaternion quarterTurn(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);  // from 180 to 90
  EXPECT_TRUE(camera.getCameraOrientation().equals(quarterTurn * startView, Ogre::Degree(0.05f)));
  EXPECT_TRUE((camera.getCameraPosition() - player->getPosition()).positionEquals(quarterTurn * startOffset, 1e-3f));
  player->faceHeading(180);
  EXPECT_TRUE(camera.getCameraOrientation().equals(startView, Ogre::Degree(0.05f)));

  camera.rotate(0, 30);    // a pitch of its own, which loading keeps
  camera.rotate(300, 0);   // a quarter turn: heading 270
  ASSERT_NEAR(player->Kurs, 270, 0.01f);
  ASSERT_TRUE(saveAll());
  const Ogre::Quaternion savedModel = player->node->getOrientation();
  const Ogre::Quaternion savedView = camera.getCameraOrientation();
  const Ogre::Vector3 savedOffset = camera.getCameraPosition() - player->getPosition();

  camera.rotate(-300, 0);  // back to 180
  const float pitch = camera.direction.y;
  ASSERT_TRUE(loadAll());
  EXPECT_NEAR(player->Kurs, 270, 0.01f);
  EXPECT_TRUE(player->node->getOrientation().equals(savedModel, Ogre::Degree(0.05f)));
  EXPECT_TRUE(camera.getCameraOrientation().equals(savedView, Ogre::Degree(0.05f)));
  EXPECT_TRUE((camera.getCameraPosition() - player->getPosition()).positionEquals(savedOffset, 1e-3f));
  EXPECT_NEAR(camera.direction.y, pitch, 1e-5f);

  struct Case {
    const char* saved;
    float heading;
  };
  // Each case follows the one before; one that is no number keeps what that one gave.
  const Case cases[] = {{"45", 45},   {"359.5", 359.5f}, {"0", 0},      {"720", 0},
                        {"-90", 270}, {"nan", 270},      {"inf", 270},  {"180", 180}};
  for (const Case& c : cases) {
    std::string text = saved();
    const std::size_t value = text.find("Kurs=\"") + 6;
    text.replace(value, text.find('"', value) - value, c.saved);
    writeFileBytes(save / "Spieler.XML", text);
    const float pitch = camera.direction.y;
    ASSERT_TRUE(loadAll());
    EXPECT_LE(apart(player->Kurs, c.heading), 0.01f) << c.saved << ": " << player->Kurs;
    EXPECT_GE(player->Kurs, 0.0f) << c.saved;
    EXPECT_LT(player->Kurs, 360.0f) << c.saved;
    EXPECT_LE(apart(lookingHeading(camera), c.heading), 0.01f) << c.saved;
    EXPECT_NEAR(camera.direction.y, pitch, 1e-5f) << c.saved;
    player->directionBits = 1;
    Ogre::Vector3 walk;
    ASSERT_TRUE(player->getMoveDirection(walk));
    player->directionBits = 0;
    EXPECT_LE(apart(std::atan2(-walk.x, walk.z) * 57.29578f, c.heading), 0.01f) << c.saved;
    // A small move of the mouse goes on from the loaded heading.
    camera.rotate(2, 1);
    EXPECT_LE(apart(player->Kurs, c.heading + 0.6f), 0.01f) << c.saved;
    camera.rotate(-2, -1);
  }
}

TEST_F(PlayerWorld, AfterTheFightTheSectorMusicComesBack) {
  player = makePlayer();
  game.soundManager = std::make_unique<kelvanor::SoundManager>(nullptr);
  kelvanor::SoundManager& sound = *game.soundManager;
  sound.battleMusic = true;
  sound.musicName = "Data/SFX/Musik/Holzfaellerdorf.ogg";
  game.playerServices.sound = &sound;
  player->battle = true;
  player->resumeLevelMusic();
  EXPECT_FALSE(player->battle);
  EXPECT_FALSE(sound.battleMusic);
  EXPECT_EQ(sound.musicName, "Data/SFX/Musik/Holzfaellerdorf.ogg");
  game.playerServices.sound = nullptr;
  game.soundManager.reset();
}

}  // namespace
