#pragma once
// Sector files: which file a sector reads, and the reader that turns such a file into plain
// records with their line numbers. Building the world from the records is Level's work.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvanor::sector {

// The file of sector (x, z), relative to the game directory.
std::string sectorFileName(int32_t x, int32_t z);

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
struct Colour3 {
  float r = 0, g = 0, b = 0;
};

struct AtmosphaereRecord {
  float farClipDistance = 0;
  int16_t unused1 = 0;
  Colour3 ambient;
  int16_t fog = 0;
  int16_t unused2 = 0;
  float fogDensity = 0;
  Colour3 fogColour;
};

struct SkyDomeRecord {
  std::string material;
  float distance = 0, curvature = 0, tiling = 0;
};

struct SzeneRecord {
  std::string sceneFile;
};

struct ModellRecord {
  std::string name, mesh;
  Vec3 position, scale, rotation;  // position local to the sector; rotation in degrees
  int16_t unused = 0;
  int16_t collision = 0;
  Vec3 box;
  float mass = 0;
};

struct ElevatorRecord {  // taken as written, without the sector offset
  Vec3 firstCentre;
  float firstHalfSize = 0;
  Vec3 secondCentre;
  float secondHalfSize = 0;
};

struct InventarRecord {  // read and then dropped
  std::vector<std::string> items;
};

struct ScriptRecord {  // every real truncated toward zero
  std::string path;
  int32_t kind = 0;
  int32_t startHour = 0, startMinute = 0, endHour = 0, endMinute = 0;
  int32_t extra1 = 0, extra2 = 0;
};

struct MusikRecord {
  std::string file;
  float volume = 0;
  int16_t loop = 0;
};

struct FigurRecord {
  std::string mesh, name, dialogFile;
  int16_t kraft = 0, gewandtheit = 0, konstitution = 0, konzentration = 0, weisheit = 0,
          charisma = 0;
  Vec3 position;  // local to the sector
  float yOffset = 0, yaw = 0, yawOffset = 0;
  Vec3 scale;
  float groesse = 0, breite = 0, gewicht = 0;
  float walkSpeed = 0, runSpeed = 0;
  float viewRange = 0, hitRange = 0;
  int16_t feuerresistenz = 0, frostresistenz = 0, blitzresistenz = 0, giftresistenz = 0,
          magieresistenz = 0;
  int16_t waffentraining = 0, waffenschaden = 0, rk = 0;
  int16_t hostile = 0;
};

// The seven creature keywords, each with its creature file and kind key.
struct CreatureKind {
  const char* keyword;
  const char* creatureFile;
  const char* kindKey;
};
const std::vector<CreatureKind>& creatureKinds();

struct CreatureRecord {
  std::size_t kind = 0;  // index into creatureKinds()
  std::string name;
  Vec3 position;                       // local to the sector
  float x1 = 0, z1 = 0, x2 = 0, z2 = 0;  // wander area, local
  int16_t itemCount = 0;               // -1 none, 0 the creature file's, n > 0 these n
  std::vector<std::string> items;
};

struct KisteRecord {
  std::string mesh;
  Vec3 position, scale, rotation;  // position local to the sector
  int32_t money = 0;               // not 0: a merchant
  std::vector<std::string> items;
};

struct FreeCircle {
  float cx = 0, cz = 0, r = 0, m = 0;  // kept free: radius r - m around (cx, cz), local
};

struct Aggregation3DRecord {
  std::string mesh;
  float unused[3] = {0, 0, 0};
  int16_t attempts = 0, seed = 0;
  float minScale = 0, maxScale = 0;
  float xRanges[4] = {0, 0, 0, 0};       // a1 a2 b1 b2
  float zRanges[4] = {0, 0, 0, 0};       // a1 a2 b1 b2
  float heightLimits[4] = {0, 0, 0, 0};  // l1 l2 u1 u2
  float heightAdded = 0;
  std::vector<FreeCircle> circles;
};

struct Aggregation2DRecord {
  std::string material, densityMap;
  float pageSize = 0, viewRange = 0;
  float minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  int16_t sway = 0;
  float swayLength = 0, swaySpeed = 0, swayDistribution = 0, density = 0;
  int16_t fadeByAlpha = 0, fadeByShrinking = 0;
};

using RecordBody =
    std::variant<AtmosphaereRecord, SkyDomeRecord, SzeneRecord, ModellRecord, ElevatorRecord,
                 InventarRecord, ScriptRecord, MusikRecord, FigurRecord, CreatureRecord,
                 KisteRecord, Aggregation3DRecord, Aggregation2DRecord>;

struct SectorRecord {
  int32_t line = 0;  // the keyword's line
  RecordBody body;
};

struct SectorFileContents {
  // -1 the file could not be opened, 0 read whole, else the number of the first faulty line
  // (a record cut off by the end of the file: the line that is missing).
  int32_t result = 0;
  std::vector<SectorRecord> records;  // every record before the faulty line, in file order
};

SectorFileContents readSectorText(std::string_view text);
SectorFileContents readSectorFile(const std::string& path);

// The lines as the reader counts them: a trailing CR dropped, and a line longer than 298
// characters cut into pieces of 299, each a line of its own.
std::vector<std::string_view> sectorLines(std::string_view text);

}  // namespace kelvanor::sector
