#include "OgreFramework/DotSceneReader.h"

#include <OGRE/OgreStringConverter.h>

#include <cctype>
#include <cmath>
#include <string>

#include "Xml/XmlDocument.h"

namespace kelvanor::scene {

// The default stands in for a missing attribute only: with a default of 1, null gives 1, but "abc"
// gives 0.
float attributeRealOf(const char* text, float defaultValue) {
  if (text == nullptr) return defaultValue;
  const float value = Ogre::StringConverter::parseReal(text, 0);
  // "nan", "inf" and overflowing numbers would poison transforms and bodies: read them as 0,
  // like any other text that is no usable number.
  return std::isfinite(value) ? value : 0.0f;
}

// The length check comes first because size() - 4 is unsigned and would wrap for a shorter name.
// "Wall_COL" matches, and so does a bare "_col".
bool nameEndsInCol(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view tail = name.substr(name.size() - 4);
  const char* col = "_col";
  for (std::size_t i = 0; i < 4; ++i) {
    // The cast matters: tolower is undefined for negative values, which bytes of non-ASCII names
    // can be where char is signed.
    if (std::tolower(static_cast<unsigned char>(tail[i])) != col[i]) return false;
  }
  return true;
}

namespace {

std::string attributeText(const XmlElement& e, const char* name, const std::string& fallback) {
  const char* value = e.attribute(name);
  return value != nullptr ? std::string(value) : fallback;
}

float attributeReal(const XmlElement& e, const char* name, float fallback) {
  return attributeRealOf(e.attribute(name), fallback);
}

bool attributeBool(const XmlElement& e, const char* name, bool fallback) {
  const char* value = e.attribute(name);
  if (value == nullptr) return fallback;
  return std::string(value) == "true";
}

Vector3 readVector3(const XmlElement& e) {
  return {attributeReal(e, "x", 0), attributeReal(e, "y", 0), attributeReal(e, "z", 0)};
}

Quaternion readQuaternion(const XmlElement& e) {
  Quaternion q;
  if (e.attribute("qx") != nullptr) {
    q.x = attributeReal(e, "qx", 0);
    q.y = attributeReal(e, "qy", 0);
    q.z = attributeReal(e, "qz", 0);
    q.w = attributeReal(e, "qw", 0);
  } else if (e.attribute("axisX") != nullptr) {
    // The engine's angle-axis form: the axis as given, the angle in degrees.
    const double half = attributeReal(e, "angle", 0) * M_PI / 180.0 / 2.0;
    const double s = std::sin(half);
    q.w = static_cast<float>(std::cos(half));
    q.x = static_cast<float>(s * attributeReal(e, "axisX", 0));
    q.y = static_cast<float>(s * attributeReal(e, "axisY", 0));
    q.z = static_cast<float>(s * attributeReal(e, "axisZ", 0));
  }
  // angleX, angleY, angleZ are read by the format but give no rotation.
  return q;
}

Colour readColour(const XmlElement& e) {
  return {attributeReal(e, "r", 0), attributeReal(e, "g", 0), attributeReal(e, "b", 0),
          attributeReal(e, "a", 1)};
}

Transform readTransform(const XmlElement& e) {
  Transform t;
  if (const XmlElement* p = e.firstChild("position")) t.position = readVector3(*p);
  if (const XmlElement* r = e.firstChild("rotation")) t.rotation = readQuaternion(*r);
  if (const XmlElement* s = e.firstChild("scale")) t.scale = readVector3(*s);
  return t;
}

EntityRecord readEntity(const XmlElement& e) {
  EntityRecord r;
  r.name = attributeText(e, "name", "");
  r.meshFile = attributeText(e, "meshFile", "");
  r.materialFile = attributeText(e, "materialFile", "");
  r.isStatic = attributeBool(e, "static", false);
  r.castShadows = attributeBool(e, "castShadows", true);
  return r;
}

LightRecord readLight(const XmlElement& e) {
  LightRecord r;
  r.name = attributeText(e, "name", "");
  const std::string type = attributeText(e, "type", "");
  if (type == "point" || type == "radPoint") {
    r.type = LightType::Point;
  } else if (type == "directional") {
    r.type = LightType::Directional;
  } else if (type == "spot") {
    r.type = LightType::Spot;
  }
  r.visible = attributeBool(e, "visible", true);
  r.castShadows = attributeBool(e, "castShadows", true);
  if (const XmlElement* c = e.firstChild("position")) r.position = readVector3(*c);
  if (const XmlElement* c = e.firstChild("normal")) r.direction = readVector3(*c);
  if (const XmlElement* c = e.firstChild("colourDiffuse")) r.diffuse = readColour(*c);
  if (const XmlElement* c = e.firstChild("colourSpecular")) r.specular = readColour(*c);
  if (const XmlElement* c = e.firstChild("lightRange")) {
    r.range = LightRange{attributeReal(*c, "inner", 0), attributeReal(*c, "outer", 0),
                         attributeReal(*c, "falloff", 1)};
  }
  if (const XmlElement* c = e.firstChild("lightAttenuation")) {
    r.attenuation = LightAttenuation{attributeReal(*c, "range", 0), attributeReal(*c, "constant", 0),
                                     attributeReal(*c, "linear", 0),
                                     attributeReal(*c, "quadratic", 0)};
  }
  return r;
}

NodeRecord readNode(const XmlElement& e) {
  NodeRecord r;
  r.name = attributeText(e, "name", "");
  r.transform = readTransform(e);
  e.eachChild("node", [&r](const XmlElement& c) { r.children.push_back(readNode(c)); });
  e.eachChild("entity", [&r](const XmlElement& c) { r.entities.push_back(readEntity(c)); });
  e.eachChild("light", [&r](const XmlElement& c) { r.lights.push_back(readLight(c)); });
  return r;
}

std::string versionLine(const XmlElement& scene) {
  std::string line = "[DotSceneLoader] Parsing dotScene file with version " +
                     attributeText(scene, "formatVersion", "unknown");
  const struct {
    const char* attribute;
    const char* label;
  } parts[] = {{"ID", ", id "},
               {"sceneManager", ", scene manager "},
               {"minOgreVersion", ", min. Ogre version "},
               {"author", ", author "}};
  for (const auto& part : parts) {
    if (const char* value = scene.attribute(part.attribute)) line += part.label + std::string(value);
  }
  return line;
}

}  // namespace

SceneDocument readDotScene(std::string_view text) {
  SceneDocument doc;
  const XmlDocument xml = parseXmlBytes(text);
  // A text without any element is no scene either, not a broken one.
  if (xml.fault == XmlFault::Malformed) {
    doc.status = SceneStatus::ParseError;
    return doc;
  }
  const XmlElement* root = xml.root.get();
  if (root == nullptr || root->name != "scene") {
    doc.status = SceneStatus::MissingScene;
    return doc;
  }
  doc.versionLine = versionLine(*root);
  if (const XmlElement* nodes = root->firstChild("nodes")) {
    nodes->eachChild("node", [&doc](const XmlElement& n) { doc.nodes.push_back(readNode(n)); });
    doc.nodesTransform = readTransform(*nodes);
  }
  if (const XmlElement* light = root->firstChild("light")) doc.sceneLight = readLight(*light);
  return doc;
}

}  // namespace kelvanor::scene
