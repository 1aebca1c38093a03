#pragma once
// The dotScene XML of a sector's scenery as plain records: nodes with their transforms,
// entities and lights. The scene loader builds engine objects from them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::scene {

struct Vector3 {
  float x = 0, y = 0, z = 0;
};
struct Quaternion {
  float w = 1, x = 0, y = 0, z = 0;
};
struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};

struct Transform {
  std::optional<Vector3> position;
  std::optional<Quaternion> rotation;
  std::optional<Vector3> scale;
};

struct EntityRecord {
  std::string name, meshFile, materialFile;
  bool isStatic = false;
  bool castShadows = true;
};

enum class LightType { Default, Point, Directional, Spot };

struct LightRange {
  float innerDegrees = 0, outerDegrees = 0, falloff = 1;
};
struct LightAttenuation {
  float range = 0, constant = 0, linear = 0, quadratic = 0;
};

struct LightRecord {
  std::string name;
  LightType type = LightType::Default;
  bool visible = true;
  bool castShadows = true;
  std::optional<Vector3> position, direction;
  std::optional<Colour> diffuse, specular;
  std::optional<LightRange> range;
  std::optional<LightAttenuation> attenuation;
};

struct NodeRecord {
  std::string name;  // may be empty: an unnamed node
  Transform transform;
  std::vector<NodeRecord> children;    // built first, depth first
  std::vector<EntityRecord> entities;  // then the entities
  std::vector<LightRecord> lights;     // then the lights
};

enum class SceneStatus {
  Ok,
  ParseError,    // the XML is not well formed
  MissingScene,  // no root element, or one that is not <scene>
};

struct SceneDocument {
  SceneStatus status = SceneStatus::Ok;
  // "Parsing dotScene file with version …" with the root's attributes.
  std::string versionLine;
  Transform nodesTransform;  // a position, rotation or scale child of <nodes>
  std::vector<NodeRecord> nodes;
  std::optional<LightRecord> sceneLight;  // the first light directly under <scene>
};

SceneDocument readDotScene(std::string_view text);

// The attribute rules of the scene files, for the records above.
float attributeRealOf(const char* text, float defaultValue);  // no number → 0, not finite → 0
bool nameEndsInCol(std::string_view name);                     // "_col" in any case

}  // namespace kelvanor::scene
