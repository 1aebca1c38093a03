/*
 * Turns the XML text of a scene into plain records, without touching any engine scene. The public
 * reader parses the text, checks the root element and then walks down from it; small helpers each
 * read one kind of element and return a record by value, so nothing in the result points into the
 * XML tree, which dies with the call. All numbers pass through one parsing rule that keeps
 * non-finite values out of the records. Optional fields stay empty when their element is absent,
 * which keeps "not given" apart from "given as zero".
 */
#include "OgreFramework/DotSceneReader.h"

#include <OGRE/OgreStringConverter.h>
#include <tinyxml.h>

#include <cctype>
#include <cmath>
#include <string>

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

std::string attributeText(const TiXmlElement* e, const char* name, const std::string& fallback) {
  const char* value = e->Attribute(name);
  return value != nullptr ? std::string(value) : fallback;
}

float attributeReal(const TiXmlElement* e, const char* name, float fallback) {
  return attributeRealOf(e->Attribute(name), fallback);
}

// Just the exact text "true" counts as true. "True", "1" or an empty value read as false, even
// where the fallback is true.
bool attributeBool(const TiXmlElement* e, const char* name, bool fallback) {
  const char* value = e->Attribute(name);
  if (value == nullptr) return fallback;
  return std::string(value) == "true";
}

// A component left out becomes 0, in a scale as well as in a position.
Vector3 readVector3(const TiXmlElement* e) {
  return {attributeReal(e, "x", 0), attributeReal(e, "y", 0), attributeReal(e, "z", 0)};
}

// The attribute qx selects the quaternion form and wins over axisX; without either the rotation is
// the identity. The four values are taken as they stand, not normalised.
Quaternion readQuaternion(const TiXmlElement* e) {
  Quaternion q;
  if (e->Attribute("qx") != nullptr) {
    q.x = attributeReal(e, "qx", 0);
    q.y = attributeReal(e, "qy", 0);
    q.z = attributeReal(e, "qz", 0);
    q.w = attributeReal(e, "qw", 0);
  } else if (e->Attribute("axisX") != nullptr) {
    // The engine's angle-axis form: the axis as given, the angle in degrees.
    const double half = attributeReal(e, "angle", 0) * M_PI / 180.0 / 2.0;
    // Half the angle goes into the quaternion: 90 degrees about axisY = 1 gives half = 45 degrees,
    // so w and y are both about 0.707.
    const double s = std::sin(half);
    q.w = static_cast<float>(std::cos(half));
    q.x = static_cast<float>(s * attributeReal(e, "axisX", 0));
    q.y = static_cast<float>(s * attributeReal(e, "axisY", 0));
    q.z = static_cast<float>(s * attributeReal(e, "axisZ", 0));
  }
  // angleX, angleY, angleZ are read by the format but give no rotation.
  return q;
}

Colour readColour(const TiXmlElement* e) {
  return {attributeReal(e, "r", 0), attributeReal(e, "g", 0), attributeReal(e, "b", 0),
          attributeReal(e, "a", 1)};
}

Transform readTransform(const TiXmlElement* e) {
  Transform t;
  if (const TiXmlElement* p = e->FirstChildElement("position")) t.position = readVector3(p);
  if (const TiXmlElement* r = e->FirstChildElement("rotation")) t.rotation = readQuaternion(r);
  if (const TiXmlElement* s = e->FirstChildElement("scale")) t.scale = readVector3(s);
  return t;
}

EntityRecord readEntity(const TiXmlElement* e) {
  EntityRecord r;
  r.name = attributeText(e, "name", "");
  r.meshFile = attributeText(e, "meshFile", "");
  r.materialFile = attributeText(e, "materialFile", "");
  r.isStatic = attributeBool(e, "static", false);
  r.castShadows = attributeBool(e, "castShadows", true);
  return r;
}

