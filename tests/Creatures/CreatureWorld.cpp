#include "CreatureWorld.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonManager.h>

#include <filesystem>
#include <functional>

#include "../World/HeadlessEngine.h"
#include "Base/EventManager.h"
#include "Physics/Body.h"
#include "Platform/Random.h"
#include "World/SectorFile.h"
#include "OgreFramework/OgreFramework.h"
#include "Sound/SoundManager.h"
#include "support/TestMeshes.h"
#include "support/TestSupport.h"
#include "support/ImageCodecSanitizer.h"

namespace kelvanor::test {
namespace fs = std::filesystem;

namespace {

// The sound shares its PlayedSound with the device's list, so a test can still read the volume
// after the game has dropped the sound. A volume of -1 there means none was set. It never reports
// that it is playing.
class NotedSound : public audio::Sound {
 public:
  explicit NotedSound(std::shared_ptr<PlayedSound> noted) : noted_(std::move(noted)) {}
  void play() override {}
  void stop() override {}
  bool isPlaying() const override { return false; }
  void setRepeat(bool) override {}
  bool getRepeat() const override { return false; }
  void setVolume(float v) override { noted_->volume = v; }
  float getVolume() const override { return noted_->volume; }

 private:
  std::shared_ptr<PlayedSound> noted_;
};

// A creature model without "die": idle, walk, fight 0.5 s and hit 0.3 s.
struct NoDieSkeleton : Ogre::ManualResourceLoader {
  // Ogre calls this when the skeleton is loaded. The cast holds because the loader is registered
  // with the SkeletonManager alone.
  void loadResource(Ogre::Resource* resource) override {
    auto* skeleton = static_cast<Ogre::Skeleton*>(resource);
    Ogre::Bone* bone = skeleton->createBone("root");
    const std::pair<const char*, float> animations[] = {
        {"idle", 2.0f}, {"walk", 1.0f}, {"fight", 0.5f}, {"hit", 0.3f}};
    // The tracks get no key frames, so the bone stays still and the animations differ in name and
    // length alone.
    for (const auto& [name, length] : animations) skeleton->createAnimation(name, length)->createNodeTrack(0, bone);
  }
};

void buildMeshes() {
  // Ogre keeps the pointer to the loader and may call it later, so the loader must outlive this
  // function.
  static NoDieSkeleton loader;
  auto& meshes = Ogre::MeshManager::getSingleton();
  // Ogre refuses a second resource of the same name, hence the early return.
  if (meshes.resourceExists("NoDie.mesh", "General")) return;
  Ogre::SkeletonManager::getSingleton().create("NoDie.skeleton", "General", true, &loader);
  Ogre::MeshPtr mesh = meshes.createManual("NoDie.mesh", "General");
  mesh->setSkeletonName("NoDie.skeleton");
  // The mesh has no geometry from which bounds could be worked out, so they are set by hand.
  mesh->_setBounds(Ogre::AxisAlignedBox(-1, 0, -1, 1, 1, 1));
  buildMesh("CreatureGround", {upQuad(2000.0f)});
}

// The element name is the kind and Name is the key into the name list. Zustark, Riesig and
// OhneModell reuse the key Beute, which the written list knows, so what sets them apart is the
// strength or the model and not a missing name. TanneBlau has loot in the third slot with the
// first two empty.
const char* const CreatureFileText =
    "<?xml version=\"1.0\"?>\r\n<Figuren>\r\n"
    // 40 hit points: a kill gives 5 experience points.
    "<Beute Name=\"Beute\" PathM=\"Spinne.mesh\" Scale=\"1\" YOffset=\"0\" Str=\"5\" Dex=\"5\""
    " Con=\"5\" Ctr=\"5\" Wis=\"5\" Cha=\"5\" Size=\"0.6\" Width=\"1\" Weight=\"40\" Walk=\"2\""
    " Run=\"4\" Waffentraining=\"5\" Waffenschaden=\"2\" RK=\"0\" View=\"10\" Hit=\"1.5\""
    " SoundPath=\"Data\\SFX\\Sound\\spinne.wav\" SoundVolume=\"5\" LootItem1=\"Items\\Spinnenbein.txt\"/>\r\n"
    "<Arm Name=\"Arm\" PathM=\"Spinne.mesh\" Scale=\"1\" Str=\"5\" Dex=\"5\" Con=\"5\" Ctr=\"5\""
    " Wis=\"5\" Cha=\"5\" Size=\"0.6\" Width=\"1\" Weight=\"40\" Walk=\"2\" Run=\"4\""
    " Waffentraining=\"5\" Waffenschaden=\"2\" View=\"10\" Hit=\"1.5\"/>\r\n"
    "<TanneBlau Name=\"TanneBlau\" PathM=\"TanneBlau.mesh\" Scale=\"1\" Str=\"5\" Dex=\"5\""
    " Con=\"5\" Ctr=\"5\" Wis=\"5\" Cha=\"5\" Size=\"3\" Width=\"2\" Weight=\"40\" Walk=\"1\""
    " Run=\"1\" View=\"9\" Hit=\"2.5\" LootItem3=\"Items\\Harzklumpen.txt\"/>\r\n"
    "<OhneTod Name=\"OhneTod\" PathM=\"NoDie.mesh\" Scale=\"1\" Str=\"5\" Dex=\"5\" Con=\"5\""
    " Ctr=\"5\" Wis=\"5\" Cha=\"5\" Size=\"1\" Width=\"1\" Weight=\"40\" Walk=\"2\" Run=\"4\""
    " Waffentraining=\"5\" Waffenschaden=\"2\" View=\"10\" Hit=\"1.5\" LootItem1=\"Items\\Spinnenbein.txt\"/>\r\n"
    "<Schwebend Name=\"Schwebend\" PathM=\"Wespe.mesh\" Scale=\"1\" YOffset=\"0.5\" Str=\"5\" Dex=\"5\""
    " Con=\"5\" Ctr=\"5\" Wis=\"5\" Cha=\"5\" Size=\"1\" Width=\"1\" Weight=\"8\" Walk=\"2\" Run=\"4\""
    " View=\"10\" Hit=\"1.5\"/>\r\n"
    "<Zustark Name=\"Beute\" PathM=\"Spinne.mesh\" Scale=\"1\" Str=\"21\" Dex=\"5\" Con=\"5\" Ctr=\"5\""
    " Wis=\"5\" Cha=\"5\" Size=\"1\" Width=\"1\" Weight=\"40\" Walk=\"2\" Run=\"4\"/>\r\n"
    // 65541 is 5 in 16 bits.
    "<Riesig Name=\"Beute\" PathM=\"Spinne.mesh\" Scale=\"1\" Str=\"65541\" Dex=\"5\" Con=\"5\" Ctr=\"5\""
    " Wis=\"5\" Cha=\"5\" Size=\"1\" Width=\"1\" Weight=\"40\" Walk=\"2\" Run=\"4\"/>\r\n"
    "<OhneModell Name=\"Beute\" PathM=\"Fehlt.mesh\" Scale=\"1\" Str=\"5\" Dex=\"5\" Con=\"5\""
    " Ctr=\"5\" Wis=\"5\" Cha=\"5\" Size=\"1\" Width=\"1\" Weight=\"40\" Walk=\"2\" Run=\"4\"/>\r\n"
    "<Namenlos Name=\"Unbekannt\" PathM=\"Spinne.mesh\" Scale=\"1\" Str=\"5\" Dex=\"5\" Con=\"5\""
    " Ctr=\"5\" Wis=\"5\" Cha=\"5\" Size=\"1\" Width=\"1\" Weight=\"40\" Walk=\"2\" Run=\"4\"/>\r\n"
    "</Figuren>\r\n";

// Strong enough to kill a test creature with one blow: 10 x 10 / 5 x 10 = 200.
const char* const PlayerFileText =
    "<Spieler Name=\"Tester\" PfadModel=\"Spieler.mesh\" Str=\"10\" Dex=\"10\" Con=\"10\" Ctr=\"10\""
    " Wis=\"10\" Cha=\"10\" Size=\"1\" Width=\"0.5\" Weight=\"80\" Walk=\"4\" Run=\"8\""
    " Waffentraining=\"10\" Waffenschaden=\"10\" Schlagweite=\"2.5\" StartSektorX=\"5\""
    " StartSektorZ=\"5\" StartPositionX=\"0\" StartPositionY=\"0.9\" StartPositionZ=\"0\"/>\r\n";

void writeTestFiles() {
  const fs::path here = fs::current_path();
  // Sector files left by an earlier run would otherwise be loaded around the centre.
  fs::remove_all(here / "Level");
  fs::create_directories(here / "XML" / "Figuren");
  fs::create_directories(here / "Items");
  writeFileBytes(here / "XML" / "Figuren" / "Test.xml", CreatureFileText);
  writeFileBytes(here / "XML" / "Figuren" / "Spieler.xml", PlayerFileText);
  // The demo world's names and those of the test's kinds.
  std::string names = readFileBytes(gameDir() / "XML" / "Figuren" / "De.xml");
  // The tag with its space is 11 characters long, so the new attributes land right behind it, and
  // their trailing space parts them from the next one. The demo list must contain that tag.
  names.replace(names.find("<Kreaturen ") + 11, 0, "Beute=\"Beutetier\" Arm=\"Armes Tier\" ");
  writeFileBytes(here / "XML" / "Figuren" / "De.xml", names);
  for (const auto& item : fs::directory_iterator(gameDir() / "Items"))
    fs::copy_file(item.path(), here / "Items" / item.path().filename(), fs::copy_options::overwrite_existing);
  for (const auto& kind : sector::creatureKinds()) {
    // The prefix is 3 + 1 + 7 + 1 = 12 characters. It is cut off because its backslashes are no
    // separators for fs::path on every platform.
    const std::string file = std::string(kind.creatureFile).substr(12);  // after "XML\Figuren\"
    fs::copy_file(gameDir() / "XML" / "Figuren" / file, here / "XML" / "Figuren" / file,
                  fs::copy_options::overwrite_existing);
  }
}

// One engine for the whole program, with a ground body that stays.
struct Shared {
  // The order matters: buildMeshes uses Ogre's managers, which need the engine, and createModel
  // asks for the mesh CreatureGround that buildMeshes has made.
  Shared() {
    writeTestFiles();
    engine = std::make_unique<HeadlessEngine>();
    buildMeshes();
    engine->framework->createModel(ground, "CreatureGround", "CreatureGround", 0, 0, 0, 1, 1, 1, 0,
                                   0, 0, true, 0, 0, 0, 0);
  }
  ~Shared() {
    // The body goes while the engine it was created in still exists.
    delete ground;
    engine.reset();
  }
  std::unique_ptr<HeadlessEngine> engine;
  physics::Body* ground = nullptr;
};

Shared* shared = nullptr;

class SharedEnvironment : public ::testing::Environment {
 public:
  // Runs after the last test but before static objects are destroyed, so the engine does not end
  // among them. If no test started it, deleting null does nothing.
  void TearDown() override {
    delete shared;
    shared = nullptr;
  }
};
// Registration happens during static initialisation, before the tests run. GoogleTest owns the
// environment and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new SharedEnvironment);

}  // namespace

audio::SoundPtr NotingDevice::openMusic(const std::string& path) {
  // For music just the path is kept; its volume goes to a PlayedSound that the device does not
  // hold.
  music.push_back(path);
  return std::make_shared<NotedSound>(std::make_shared<PlayedSound>());
}

audio::SoundPtr NotingDevice::openEffect(const std::string& path) {
  auto noted = std::make_shared<PlayedSound>();
  noted->path = path;
  effects.push_back(noted);
  return std::make_shared<NotedSound>(noted);
}

void CreatureWorld::startEngine() {
  if (!shared) shared = new Shared();
}

void CreatureWorld::SetUp() {
  startEngine();
  // A fixed seed gives each test the same draws, whatever ran before it.
  platform::seedRandom(1);
  device = std::make_shared<NotingDevice>();
  sound = std::make_unique<SoundManager>(device);
  frameTime = 0.1f;
  CreatureServices services;
  // The lambda reads the fixture's member at each call, so a test can change frameTime between two
  // frames.
  services.frameTime = [this] { return frameTime; };
  services.sound = sound.get();
  services.ray = castWorldRay;
  world = std::make_unique<WorldManager>(services);
  playerServices.frameTime = [this] { return frameTime; };
  playerServices.sound = sound.get();
  playerServices.world = world.get();
  Player_Init start;
  start.services = &playerServices;
  start.Groesse = 0.5f;
  start.backpackWidth = start.backpackHeight = 8;
  player = std::make_unique<Player>(start);
  // A failure here skips the test body, but TearDown still runs.
  ASSERT_EQ(player->startFault(), Player::StartFault::None);
  world->services().player = player.get();
  loadCentre("# nothing\n");
  // Sounds opened during the set-up are forgotten, so the lists hold what the test itself causes.
  device->effects.clear();
  device->music.clear();
}

void CreatureWorld::TearDown() {
  // The grid goes first because its services point to the player and the sound manager, and the
  // sound manager goes last because the player's services point to it too. The engine stays for
  // the next test.
  world.reset();
  player.reset();
  sound.reset();
}

void CreatureWorld::loadCentre(const std::string& sectorText) {
  const fs::path path = fs::current_path() / sector::sectorFileName(5, 5);
  fs::create_directories(path.parent_path());
  // The text must be on disk before setCentre, which reads the sector from its file.
  writeFileBytes(path, sectorText);
  world->setCentre(5, 5);
}

Figur* CreatureWorld::creature(const std::string& kind, float x, float z, float y) {
  static int counter = 0;
  auto* figur = new Figur();
  const bool made = figur->initFromXml(kind, "Test_" + kind + "_" + std::to_string(++counter), x, y,
                                       z, services(), TestCreatureFile);
  EXPECT_TRUE(made) << kind;
  centre().figures.emplace_back(figur);
  return figur;
}

Figur* CreatureWorld::character(const std::string& name, float x, float z, bool hostile) {
  Figur_Init start;
  start.services = services();
  start.Name = std::wstring(name.begin(), name.end());
  start.entityName = name;
  start.meshFile = "Mensch.mesh";
  start.Kraft = start.Gewandtheit = start.Konstitution = start.Konzentration = start.Weisheit =
      start.Charisma = 10;
  start.position = start.home = Ogre::Vector3(x, 0.5f, z);
  start.scale = Ogre::Vector3(1, 1, 1);
  start.Groesse = 1.8f;
  start.Breite = 0.5f;
  start.Gewicht = 80;
  start.Laufgeschwindigkeit = 1.5f;
  start.Renngeschwindigkeit = 4;
  start.viewRange = 15;
  start.hitRange = 1.8f;
  start.Waffentraining = 10;
  start.Waffenschaden = 3;
  start.hostile = hostile;
  auto* figur = new Figur();
  EXPECT_TRUE(figur->initFromLevel(start)) << name;
  centre().figures.emplace_back(figur);
  return figur;
}

void CreatureWorld::facePlayerTo(const Figur& figur) {
  // Headings are in degrees: 270 + 180 = 450 is brought back to 90.
  float kurs = figur.heading + 180;
  while (kurs >= 360) kurs -= 360;
  player->Kurs = kurs;
}

void CreatureWorld::faceEachOther(Figur& figur) {
  const Ogre::Vector3 at = player->getPosition();
  figur.setMoveTarget(at.x, at.z);
  // move() turns the creature towards the target just set, and facePlayerTo reads that heading, so
  // this order must stay.
  figur.move();
  facePlayerTo(figur);
}

void CreatureWorld::frame() {
  // The creatures act first, and the event then lets its listeners, such as animations, follow in
  // the same frame.
  world->update();
  events::eventManager->onFrame.fire();
}

std::vector<std::string> CreatureWorld::effectPaths() const {
  // Paths come in the order they were opened, and repeated ones are kept, so tests can count them.
  std::vector<std::string> paths;
  for (const auto& e : device->effects) paths.push_back(e->path);
  return paths;
}

// GoogleTest allows one capture of stdout at a time, so run must not call consoleOf itself.
std::string CreatureWorld::consoleOf(const std::function<void()>& run) {
  ::testing::internal::CaptureStdout();
  run();
  return ::testing::internal::GetCapturedStdout();
}

}  // namespace kelvanor::test
