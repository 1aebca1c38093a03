// Creatures in a headless world: their set-up, wandering, noticing, chasing, the blows between
// them and the player, deaths, corpses and the targets they drop.
#include <gtest/gtest.h>

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>

#include "Creatures/AnimationController.h"
#include "Creatures/Combat.h"
#include "CreatureWorld.h"
#include "Items/Item.h"
#include "Platform/Random.h"
#include "Serializer/InputLoader.h"
#include "Serializer/OutputWriter.h"
#include "Sound/SoundManager.h"
#include <OgreAnimationState.h>
#include "support/LogEntries.h"

namespace kelvanor {
namespace {

using test::CreatureWorld;

// A figure whose set-up failed has no animation; it counts as playing nothing, so a check fails
// instead of reading through a null pointer.
bool plays(const Figur& f, AnimationName name) { return f.animation && f.animation->isPlaying(name); }

class Creatures : public CreatureWorld {};

TEST_F(Creatures, SetUpFromTheCreatureFile) {
  // The arguments are the kind, x, z and the start height. The creature begins 0.5 above the
  // ground and is expected on it further down.
  Figur* f = creature("Beute", 10, 20, 0.5f);
  EXPECT_EQ(f->aiState, AiIdle);
  EXPECT_EQ(f->state, life::Alive);
  EXPECT_EQ(f->getKind(), "Beute");
  EXPECT_EQ(f->Name, L"Beutetier") << "the name list's name";
  EXPECT_EQ(f->maxHitPoints, 40);
  EXPECT_EQ(f->Trefferpunkte, 40);
  EXPECT_FLOAT_EQ(f->viewRange, 10);
  EXPECT_FLOAT_EQ(f->hitRange, 1.5f);
  EXPECT_EQ(f->soundPath, L"Data\\SFX\\Sound\\spinne.wav");
  EXPECT_FALSE(f->hostile) << "the sector record makes it hostile";
  // Stops the test here if the loot is missing, since the next line reads the first item.
  ASSERT_EQ(f->backpack.size(), 1u);
  EXPECT_EQ(f->backpack[0]->definitionName, L"Items\\Spinnenbein.txt");
  EXPECT_FLOAT_EQ(f->Traglast, 0) << "loot adds no load";
  EXPECT_TRUE(plays(*f, AnimationName::Idle));
  EXPECT_NEAR(f->position.y, 0, 1e-4) << "on the ground found below";
  EXPECT_NEAR(f->node()->getPosition().distance(Ogre::Vector3(10, 0, 20)), 0, 1e-4);
  EXPECT_FLOAT_EQ(f->targetDistance, 0) << "no wander area yet";

  // YOffset raises the model twice at the start (and once as soon as it walks).
  Figur* hover = creature("Schwebend", 0, 0, 3.0f);
  // The start height of 3 leaves no trace: the ground lies at 0, and only the raise of the model
  // is added to it.
  EXPECT_NEAR(hover->position.y, 1.0f, 1e-4);
  EXPECT_NEAR(hover->node()->getPosition().y, 1.0f, 1e-4);

  Figur* unnamed = creature("Namenlos", 0, 5);
  EXPECT_EQ(unnamed->Name, L"Monster") << "a name the list lacks";
}

// Each row breaks one thing. Besides the false result, the figure must be left as it was built:
// unset, with neither model nor animation, so that nothing half made is left to update.
TEST_F(Creatures, CreatureFilesThatMakeNoCreature) {
  struct Case {
    const char* what;
    std::string kind, file;
  } cases[] = {
      {"a value out of range", "Zustark", test::TestCreatureFile},
      {"a value beyond 16 bits, which must not wrap into the range", "Riesig", test::TestCreatureFile},
      {"a mesh that is missing", "OhneModell", test::TestCreatureFile},
      {"a kind the file lacks", "Niemand", test::TestCreatureFile},
      {"a file that is missing", "Beute", "XML\\Figuren\\Fehlt.xml"},
      {"no file at all", "Beute", ""},
  };
  for (const Case& c : cases) {
    Figur f;
    // A new figure with its own model name is used for each row, and the valid height and services
    // leave the row's kind or file as the reason for the refusal.
    EXPECT_FALSE(f.initFromXml(c.kind, std::string("Bad_") + c.kind, 0, 0.5f, 0, services(), c.file)) << c.what;
    EXPECT_EQ(f.aiState, AiUnset) << c.what;
    EXPECT_EQ(f.entity, nullptr) << c.what;
    EXPECT_EQ(f.animation, nullptr) << c.what;
  }
  Figur f;
  EXPECT_FALSE(f.initFromXml("Beute", "NoGame", 0, 0.5f, 0, nullptr, test::TestCreatureFile));
  // A name another model bears already.
  creature("Beute", 0, 0);
  // Model names are unique within an Ogre scene. The creature made just above is the last in the
  // centre's list, so this borrows its name and expects a plain false rather than an exception.
  Figur twin;
  EXPECT_FALSE(twin.initFromXml("Beute", centre().figures.back()->entity->getName(), 0, 0.5f, 0, services(),
                                test::TestCreatureFile));
}

// A character made from a record has no kind and no alert sound, unlike one from a creature file.
// Its wander area shrinks to the point where it stands.
TEST_F(Creatures, CharactersSetUpFromTheirRecord) {
  Figur* c = character("Bauer", 4, -6);
  EXPECT_EQ(c->aiState, AiIdle);
  EXPECT_EQ(c->Name, L"Bauer");
  EXPECT_EQ(c->getKind(), "");
  EXPECT_TRUE(c->soundPath.empty()) << "silent";
  EXPECT_NEAR(c->position.y, 0, 1e-4);
  // The area holds least x, least z, greatest x and greatest z. Here both corners are (4, -6), so
  // it has no width, and the target distance stays 0.
  EXPECT_FLOAT_EQ(c->wanderArea[0], 4);
  EXPECT_FLOAT_EQ(c->wanderArea[2], 4);
  EXPECT_FLOAT_EQ(c->wanderArea[1], -6);
  EXPECT_FLOAT_EQ(c->wanderArea[3], -6);
  EXPECT_FLOAT_EQ(c->targetDistance, 0);
  EXPECT_TRUE(plays(*c, AnimationName::Idle));

  Figur_Init start;
  start.services = services();
  start.entityName = "Zu_stark";
  start.meshFile = "Mensch.mesh";
  // The one value out of range; the other attributes are a valid 10 and the sizes a valid 1, so
  // the refusal can be put down to it.
  start.Kraft = 21;  // the sector file allows up to 100, the creature base 20
  start.Gewandtheit = start.Konstitution = start.Konzentration = start.Weisheit = start.Charisma = 10;
  start.Groesse = start.Breite = start.Gewicht = 1;
  Figur rejected;
  EXPECT_FALSE(rejected.initFromLevel(start));
  EXPECT_EQ(rejected.entity, nullptr);
  start.services = nullptr;
  EXPECT_FALSE(rejected.initFromLevel(start));
}

// Targets are drawn as least + draw * width / 32768 on each axis. As a draw is below 32768, the
// lower edge can be hit and the upper one cannot, hence GE and LT below.
TEST_F(Creatures, WanderTargetsStayInsideTheirRectangle) {
  Figur* f = creature("Beute", 0, 0);
  const float area[4] = {-20, 10, 30, 14};
  std::copy(area, area + 4, f->wanderArea);
  for (int i = 0; i < 200; ++i) {
    f->pickWanderTarget();
    ASSERT_GE(f->moveTarget.x, -20);
    ASSERT_LT(f->moveTarget.x, 30);
    ASSERT_GE(f->moveTarget.z, 10);
    ASSERT_LT(f->moveTarget.z, 14);
    EXPECT_NEAR(f->moveTarget.y, 0, 1e-4) << "on the ground";
    // The creature stands at the origin and doesn't move in this loop, so the horizontal distance
    // is just the length of the target's x and z.
    EXPECT_NEAR(f->targetDistance, std::hypot(f->moveTarget.x, f->moveTarget.z), 1e-3);
  }
  // The first two draws of seed 1 (41 and 18467) give the first target.
  platform::seedRandom(1);
  f->pickWanderTarget();
  // x is drawn before z. With the area 50 wide and 4 deep this gives -20 + 0.063 = -19.937 and 10
  // + 2.254 = 12.254; swapped draws would give other values.
  EXPECT_NEAR(f->moveTarget.x, -20 + 41 * 50.0f / 32768, 1e-4);
  EXPECT_NEAR(f->moveTarget.z, 10 + 18467 * 4.0f / 32768, 1e-4);

  // A rectangle 0.05 wide: no wandering, and nothing is drawn.
  const float thin[4] = {0, 0, 0.05f, 10};
  // One thin side is enough to rule wandering out, although the other is 10 long.
  std::copy(thin, thin + 4, f->wanderArea);
  // Seeded again so that the number read at the end shows whether a draw was used up: 41 is the
  // first of this seed, and any draw in between would have taken it.
  platform::seedRandom(1);
  const Ogre::Vector3 before = f->moveTarget;
  f->pickWanderTarget();
  EXPECT_FLOAT_EQ(f->targetDistance, 0);
  EXPECT_EQ(f->moveTarget, before);
  EXPECT_EQ(platform::randomNumber(), 41);
}

// Runs the way from idle to walking and back to idle through whole frames, so that thinking, state
// and movement have to work together.
TEST_F(Creatures, WandersToItsTargetAndIdlesThere) {
  Figur* f = creature("Beute", 0, 0);
  f->setMoveTarget(6, 0);
  ASSERT_FLOAT_EQ(f->targetDistance, 6);
  frame();  // idle: the target is more than 2 away
  EXPECT_EQ(f->aiState, AiWalking);
  EXPECT_TRUE(plays(*f, AnimationName::Walk));
  // 6 units at 0.2 a frame take about 30 frames. The limit of 60 leaves room and ends the test if
  // the creature never arrives.
  for (int i = 0; i < 60 && f->aiState == AiWalking; ++i) frame();  // 2 per second, 0.1 s a frame
  EXPECT_EQ(f->aiState, AiIdle);
  // The tolerance is one frame's step, 0.2.
  EXPECT_NEAR(f->position.x, 6, 0.2);
  EXPECT_NEAR(f->position.y, 0, 1e-4);
  EXPECT_NEAR(f->heading, 90, 1e-3) << "walking along +x";
}

// Headings are degrees that start at -z and grow through +x (90), +z (180) and -x (270). Straight
// along -z comes out as 360, not 0, and the narrow tolerance would refuse a 0.
TEST_F(Creatures, HeadingFollowsTheWayToTheTarget) {
  struct Case {
    float x, z, heading;
  } cases[] = {{5, 0, 90}, {0, 5, 180}, {-5, 0, 270}, {0, -5, 360}, {5, 5, 135}, {-5, -5, 315}};
  Figur* f = creature("Beute", 0, 0);
  for (const Case& c : cases) {
    // Back to the origin before each case, because move() may have shifted the creature and the
    // case's x and z are meant as the direction from where it stands.
    f->position = Ogre::Vector3(0, 0, 0);
    f->setMoveTarget(c.x, c.z);
    f->move();
    EXPECT_NEAR(f->heading, c.heading, 1e-3) << c.x << "," << c.z;
    // The model's front (−Z) looks along the way.
    const Ogre::Vector3 front = f->node()->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    // The front must be the way scaled to length 1: for (5, 5) that is 5 / 7.071 = 0.707 on both
    // axes.
    EXPECT_NEAR(front.x, c.x / std::hypot(c.x, c.z), 1e-3);
    EXPECT_NEAR(front.z, c.z / std::hypot(c.x, c.z), 1e-3);
  }
}

// On top of its target a creature has a way of length zero, which points nowhere. move() must then
// set the distance to 0 and leave the heading and the model's turn as they were.
TEST_F(Creatures, ATeleportOntoTheTargetKeepsTheHeading) {
  Figur* f = creature("Beute", 0, 0);
  f->setMoveTarget(0, 8);
  f->move();
  // Both are taken after the first move(), when the creature has already turned towards +z; a
  // reset to the starting direction would therefore show.
  const float heading = f->heading;
  const Ogre::Quaternion turned = f->node()->getOrientation();
  f->position = f->moveTarget;  // as a script's teleport does; the target distance is still 8
  f->move();
  EXPECT_FLOAT_EQ(f->targetDistance, 0);
  EXPECT_FLOAT_EQ(f->heading, heading);
  EXPECT_TRUE(f->node()->getOrientation().equals(turned, Ogre::Radian(1e-4)));
}

TEST_F(Creatures, WhereTheGroundEndsTheHeightStays) {
  Figur* f = creature("Beute", 990, 0);  // the ground reaches to 1000
  f->setMoveTarget(1100, 0);
  // 120 frames at 0.2 each are about 24 units, from 990 to about 1014, so the creature spends many
  // frames past the edge at 1000.
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_GT(f->position.x, 1010);
  EXPECT_NEAR(f->position.y, 0, 1e-4) << "no endless rise over the edge";
  // A new target out there keeps its height too.
  f->setMoveTarget(1200, 0);
  EXPECT_NEAR(f->moveTarget.y, 0, 1e-4);
}

// The view range of this kind is 10, and the comparison is strict: a player at exactly 10 is not
// seen. Noticing sets the creature's alert and its target, the player's battle flag and the battle
// music together.
TEST_F(Creatures, HostileCreaturesNoticeThePlayerInsideTheirView) {
  struct Case {
    float distance;
    bool noticed;
  } cases[] = {{9.9f, true}, {10.0f, false}, {12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // Player, sound and device are shared by the cases, so what the case before has set is cleared
    // first. Otherwise the last two cases would still find the battle of the first.
    player->battle = false;
    sound->battleMusic = false;
    device->effects.clear();
    Figur* f = creature("Beute", 20, 20, 0.9f);
    f->hostile = true;
    f->position.y = 0.9f;  // level with the player's centre: the distance is horizontal
    placePlayer(20 + c.distance, 20);
    // Called directly instead of through a frame, so that only the noticing is tested and the
    // creature doesn't walk meanwhile.
    f->think(centre().figures);
    EXPECT_EQ(f->alert, c.noticed);
    EXPECT_EQ(f->targetsPlayer, c.noticed);
    EXPECT_EQ(player->battle, c.noticed);
    EXPECT_EQ(sound->battleMusic, c.noticed);
    if (c.noticed) {
      EXPECT_NEAR(f->moveTarget.x, 20 + c.distance, 1e-4) << "it runs to the player";
      // The creature's own path is written with backslashes, but the device receives it with
      // forward slashes. Exactly one sound is expected.
      EXPECT_EQ(effectPaths(), std::vector<std::string>{"Data/SFX/Sound/spinne.wav"});
    }
    f->position.x = -500;  // out of the way of the next case
  }
}

// Covers a whole engagement: the player stands 6 away, inside the view of 10 but outside the
// attack range of 1.5, so the creature has to run up before it can strike.
TEST_F(Creatures, ChasesAndStrikesThePlayerAndGivesUpOutOfView) {
  Figur* f = creature("Beute", 0, 0);
  f->hostile = true;
  placePlayer(6, 0);
  // High enough that the first blow cannot kill, so that the player is still alive for the second
  // half, where the creature lets go.
  player->Trefferpunkte = 1000;
  // Covering the 4.5 units to the attack range takes about 23 frames. The rest of the 80 leaves
  // time for the swing and for blows that miss.
  for (int i = 0; i < 80 && player->Trefferpunkte == 1000; ++i) frame();
  EXPECT_LT(player->Trefferpunkte, 1000) << "it came and struck";
  EXPECT_EQ(f->aiState, AiFighting);
  EXPECT_LE(f->targetDistance, f->hitRange);
  EXPECT_NE(std::find(effectPaths().begin(), effectPaths().end(), "Data/SFX/Sound/hurt_au.wav"),
            effectPaths().end());

  // Out of view it lets go, and the sector music comes back.
  placePlayer(40, 0);
  // One frame is enough: a creature that thinks with the player out of view ends its alert, and
  // the battle flag and music go with it.
  frame();
  EXPECT_FALSE(f->alert);
  EXPECT_FALSE(f->targetsPlayer);
  EXPECT_FALSE(player->battle);
  EXPECT_FALSE(sound->battleMusic);
}

// The volume is 5 less the squared distance over 2500, held at 0 from below: at 100 away 5 - 4 =
// 1, at 200 away 5 - 16 = -11, which becomes 0.
TEST_F(Creatures, AlertSoundFadesWithDistance) {
  Figur* f = creature("Beute", 0, 0);
  placePlayer(100, 0);
  // Level with the player's centre. A height difference of 0.9 would add 0.81 to the squared
  // distance and take about 0.0003 off the volume, too much for the exact float check.
  f->position.y = 0.9f;
  f->setAlert(true);
  ASSERT_EQ(device->effects.size(), 1u);
  EXPECT_FLOAT_EQ(device->effects[0]->volume, 1.0f) << "5 - 100 * 100 / 2500";
  placePlayer(200, 0);
  // A second alert plays the sound again although the creature is already alert.
  f->setAlert(true);
  ASSERT_EQ(device->effects.size(), 2u);
  EXPECT_FLOAT_EQ(device->effects[1]->volume, 0.0f) << "never below 0";
  // Differs from fading out: far away a sound is still started at volume 0, but with the
  // creature's own volume at 0 none is started.
  f->soundVolume = 0;
  f->setAlert(true);
  EXPECT_EQ(device->effects.size(), 2u) << "volume 0 is silent";
  player->state = life::Dead;
  f->setAlert(false);
  EXPECT_TRUE(f->alert) << "nothing changes once the player is dead";
}

TEST_F(Creatures, TheCampsFightEachOther) {
  Figur* wolf = creature("Beute", 0, 0);
  wolf->hostile = true;
  Figur* other = creature("Beute", 3, 0);
  other->hostile = true;
  // Far outside any view, so that the player can't be what the creatures notice.
  placePlayer(500, 500);
  wolf->think(centre().figures);
  EXPECT_FALSE(wolf->alert) << "the same camp never engages";

  Figur* guard = character("Wache", 0, 8);
  // Only the height changes in the next steps; the horizontal distance stays at 8. The limit is
  // the attack range of the one who looks, so with 1.8 a difference of 1.9 hides the wolf and 1.7
  // shows it.
  guard->position.y = wolf->position.y + 1.9f;  // higher than its attack range of 1.8
  guard->think(centre().figures);
  EXPECT_FALSE(guard->alert);
  guard->position.y = wolf->position.y + 1.7f;
  guard->think(centre().figures);
  EXPECT_TRUE(guard->alert);
  EXPECT_EQ(guard->targetFigur, wolf) << "the first of the other camp in the list";
  EXPECT_FALSE(guard->targetsPlayer);

  // The hostile creature sees the character the other way round, within its own attack range.
  guard->position.y = wolf->position.y + 1.4f;
  // The wolf's attack range is 1.5, shorter than the guard's, so the guard is first lowered to 1.4
  // above it.
  wolf->think(centre().figures);
  EXPECT_EQ(wolf->targetFigur, guard);
}

TEST_F(Creatures, AKillWithLootMakesACorpseAndGivesExperience) {
  struct Case {
    const char* kind;
    bool corpse;
  } cases[] = {{"Beute", true}, {"Arm", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    player->EP = 0;
    device->effects.clear();
    Figur* f = creature(c.kind, 0, -2);
    placePlayer(0, 0);
    faceEachOther(*f);
    player->attackFlag = true;
    f->hostile = true;
    f->alert = true;
    f->targetsPlayer = true;
    f->think(centre().figures);
    ASSERT_EQ(f->action, ActionTakeBlow);
    const std::string console = consoleOf([&] { f->updateState(f->action); });
    EXPECT_EQ(f->aiState, AiDying);
    EXPECT_TRUE(plays(*f, AnimationName::Die));
    EXPECT_FALSE(player->attackFlag) << "the swing has landed";
    EXPECT_FLOAT_EQ(player->EP, 5) << "40 hit points x 0.125";
    EXPECT_FALSE(f->targetsPlayer);
    EXPECT_NE(console.find("Gegner Tod...\n"), std::string::npos);
    EXPECT_EQ(effectPaths(), std::vector<std::string>{"Data/SFX/Sound/sword_touch.mp3"});
    const bool isCorpse = std::any_of(centre().corpses.begin(), centre().corpses.end(),
                                      [f](const std::unique_ptr<Corpse>& k) { return k->figur == f; });
    EXPECT_EQ(isCorpse, c.corpse);
    EXPECT_EQ(centre().corpses.size(), c.corpse ? 1u : 0u);
    centre().corpses.clear();
    f->position.x = -500;
  }
}

TEST_F(Creatures, AFelledBlueFirFallsOverOnlyWithLoot) {
  for (bool loot : {true, false}) {
    Figur* tree = creature("TanneBlau", 0, -2.5f);
    if (!loot) tree->discardBackpack();
    placePlayer(0, 0);
    faceEachOther(*tree);
    const Ogre::Quaternion standing = tree->node()->getOrientation();
    player->attackFlag = true;
    tree->receivePlayerAttack();
    ASSERT_EQ(tree->aiState, AiDying);
    Ogre::Quaternion fallen(1, 1.5f, 0, 0);
    fallen.normalise();
    // The kill's frame, and the frames after it while "die" plays and holds its last pose: the
    // dying tree is not turned back to where it was heading.
    for (int i = 0; i < 30; ++i) {
      SCOPED_TRACE("frames after the kill: " + std::to_string(i));
      if (loot) {
        EXPECT_TRUE(tree->node()->getOrientation().equals(fallen, Ogre::Radian(1e-4)));
        Ogre::Radian angle;
        Ogre::Vector3 axis;
        tree->node()->getOrientation().ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle.valueDegrees(), 112.62, 0.01);
        EXPECT_NEAR(axis.x, 1, 1e-4);
      } else {
        EXPECT_TRUE(tree->node()->getOrientation().equals(standing, Ogre::Radian(1e-4)));
      }
      frame();
    }
    ASSERT_EQ(tree->aiState, AiDying);
    tree->position.x = -500;
  }
}

// The player's direction has to lie close enough to the creature: 20 degrees off still lands, 30
// does not, on either side.
TEST_F(Creatures, ThePlayersBlowLandsOnlyWhenFacingTheCreature) {
  Figur* f = creature("Beute", 0, -2);
  placePlayer(0, 0);
  f->setMoveTarget(0, 0);
  f->move();
  struct Case {
    float turn;  // degrees away from facing it
    bool lands;
  } cases[] = {{30, false}, {-30, false}, {20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    // The case that lands costs hit points and changes the state, so both are set anew. 1000
    // points also keep the blow from killing.
    f->Trefferpunkte = 1000;
    f->aiState = AiIdle;
    facePlayerTo(*f);
    // 360 is added first because fmod keeps the sign of its first argument: a course of 0 turned
    // by -30 must become 330, not -30.
    player->Kurs = std::fmod(player->Kurs + c.turn + 360, 360.0f);
    player->attackFlag = true;
    f->receivePlayerAttack();
    EXPECT_EQ(player->attackFlag, !c.lands) << "a swing at air stays pending";
    EXPECT_EQ(f->Trefferpunkte < 1000, c.lands);
  }
  // Facing it, but no swing pending: nothing happens.
  facePlayerTo(*f);
  player->attackFlag = false;
  f->Trefferpunkte = 1000;
  f->receivePlayerAttack();
  EXPECT_EQ(f->Trefferpunkte, 1000);
}

// A second blow during the hit animation still counts, but neither restarts the animation nor
// prints its line again, so quick blows don't hold the creature at the first pose.
TEST_F(Creatures, AHitWhileHitCostsHitPointsButKeepsTheAnimation) {
  Figur* f = creature("Beute", 0, -2);
  placePlayer(0, 0);
  faceEachOther(*f);
  f->Trefferpunkte = 1000;
  player->Waffenschaden = 1;  // 1 x 10 / 5 x 10 = 20
  player->attackFlag = true;
  std::string console = consoleOf([&] { f->receivePlayerAttack(); });
  EXPECT_EQ(f->aiState, AiHit);
  EXPECT_EQ(f->Trefferpunkte, 980);
  EXPECT_TRUE(plays(*f, AnimationName::Hit));
  EXPECT_NE(console.find("Gegner getroffen...\n"), std::string::npos);
  for (int i = 0; i < 2; ++i) events::eventManager->onFrame.fire();  // the hit animation runs on
  Ogre::AnimationState* hit = f->entity->getAnimationState("hit");
  const float playedFor = hit->getTimePosition();
  // Without this the last check would prove nothing: if the animation had not moved on, a restart
  // would show the same time of 0.
  ASSERT_GT(playedFor, 0);
  player->attackFlag = true;
  console = consoleOf([&] { f->receivePlayerAttack(); });
  EXPECT_EQ(f->Trefferpunkte, 960);
  EXPECT_EQ(console, "") << "no second line";
  EXPECT_FLOAT_EQ(hit->getTimePosition(), playedFor) << "not started again";
}

// A blow that comes to 0 damage is treated as a miss: no hit points lost, no change of state, and
// the swoosh instead of the sound of a touch.
TEST_F(Creatures, MissesAndEmptyBlowsSwoosh) {
  Figur* f = creature("Beute", 0, -2);
  placePlayer(0, 0);
  faceEachOther(*f);
  player->Waffenschaden = 0;
  player->attackFlag = true;
  f->receivePlayerAttack();
  EXPECT_EQ(f->aiState, AiIdle);
  EXPECT_EQ(f->Trefferpunkte, 40);
  EXPECT_EQ(effectPaths(), std::vector<std::string>{"Data/SFX/Sound/sword_swoosh.wav"});
}

TEST_F(Creatures, CreatureBlowsOnThePlayer) {
  Figur* f = creature("Beute", 0, -1);
  f->hostile = true;
  f->targetsPlayer = true;
  f->alert = true;
  f->Waffentraining = 100;  // never misses
  f->Waffenschaden = 2;     // 2 x 5 / 10 x 10 = 10
  // 25 is no multiple of the 10 points a blow costs, so the third one goes past zero: 25, 15, 5,
  // -5. The points are not held at 0.
  player->Trefferpunkte = 25;
  f->strike();
  f->strike();
  EXPECT_EQ(player->Trefferpunkte, 5);
  EXPECT_EQ(player->state, life::Alive);
  f->strike();
  // The killing blow marks the death in two places, state and dead, and plays the death sound
  // instead of a third cry.
  EXPECT_EQ(player->state, life::Dead);
  EXPECT_TRUE(player->dead);
  EXPECT_EQ(effectPaths(), (std::vector<std::string>{"Data/SFX/Sound/hurt_au.wav", "Data/SFX/Sound/hurt_au.wav",
                                                      "Data/SFX/Sound/die.ogg"}));
  // On a dead player it lets go, without a roll.
  platform::seedRandom(1);
  // The player's points stay at -5 and the next number is still the first of the seed, so the
  // creature let go before it rolled for a hit.
  f->strike();
  EXPECT_FALSE(f->targetsPlayer);
  EXPECT_EQ(player->Trefferpunkte, -5);
  EXPECT_EQ(platform::randomNumber(), 41);
}

// Dying and being dead are two steps. The blow sets AiDying, and life ends only when the state
// machine finds no animation playing, which for a kind without "die" is the very next frame.
TEST_F(Creatures, KilledWithoutADieAnimationItIsDeadTheNextFrame) {
  Figur* f = creature("OhneTod", 0, -2);
  placePlayer(0, 0);
  faceEachOther(*f);
  player->attackFlag = true;
  f->receivePlayerAttack();
  EXPECT_EQ(f->aiState, AiDying);
  EXPECT_EQ(f->state, life::Alive);
  frame();
  EXPECT_EQ(f->aiState, AiDead);
  EXPECT_EQ(f->state, life::Dead);

  // With "die" the last pose holds: it stays dying.
  Figur* g = creature("Beute", 0, -2);
  faceEachOther(*g);
  player->attackFlag = true;
  g->receivePlayerAttack();
  // Five seconds of frames. A held last pose counts as playing, so the step from dying to dead is
  // never taken here.
  for (int i = 0; i < 50; ++i) frame();
  EXPECT_EQ(g->aiState, AiDying);
  EXPECT_EQ(g->state, life::Alive);
}

TEST_F(Creatures, BlowsBetweenCreatures) {
  Figur* guard = character("Wache", 0, 0);
  Figur* prey = creature("Beute", 0, 1);
  prey->hostile = true;
  guard->targetFigur = prey;
  guard->Waffentraining = 100;
  guard->Waffenschaden = 1;  // 1 x 10 / 5 x 10 = 20
  prey->aiState = AiIdle;
  guard->strike();
  // 40 - 20 leaves 20, and the second blow below brings it to exactly 0, which already counts as
  // killed.
  EXPECT_EQ(prey->Trefferpunkte, 20);
  EXPECT_EQ(prey->aiState, AiHit);
  EXPECT_TRUE(prey->alert) << "struck, it is engaged";
  EXPECT_TRUE(plays(*prey, AnimationName::Hit));
  // Drops the sounds of the first blow, so the loop at the end looks at the killing blow alone.
  device->effects.clear();
  prey->targetsPlayer = true;  // it had been after the player
  player->battle = true;
  guard->strike();
  EXPECT_EQ(prey->aiState, AiDying);
  EXPECT_EQ(guard->targetFigur, nullptr);
  EXPECT_FALSE(prey->targetsPlayer) << "the dead fight nobody";
  EXPECT_FALSE(player->battle) << "no enemy is left: the sector music comes back";
  EXPECT_TRUE(centre().corpses.empty()) << "killed by a creature: no corpse";
  EXPECT_FLOAT_EQ(player->EP, 0);
  // The sword sounds belong to the player's blows, and none may be heard when creatures fight each
  // other.
  for (const std::string& path : effectPaths()) EXPECT_EQ(path.find("sword"), std::string::npos) << path;
}

TEST_F(Creatures, ADeadTargetIsDroppedLikeADyingOne) {
  for (int32_t targetState : {AiDying, AiDead}) {
    // The state's number is part of the name because the first pass's guard still exists and two
    // models cannot share a name.
    Figur* guard = character("Wache" + std::to_string(targetState), 0, 0);
    Figur* prey = creature("OhneTod", 0, 3);
    guard->alert = true;
    guard->targetFigur = prey;
    prey->aiState = targetState;
    // Keeps state and life in the pairing the game produces: a dying creature is still Alive, and
    // only AiDead goes with Dead. A check of life alone would miss the dying target.
    prey->state = targetState == AiDead ? life::Dead : life::Alive;
    guard->think(centre().figures);
    EXPECT_EQ(guard->targetFigur, nullptr) << targetState;
    EXPECT_FALSE(guard->alert) << targetState;
    EXPECT_EQ(guard->action, ActionNone) << targetState;
    guard->position.x = prey->position.x = -500;
  }
}

TEST_F(Creatures, ACreatureWhoseTargetIsDeletedForgetsIt) {
  Figur* guard = character("Wache", 0, 0);
  Figur* prey = creature("Beute", 0, 3);
  guard->targetFigur = prey;
  guard->alert = true;
  // The player kills the prey; its corpse is cleared away after 300 seconds.
  placePlayer(0, 5);
  faceEachOther(*prey);
  player->attackFlag = true;
  prey->receivePlayerAttack();
  ASSERT_EQ(centre().corpses.size(), 1u);
  // Given up but not forgotten, as a creature whose target ran out of view keeps it.
  guard->targetFigur = prey;
  guard->alert = false;
  frameTime = 301;
  centre().update();
  EXPECT_TRUE(centre().corpses.empty());
  EXPECT_FALSE(centre().holds(prey));
  EXPECT_EQ(guard->targetFigur, nullptr);
  frameTime = 0.1f;
  guard->think(centre().figures);  // and goes on without it
  EXPECT_FALSE(guard->alert);
}

// One serialize() serves both directions. With a writer it puts the fields into the node; with a
// loader it logs an error and leaves the creature untouched.
TEST_F(Creatures, ACreatureIsWrittenButNeverRead) {
  Figur* f = creature("Beute", 0, 0);
  serialize::SerialNode written(L"Figur");
  serialize::OutputWriter<wchar_t> writer(&written);
  f->serialize(writer);
  std::string text;
  written.write(text);
  for (const char* key : {"Kraft", "Trefferpunkte", "Scale", "YOffset", "View", "Hit", "Name", "PathM"})
    EXPECT_NE(text.find(key), std::string::npos) << key;

  test::LogWatch log;
  const int16_t hitPoints = f->Trefferpunkte;
  // Set to a value that differs from the written one, so a read would show. The check that
  // hitPoints is not 3 keeps this true if the creature file changes.
  f->Trefferpunkte = 3;
  serialize::InputLoader<wchar_t> reader(&written);
  f->serialize(reader);
  EXPECT_EQ(f->Trefferpunkte, 3) << "nothing is read";
  EXPECT_NE(hitPoints, 3);
  const std::vector<test::LogEntry> expected = {
      {"ERROR", "Entities", 370, "Figur::serialize - Figur darf nicht gespeichert werden!"}};
  EXPECT_EQ(log.entries(), expected);
}

}  // namespace
}  // namespace kelvanor
