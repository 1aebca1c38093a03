#include "Creatures/Figur.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>

#include "Creatures/AnimationController.h"
#include "Creatures/Combat.h"
#include "Creatures/CreatureFile.h"
#include "Creatures/CreatureServices.h"
#include "Items/Item.h"
#include "Base/Logbuch.h"
#include "OgreFramework/OgreFramework.h"
#include "Platform/Console.h"
#include "Platform/Numbers.h"
#include "Platform/Random.h"
#include "Platform/TextCodec.h"
#include "Serializer/Exchanger.h"
#include "Sound/SoundManager.h"

namespace kelvanor {

namespace {

constexpr float RayLength = 1000.0f;
constexpr float DegreesPerRadian = 57.29578f;
constexpr float RadiansPerDegree = 0.0174533f;
constexpr float FacingWidth = 0.7853985f;  // 22.5 degrees either way
constexpr float ModelMass = 100001.0f;     // models of creatures have no body and do not fall

const char* const SwooshSound = "Data/SFX/Sound/sword_swoosh.wav";
const char* const TouchSound = "Data/SFX/Sound/sword_touch.mp3";
const char* const HurtSound = "Data/SFX/Sound/hurt_au.wav";
const char* const DieSound = "Data/SFX/Sound/die.ogg";

float squaredHorizontal(const Ogre::Vector3& a, const Ogre::Vector3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

void playSound(const CreatureServices* services, const std::string& file, float volume) {
  if (services && services->sound) services->sound->playSound(file, volume);
}

}  // namespace

Figur::Figur() = default;

Figur::~Figur() {
  animation.reset();
  entity.reset();
}

Ogre::SceneNode* Figur::node() const { return entity ? entity->getParentSceneNode() : nullptr; }

PlayerView* Figur::player() const { return services ? services->player : nullptr; }

bool Figur::playerDead() const {
  PlayerView* p = player();
  return p && p->creature().state == life::Dead;
}

void Figur::resetWorkingFields() {
  position = moveTarget = Ogre::Vector3::ZERO;
  orientationAngles[0] = orientationAngles[1] = orientationAngles[2] = 0;
  hitRange = viewRange = yOffset = soundVolume = yawOffset = 0;
  alert = hostile = targetsPlayer = false;
  targetFigur = nullptr;
  // Far beyond the distances at which think() and move() take a target as reached, until a real
  // one is set.
  targetDistance = 99999;
}

// Distance down to the ground, or a negative number when the ray finds none; callers then keep the
// height they have.
float Figur::groundDistance(float x, float y, float z) const {
  if (!services) return -1;
  return castOrMiss(services->ray, Ogre::Vector3(x, y, z), Ogre::Vector3::NEGATIVE_UNIT_Y, RayLength,
                    RayFaces::Both);
}

bool Figur::createModel(const std::string& entityName, const std::string& mesh,
                        const Ogre::Vector3& at, float pitch, float yaw, float roll) {
  OgreFramework* framework = OgreFramework::getSingletonPtr();
  if (!framework) return false;
  physics::Body* noBody = nullptr;
  entity.reset(framework->createModel(noBody, entityName, mesh, at.x, at.y, at.z, scale.x, scale.y,
                                      scale.z, pitch, yaw, roll, false, 0, 0, 0, ModelMass));
  if (!entity) return false;
  const CreatureServices* s = services;
  animation = std::make_unique<AnimationController>(entity.get(),
                                                    [s] { return s ? frameSeconds(s->frameTime) : 0.0f; });
  return true;
}

void Figur::startAnimation(AnimationName name, bool loop) {
  if (!animation) return;
  // play() refuses an animation that is already enabled. Stopping everything first lets the same
  // one start again from its beginning, and does so without firing onAnimationStopped.
  animation->stopAll();
  animation->play(name, loop, 1, 1);
}

bool Figur::initFromXml(const std::string& kindName, const std::string& entityName, float x,
                        float y, float z, const CreatureServices* services_, const std::string& file) {
  resetWorkingFields();
  services = services_;
  if (!services || file.empty()) return false;

  const CreatureFile values = readCreatureFile(file, kindName);
  using platform::saturateToInt16;
  Lebewesen_Init start;
  start.Name = readCreatureName(nameListFile(services->language), values.name);
  start.Kraft = saturateToInt16(values.str);
  start.Gewandtheit = saturateToInt16(values.dex);
  start.Konstitution = saturateToInt16(values.con);
  start.Konzentration = saturateToInt16(values.ctr);
  start.Weisheit = saturateToInt16(values.wis);
  start.Charisma = saturateToInt16(values.cha);
  start.Groesse = values.size;
  start.Breite = values.width;
  start.Gewicht = values.weight;
  start.Laufgeschwindigkeit = values.walk;
  start.Renngeschwindigkeit = values.run;
  start.Feuerresistenz = saturateToInt16(values.feuerresistenz);
  start.Frostresistenz = saturateToInt16(values.kaelteresistenz);
  start.Blitzresistenz = saturateToInt16(values.elektroresistenz);
  start.Giftresistenz = saturateToInt16(values.giftresistenz);
  start.Magieresistenz = saturateToInt16(values.magieresistenz);
  start.Waffentraining = saturateToInt16(values.waffentraining);
  start.Waffenschaden = saturateToInt16(values.waffenschaden);
  start.RK = saturateToInt16(values.rk);
  if (init(start) != 0) return false;

  kind = kindName;
  position = Ogre::Vector3(x, y, z);
  action = ActionNone;
  alert = hostile = false;
  scale = Ogre::Vector3(values.scale);
  std::copy(values.aabb, values.aabb + 3, orientationAngles);
  yOffset = values.yOffset;
  viewRange = values.view;
  hitRange = values.hit;
  soundVolume = values.soundVolume;

  // Without ground below, the creature stands where it was put.
  const float d = groundDistance(x, y + 1.5f, z);
  const float ground = d < 0 ? y : y + 1.5f - d;
  if (!createModel(entityName, values.mesh, Ogre::Vector3(x, ground + yOffset, z),
                   orientationAngles[0], orientationAngles[1], orientationAngles[2])) {
    animation.reset();
    return false;
  }
  Ogre::SceneNode* n = node();
  n->translate(0, yOffset, 0);
  position.y = n->getPosition().y;

  soundPath = platform::cp1252ToWide(values.soundPath);
  moveTarget = position;
  pickWanderTarget();

  aiState = AiIdle;
  animation->play(AnimationName::Idle, true, 1, 1);

  for (const std::string& loot : values.lootItems) {
    if (loot.empty()) continue;
    if (Item* item = loadItem(loot)) backpack.push_back(item);
  }
  return true;
}

bool Figur::initFromLevel(Figur_Init& start) {
  resetWorkingFields();
  home = Ogre::Vector3::ZERO;
  std::fill(wanderArea, wanderArea + 4, 0.0f);
  if (!start.services) return false;
  services = start.services;
  if (init(start) != 0) return false;

  position = start.position;
  home = start.home;
  scale = start.scale;
  yOffset = start.yOffset;
  yawOffset = start.yawOffset;
  viewRange = start.viewRange;
  hitRange = start.hitRange;
  hostile = start.hostile;
  soundVolume = start.soundVolume;
  // The area is stored as low x, low z, high x, high z. Shrunk to one point it has no width, so
  // pickWanderTarget() sets the distance to 0 and the creature stays in place until it gets a real
  // area.
  wanderArea[0] = wanderArea[2] = position.x;
  wanderArea[1] = wanderArea[3] = position.z;
  alert = false;
  action = ActionNone;

  soundPath.clear();
  // A silent creature keeps an empty path; setAlert() wants both a volume and a path before it
  // plays anything.
  if (soundVolume > 0) soundPath = platform::cp1252ToWide(start.soundPath);

  const float d = groundDistance(position.x, position.y + 1.5f, position.z);
  position.y = (d < 0 ? position.y : position.y + 1.5f - d) + yOffset;

  if (!createModel(start.entityName, start.meshFile, position, 0, start.yaw, 0)) return false;
  moveTarget = position;
  pickWanderTarget();
  aiState = AiIdle;
  animation->play(AnimationName::Idle, true, 1, 1);
  return true;
}

void Figur::pickWanderTarget() {
  const float width = wanderArea[2] - wanderArea[0];
  const float depth = wanderArea[3] - wanderArea[1];
  // Catches corners in the wrong order too, as their difference is negative. Distance 0 makes
  // move() return at once.
  if (width < 0.1f || depth < 0.1f) {
    targetDistance = 0;
    return;
  }
  const int r1 = platform::randomNumber();
  const int r2 = platform::randomNumber();
  // With an area from x = 10 to x = 30, the random number 16384 gives 10 + 16384 * 20 / 32768 =
  // 20.
  const float x = wanderArea[0] + static_cast<float>(r1) * width / 32768.0f;
  const float z = wanderArea[1] + static_cast<float>(r2) * depth / 32768.0f;
  const float d = groundDistance(x, position.y + 3, z);
  // position.y already contains yOffset, so it is added only to a height newly measured. At height
  // 5, with d = 4 and yOffset 0.5, the target lies at 5 + 3 - 4 + 0.5 = 4.5.
  moveTarget = Ogre::Vector3(x, d < 0 ? position.y : position.y + 3 - d + yOffset, z);
  targetDistance = std::sqrt(squaredHorizontal(moveTarget, position));
}

void Figur::setMoveTarget(float x, float z) {
  const float d = groundDistance(x, position.y + 3, z);
  moveTarget = Ogre::Vector3(x, d < 0 ? position.y : position.y + 3 - d + yOffset, z);
  targetDistance = std::sqrt(squaredHorizontal(moveTarget, position));
}

void Figur::move() {
  if (targetDistance < 0.1f) return;
  Ogre::Vector3 d = moveTarget - position;
  targetDistance = std::sqrt(d.x * d.x + d.z * d.z);
  // The direction is divided by this distance below.
  if (targetDistance == 0) return;

  float a = std::atan2(d.z, d.x);
  if (a < 0) a += 2 * Ogre::Math::PI;
  // Degrees with a quarter turn added, so the value runs from 90 up to 450: a target along +x
  // gives 90, one along +z gives 180. It is not brought back under 360 here; isInFacingCone()
  // wraps it.
  heading = (a + 1.570795f) * DegreesPerRadian;

  d /= targetDistance;
  // In the other states the creature only turns towards its target. The step is frame time times
  // speed: 0.02 seconds at speed 3 moves it 0.06 units.
  if (aiState == AiWalking) {
    const float t = services ? frameSeconds(services->frameTime) : 0.0f;
    position.x += d.x * t * Laufgeschwindigkeit;
    position.z += d.z * t * Laufgeschwindigkeit;
    // Where no body lies below (a hole, the world's edge) the height stays.
    const float down = groundDistance(position.x, position.y + 1, position.z);
    if (down >= 0) position.y = position.y + 1 - down + yOffset;
  }

  // A dying creature stands where it fell and keeps the turn its death gave it: the look-at
  // would set the felled fir upright again.
  if (aiState == AiDying) return;
  Ogre::SceneNode* n = node();
  if (!n) return;
  // lookAt() sets the orientation anew, so the extra turn by yawOffset below does not add up from
  // call to call.
  n->lookAt(Ogre::Vector3(position.x + d.x, position.y, position.z + d.z), Ogre::Node::TS_WORLD,
            Ogre::Vector3::NEGATIVE_UNIT_Z);
  n->setFixedYawAxis(true);
  n->yaw(Ogre::Degree(yawOffset));
  n->setPosition(position);
}

void Figur::setAlert(bool on) {
  // With the player dead the alert is frozen: it can be neither raised nor dropped.
  if (playerDead()) return;
  alert = on;
  if (!on || soundVolume <= 0 || soundPath.empty()) return;
  const PlayerView* p = player();
  // Squared distance, taken off the volume after division by 2500. A volume of 1 is 0.75 at 25
  // units and silent from 50 units on.
  const float s = (targetsPlayer || !p) ? targetDistance * targetDistance
                                        : p->getPosition().squaredDistance(position);
  std::string path;
  platform::wideToCp1252(soundPath, path);
  if (path.size() > 200) path.resize(200);
  playSound(services, path, std::max(0.0f, soundVolume - s / 2500.0f));
}

void Figur::engagePlayer() {
  if (PlayerView* p = player()) p->startBattle();
  if (services && services->sound) services->sound->startBattleMusic();
}

void Figur::think(const std::vector<std::unique_ptr<Figur>>& figures) {
  action = ActionNone;
  if (aiState == AiDying) return;
  PlayerView* p = player();

  if (!alert) {
    if (targetDistance <= 0.2f && wanderArea[2] - wanderArea[0] > 0.1f &&
        wanderArea[3] - wanderArea[1] > 0.1f) {
      pickWanderTarget();
      return;
    }
    if (hostile && p && p->getPosition().squaredDistance(position) < viewRange * viewRange) {
      setAlert(true);
      targetFigur = nullptr;
      targetsPlayer = true;
      const Ogre::Vector3 at = p->getPosition();
      setMoveTarget(at.x, at.z);
      engagePlayer();
      return;
    }
    targetsPlayer = false;
    for (const std::unique_ptr<Figur>& other : figures) {
      Figur* b = other.get();
      if (b == this || b->hostile == hostile || b->aiState == AiDying || b->aiState == AiDead ||
          b->aiState == AiUnset) {
        continue;
      }
      const float dy = b->position.y - position.y;
      if (squaredHorizontal(b->position, position) < viewRange * viewRange &&
          dy * dy < hitRange * hitRange) {
        setAlert(true);
        targetsPlayer = false;
        targetFigur = b;
        setMoveTarget(b->position.x, b->position.z);
        break;
      }
    }
    return;
  }

  if (targetsPlayer) {
    if (!p || p->creature().state == life::Dead) {
      targetsPlayer = false;
      return;
    }
    const Ogre::Vector3 at = p->getPosition();
    setMoveTarget(at.x, at.z);
    if (targetDistance > viewRange) {
      alert = false;
      targetsPlayer = false;
      p->resumeLevelMusic();
      return;
    }
    if (targetDistance <= p->reach() && p->attacking()) {
      action = ActionTakeBlow;
      return;
    }
    if (targetDistance <= hitRange) action = ActionStrike;
    return;
  }

  // A target that is dying or already dead is dropped alike.
  if (!targetFigur || targetFigur->aiState == AiDying || targetFigur->aiState == AiDead) {
    if (!playerDead()) alert = false;
    targetFigur = nullptr;
    pickWanderTarget();
    return;
  }
  setMoveTarget(targetFigur->position.x, targetFigur->position.z);
  if (targetDistance > viewRange && !playerDead()) alert = false;
  if (p && p->attacking() && p->getPosition().distance(position) <= p->reach()) {
    action = ActionTakeBlow;
    if (hostile) {
      targetsPlayer = true;
      engagePlayer();
    }
  }
  const float reach = targetDistance - orientationAngles[0];
  if (action == ActionNone) {
    if (reach <= hitRange) action = ActionStrike;
  } else if (reach >= 1.5f * hitRange) {
    action = ActionNone;
  }
}

void Figur::updateState(int16_t currentAction) {
  if (!animation) return;
  // nextFigurStep() only decides; the changes are made below from the step it returns.
  const FigurStep step =
      nextFigurStep(aiState, currentAction, animation->getPlaying().empty(),
                    animation->isPlaying(AnimationName::Fight), targetDistance);
  if (step.receivePlayerAttack) {
    // The new state depends on the roll, so receivePlayerAttack() sets aiState and animation
    // itself and the rest of the step is left out.
    receivePlayerAttack();
    return;
  }
  if (step.strike) strike();
  if (step.pickWanderTarget) pickWanderTarget();
  aiState = step.aiState;
  if (step.start) startAnimation(*step.start, step.loop);
  // A kill only sets AiDying and starts the animation. The life state follows here, once the step
  // says that life ends.
  if (step.lifeEnds) state = life::Dead;
}

void Figur::receivePlayerAttack() {
  PlayerView* p = player();
  if (!p) return;
  // The creature must stand opposite to the player's view. With the player at 90 degrees and the
  // creature at 270, half a turn on gives 450, which wraps to 90 and lies between 67.5 and 112.5.
  // Outside the window the blow stays in the air for another creature.
  if (!isInFacingCone(p->heading() * RadiansPerDegree, heading * RadiansPerDegree, FacingWidth)) return;
  if (!p->attacking()) return;
  // Taken before the roll, so a miss uses the blow up too and it cannot count again in the next
  // round.
  p->blowTaken();

  switch (rollHit(this, &p->creature())) {
    case HitLanded:
      // The damage is already done; only the animation is not started over while the last hit
      // still plays.
      if (aiState == AiHit) return;
      startAnimation(AnimationName::Hit, false);
      aiState = AiHit;
      platform::consoleLine("Gegner getroffen...");
      playSound(services, TouchSound, 0.8f);
      return;
    case HitKilled:
      // An eighth of the full hit points as experience: 40 give 5.
      p->creature().EP += maxHitPoints * 0.125f;
      startAnimation(AnimationName::Die, false);
      aiState = AiDying;
      // Has to come before resumeLevelMusic(), or this creature would still count as fighting the
      // player.
      targetsPlayer = false;
      playSound(services, TouchSound, 0.8f);
      p->resumeLevelMusic();
      platform::consoleLine("Gegner Tod...");
      // Without loot there is neither a corpse nor a fall. The fir's quaternion, w = 1 and x =
      // 1.5, is a turn of 2 * atan(1.5), about 113 degrees around the x axis.
      if (!backpack.empty()) {
        if (services && services->addCorpse) services->addCorpse(*this);
        // The tree falls over; the node normalises the turn.
        if (kind == "TanneBlau" && node()) node()->setOrientation(Ogre::Quaternion(1, 1.5f, 0, 0));
      }
      return;
    // A miss and a blow without damage sound alike.
    default:
      playSound(services, SwooshSound, 0.8f);
      return;
  }
}

void Figur::strike() {
  if (targetsPlayer) {
    PlayerView* p = player();
    if (!p || p->creature().state == life::Dead) {
      targetsPlayer = false;
      return;
    }
    switch (rollHit(&p->creature(), this)) {
      case HitLanded:
        playSound(services, HurtSound, 1.0f);
        break;
      case HitKilled:
        playSound(services, DieSound, 1.0f);
        p->die();
        break;
      default:
        break;
    }
    return;
  }
  Figur* target = targetFigur;
  if (!target || target->aiState == AiDying || target->aiState == AiDead || target->state == 2) return;
  // Before the roll, so that a miss alerts the target as well.
  target->setAlert(true);
  switch (rollHit(target, this)) {
    case HitLanded:
      if (target->aiState == AiHit) return;
      target->startAnimation(AnimationName::Hit, false);
      target->aiState = AiHit;
      return;
    case HitKilled:
      if (target->aiState != AiDying) {
        target->startAnimation(AnimationName::Die, false);
        target->aiState = AiDying;
        // A dead creature fights the player no more, or the battle music would play on.
        if (target->targetsPlayer) {
          target->targetsPlayer = false;
          if (PlayerView* p = player()) p->resumeLevelMusic();
        }
      }
      // The next think() then finds no target, drops the alert unless the player is dead, and
      // picks a new place to wander to.
      targetFigur = nullptr;
      return;
    default:
      return;
  }
}

void Figur::forgetTarget(const Figur* gone) {
  // targetFigur is a plain pointer into another creature. The others must be told before one is
  // deleted, or think() would follow a dangling pointer.
  if (targetFigur == gone) targetFigur = nullptr;
}

void Figur::serialize(serialize::Exchanger<wchar_t>& e) {
  // Goes through in the writing direction only; otherwise an error is logged and the fields stay
  // as they are.
  if (!e.isWriting()) {
    Logbuch::writeError(370, "Figur::serialize - Figur darf nicht gespeichert werden!", "Entities");
    return;
  }
  Lebewesen::serialize(e);
  // One number stands for the scale, as in the creature file, where initFromXml() spreads it over
  // the three axes. An uneven scale from level data keeps only its x part.
  float scaleX = scale.x;
  e.exchange(scaleX, L"Scale");
  e.exchange(yOffset, L"YOffset");
  e.exchange(viewRange, L"View");
  e.exchange(hitRange, L"Hit");
  e.exchange(narrowName, L"Name");
  e.exchange(modelPath, L"PathM");
}

}  // namespace kelvanor