// An unknown or missing type leaves LightType::Default. The direction comes from the child element
// "normal".
LightRecord readLight(const TiXmlElement* e) {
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
  if (const TiXmlElement* c = e->FirstChildElement("position")) r.position = readVector3(c);
  if (const TiXmlElement* c = e->FirstChildElement("normal")) r.direction = readVector3(c);
  if (const TiXmlElement* c = e->FirstChildElement("colourDiffuse")) r.diffuse = readColour(c);
  if (const TiXmlElement* c = e->FirstChildElement("colourSpecular")) r.specular = readColour(c);
  if (const TiXmlElement* c = e->FirstChildElement("lightRange")) {
    r.range = LightRange{attributeReal(c, "inner", 0), attributeReal(c, "outer", 0),
                         attributeReal(c, "falloff", 1)};
  }
  if (const TiXmlElement* c = e->FirstChildElement("lightAttenuation")) {
    r.attenuation = LightAttenuation{attributeReal(c, "range", 0), attributeReal(c, "constant", 0),
                                     attributeReal(c, "linear", 0),
                                     attributeReal(c, "quadratic", 0)};
  }
  return r;
}

// Calls itself for nested nodes, so the stack depth follows the nesting of the file. The element
// searches see direct children only, so nothing is read twice. Order is kept within each kind, but
// not between kinds.
NodeRecord readNode(const TiXmlElement* e) {
  NodeRecord r;
  r.name = attributeText(e, "name", "");
  r.transform = readTransform(e);
  for (const TiXmlElement* c = e->FirstChildElement("node"); c; c = c->NextSiblingElement("node")) {
    r.children.push_back(readNode(c));
  }
  for (const TiXmlElement* c = e->FirstChildElement("entity"); c;
       c = c->NextSiblingElement("entity")) {
    r.entities.push_back(readEntity(c));
  }
  for (const TiXmlElement* c = e->FirstChildElement("light"); c;
       c = c->NextSiblingElement("light")) {
    r.lights.push_back(readLight(c));
  }
  return r;
}

// Absent attributes are skipped and the rest follow the table's order: formatVersion "1.0" with ID
// "7" ends in "version 1.0, id 7".
std::string versionLine(const TiXmlElement* scene) {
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
    if (const char* value = scene->Attribute(part.attribute)) line += part.label + std::string(value);
  }
  return line;
}

}  // namespace

// On failure the document carries just its status, with no nodes and an empty version line.
SceneDocument readDotScene(std::string_view text) {
  SceneDocument doc;
  TiXmlDocument xml;
  // Byte by byte: in its UTF-8 mode TinyXML steps over a cut-off multi-byte name at the end of
  // the text and reads past the buffer. Names and values stay the file's bytes either way.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // The parser needs a terminated string, which a string_view does not promise; the temporary copy
  // lives until the call returns.
  xml.Parse(std::string(text).c_str(), nullptr, TIXML_ENCODING_LEGACY);
  // A text without any element is no scene either, not a broken one.
  if (xml.Error() && xml.ErrorId() != TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY) {
    doc.status = SceneStatus::ParseError;
    return doc;
  }
  const TiXmlElement* root = xml.RootElement();
  // The null test must come first, since an empty text gets this far without a root.
  if (root == nullptr || std::string(root->Value()) != "scene") {
    doc.status = SceneStatus::MissingScene;
    return doc;
  }
  doc.versionLine = versionLine(root);
  if (const TiXmlElement* nodes = root->FirstChildElement("nodes")) {
    for (const TiXmlElement* n = nodes->FirstChildElement("node"); n;
         n = n->NextSiblingElement("node")) {
      doc.nodes.push_back(readNode(n));
    }
    // Taken from the direct children of <nodes> and stored apart; the node records are not changed
    // by it.
    doc.nodesTransform = readTransform(nodes);
  }
  if (const TiXmlElement* light = root->FirstChildElement("light")) doc.sceneLight = readLight(light);
  return doc;
}

}  // namespace kelvanor::scene
