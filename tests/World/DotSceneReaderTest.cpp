#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "OgreFramework/DotSceneReader.h"

using namespace kelvanor::scene;

namespace {

// Text that breaks XML rules is a ParseError; text without a root named exactly "scene" is
// MissingScene, and that covers empty and blank input too. A failed document hands out nothing
// half read: the malformed case holds a node "a", yet the node list must be empty.
TEST(DotSceneReader, BadDocumentsGiveNothing) {
  struct Case {
    const char* name;
    std::string text;
    SceneStatus status;
  } cases[] = {
      {"malformed XML", "<scene><nodes><node name='a'></nodes></scene>", SceneStatus::ParseError},
      {"cut off", "<scene><nodes>", SceneStatus::ParseError},
      {"root of another case", "<Scene><nodes><node name='a'/></nodes></Scene>", SceneStatus::MissingScene},
      {"other root", "<world/>", SceneStatus::MissingScene},
      {"declaration only", "<?xml version=\"1.0\"?>", SceneStatus::MissingScene},
      {"comment only", "<!-- nothing -->", SceneStatus::MissingScene},
      {"empty", "", SceneStatus::MissingScene},
      {"blanks", " \r\n\t", SceneStatus::MissingScene},
  };
  for (const Case& c : cases) {
    const SceneDocument doc = readDotScene(c.text);
    EXPECT_EQ(doc.status, c.status) << c.name;
    EXPECT_TRUE(doc.nodes.empty()) << c.name;
    EXPECT_FALSE(doc.sceneLight) << c.name;
  }
  // The three mark bytes before the root must not count as stray text.
  EXPECT_EQ(readDotScene("\xEF\xBB\xBF<scene/>").status, SceneStatus::Ok) << "a UTF-8 byte-order mark";
}

TEST(DotSceneReader, NamesKeepTheirBytesAndACutOffNameIsAnError) {
  const SceneDocument doc = readDotScene(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><scene><nodes>"
      "<node name=\"Br\xC3\xBC" "cke\xE6\"/></nodes></scene>");
  ASSERT_EQ(doc.status, SceneStatus::Ok);
  ASSERT_EQ(doc.nodes.size(), 1u);
  EXPECT_EQ(doc.nodes[0].name, "Br\xC3\xBC" "cke\xE6") << "a UTF-8 \"Br\xC3\xBC" "cke\" and a stray byte";
  // A text that ends inside a multi-byte element name.
  EXPECT_EQ(readDotScene("<scene><nodes><light name=\"1000\xE6\xE6\xE6\xE6" "e").status,
            SceneStatus::ParseError);
}

// The parts stand in a fixed order, whatever the order of the attributes: here author comes first
// in the XML and last in the line. An absent attribute drops its part, except the version, which
// reads "unknown".
TEST(DotSceneReader, VersionLineNamesThePresentAttributes) {
  EXPECT_EQ(readDotScene("<scene/>").versionLine,
            "[DotSceneLoader] Parsing dotScene file with version unknown");
  EXPECT_EQ(readDotScene("<scene author='demo' formatVersion='1.0' ID='7' minOgreVersion='1.12' "
                         "sceneManager='generic'/>")
                .versionLine,
            "[DotSceneLoader] Parsing dotScene file with version 1.0, id 7, scene manager generic, "
            "min. Ogre version 1.12, author demo");
}

// One scene with deliberate repeats and gaps: a second position full of 99s, a node without a
// name, a light without settings and a second light under the scene. Elements such as camera and
// userDataReference stand between the others and must not disturb the counts of nodes, entities
// and lights.
const char* const VillageScene = R"(<?xml version="1.0" encoding="UTF-8"?>
<scene formatVersion="1.0">
  <environment><colourAmbient r="1" g="0" b="0"/></environment>
  <nodes>
    <position x="1" y="2" z="3"/>
    <node name="Haus_a" id="4" isTarget="false">
      <position x="-30" y="0.5" z="20"/>
      <rotation axisX="0" axisY="1" axisZ="0" angle="90"/>
      <scale x="2" y="2" z="2"/>
      <position x="99" y="99" z="99"/>
      <node name="Haus_a_Tuer"><position x="1" y="0" z="0"/>
        <entity name="Tuer_col" meshFile="Tuer.mesh"/>
      </node>
      <light name="Haus_a_L"/>
      <entity name="Haus_a_col" meshFile="Haus1.mesh" materialFile="Kelvanor/Haus" static="true" castShadows="false">
        <userDataReference id="x"/>
      </entity>
      <entity name="Haus_a_Dach" meshFile="Dach.mesh" static="TRUE"/>
      <camera name="cam"/>
      <particleSystem name="smoke"/>
    </node>
    <node>
      <light name="Laterne" type="spot" visible="false" castShadows="true">
        <position x="1" y="2" z="3"/>
        <normal x="0" y="-1" z="0"/>
        <colourDiffuse r="1" g="0.8" b="0.5"/>
        <colourSpecular r="0.1" g="0.2" b="0.3" a="0.4"/>
        <lightRange inner="30" outer="45"/>
        <lightAttenuation range="30" constant="1" linear="0.05" quadratic="0.01"/>
      </light>
    </node>
  </nodes>
  <light name="Sonne" type="directional"/>
  <light name="Zweite"/>
</scene>
)";

TEST(DotSceneReader, NodesEntitiesAndLights) {
  const SceneDocument doc = readDotScene(VillageScene);
  ASSERT_EQ(doc.status, SceneStatus::Ok);
  ASSERT_EQ(doc.nodes.size(), 2u);
  // A position directly under <nodes> is kept apart and not added to the nodes below: Haus_a still
  // reads x = -30, not -29.
  ASSERT_TRUE(doc.nodesTransform.position);
  EXPECT_FLOAT_EQ(doc.nodesTransform.position->z, 3);
  EXPECT_FALSE(doc.nodesTransform.rotation);

  const NodeRecord& haus = doc.nodes[0];
  EXPECT_EQ(haus.name, "Haus_a");
  ASSERT_TRUE(haus.transform.position);
  EXPECT_FLOAT_EQ(haus.transform.position->x, -30) << "the first position counts";
  EXPECT_FLOAT_EQ(haus.transform.position->y, 0.5f);
  ASSERT_TRUE(haus.transform.scale);
  EXPECT_FLOAT_EQ(haus.transform.scale->y, 2);
  // Nesting is kept as a tree. The door's entity belongs to the child, so the house itself counts
  // two entities, not three.
  ASSERT_EQ(haus.children.size(), 1u);
  EXPECT_EQ(haus.children[0].name, "Haus_a_Tuer");
  ASSERT_EQ(haus.children[0].entities.size(), 1u);
  EXPECT_EQ(haus.children[0].entities[0].meshFile, "Tuer.mesh");

  // Entities keep the order of the document, which is why the wall is at 0 and the roof at 1.
  ASSERT_EQ(haus.entities.size(), 2u);
  const EntityRecord& wall = haus.entities[0];
  EXPECT_EQ(wall.name, "Haus_a_col");
  EXPECT_EQ(wall.materialFile, "Kelvanor/Haus");
  EXPECT_TRUE(wall.isStatic);
  EXPECT_FALSE(wall.castShadows);
  const EntityRecord& roof = haus.entities[1];
  EXPECT_FALSE(roof.isStatic) << "static=\"TRUE\" is not \"true\"";
  // The roof has no castShadows attribute, so absent means true, while an absent static means
  // false.
  EXPECT_TRUE(roof.castShadows);
  EXPECT_EQ(roof.materialFile, "");

  // A light with only a name is visible and casts shadows, but its other settings stay unset
  // instead of being filled with zeros, so a caller can tell "not given" from "given as 0".
  ASSERT_EQ(haus.lights.size(), 1u);
  const LightRecord& plain = haus.lights[0];
  EXPECT_EQ(plain.type, LightType::Default);
  EXPECT_TRUE(plain.visible);
  EXPECT_TRUE(plain.castShadows);
  EXPECT_FALSE(plain.position || plain.direction || plain.diffuse || plain.specular || plain.range ||
               plain.attenuation);

  // A node without a name is kept, with an empty one. The position inside its light belongs to the
  // light and must not leak into the node's transform.
  const NodeRecord& unnamed = doc.nodes[1];
  EXPECT_EQ(unnamed.name, "");
  EXPECT_FALSE(unnamed.transform.position);
  ASSERT_EQ(unnamed.lights.size(), 1u);
  const LightRecord& spot = unnamed.lights[0];
  EXPECT_EQ(spot.type, LightType::Spot);
  EXPECT_FALSE(spot.visible);
  ASSERT_TRUE(spot.position && spot.direction && spot.diffuse && spot.specular && spot.range &&
              spot.attenuation);
  // The light's direction comes from the <normal> element.
  EXPECT_FLOAT_EQ(spot.direction->y, -1);
  EXPECT_FLOAT_EQ(spot.diffuse->g, 0.8f);
  EXPECT_FLOAT_EQ(spot.diffuse->a, 1) << "alpha defaults to 1";
  EXPECT_FLOAT_EQ(spot.specular->a, 0.4f);
  EXPECT_FLOAT_EQ(spot.range->innerDegrees, 30);
  EXPECT_FLOAT_EQ(spot.range->outerDegrees, 45);
  EXPECT_FLOAT_EQ(spot.range->falloff, 1) << "falloff defaults to 1";
  EXPECT_FLOAT_EQ(spot.attenuation->linear, 0.05f);
  EXPECT_FLOAT_EQ(spot.attenuation->quadratic, 0.01f);

  // The light under <scene> has a place of its own and does not appear among the lights of the
  // nodes.
  ASSERT_TRUE(doc.sceneLight);
  EXPECT_EQ(doc.sceneLight->name, "Sonne") << "only the first light under <scene>";
  EXPECT_EQ(doc.sceneLight->type, LightType::Directional);
}

// The expected values are listed w, x, y, z. Quaternion parts are taken as written, without
// normalising: 0.1, 0.2, 0.3, 0.9 has a squared length of 0.95 and comes back unchanged. An axis
// with an angle uses half the angle: 90 degrees about Y gives w = cos 45 and y = sin 45, both
// about 0.707. The angleX, angleY, angleZ form and unknown attributes give the identity.
TEST(DotSceneReader, Rotations) {
  const double h = std::sqrt(0.5);
  struct Case {
    const char* rotation;
    Quaternion expected;
  } cases[] = {
      {R"(qx="0.1" qy="0.2" qz="0.3" qw="0.9")", {0.9f, 0.1f, 0.2f, 0.3f}},
      {R"(qx="1")", {0, 1, 0, 0}},  // missing parts read as 0
      {R"(axisX="0" axisY="1" axisZ="0" angle="90")", {float(h), 0, float(h), 0}},
      {R"(axisX="1" axisY="0" axisZ="0" angle="180")", {0, 1, 0, 0}},
      {R"(angleX="90" angleY="45" angleZ="10")", {1, 0, 0, 0}},
      {R"(foo="1")", {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string("<scene><nodes><node name='n'><rotation ") + c.rotation + "/></node></nodes></scene>";
    const SceneDocument doc = readDotScene(text);
    ASSERT_EQ(doc.nodes.size(), 1u);
    // The rotation is set even when its attributes are not understood; only the value falls back
    // to the identity.
    ASSERT_TRUE(doc.nodes[0].transform.rotation) << c.rotation;
    const Quaternion q = *doc.nodes[0].transform.rotation;
    // Compared part by part, so the sign counts as well, although q and -q turn the same way. The
    // tolerance absorbs rounding, as in cos 90, which need not come out as exactly 0.
    EXPECT_NEAR(q.w, c.expected.w, 1e-6) << c.rotation;
    EXPECT_NEAR(q.x, c.expected.x, 1e-6) << c.rotation;
    EXPECT_NEAR(q.y, c.expected.y, 1e-6) << c.rotation;
    EXPECT_NEAR(q.z, c.expected.z, 1e-6) << c.rotation;
  }
}

// Type names are matched with their case: "spot" is a spot light, "Spot" falls back to Default
// just as an empty type does. "radPoint" is a second spelling of "point".
TEST(DotSceneReader, LightTypes) {
  struct Case {
    const char* type;
    LightType expected;
  } cases[] = {{"point", LightType::Point},       {"radPoint", LightType::Point},
               {"directional", LightType::Directional}, {"spot", LightType::Spot},
               {"Spot", LightType::Default},      {"", LightType::Default}};
  for (const Case& c : cases) {
    const SceneDocument doc =
        readDotScene(std::string("<scene><light name='l' type='") + c.type + "'/></scene>");
    ASSERT_TRUE(doc.sceneLight);
    EXPECT_EQ(doc.sceneLight->type, c.expected) << c.type;
  }
}

TEST(DotSceneReader, AttributeRules) {
  // The longest leading number counts and the rest is ignored, so "-3,5" stops at the comma and
  // gives -3. Text without a number, nan, inf and the overflowing 1e400 give 0. The default of 7
  // differs from all the expected values, so a wrong fallback to it would show.
  struct Case {
    const char* text;
    float expected;
  } reals[] = {{"1.5", 1.5f}, {"1.5x", 1.5f}, {" 2", 2}, {"abc", 0}, {"", 0},
               {"-3,5", -3},  {"nan", 0},     {"inf", 0}, {"1e400", 0}};
  for (const Case& c : reals) EXPECT_FLOAT_EQ(attributeRealOf(c.text, 7), c.expected) << c.text;
  EXPECT_FLOAT_EQ(attributeRealOf(nullptr, 7), 7) << "absent gives the default";

  // The name must end in "_col", in upper or lower case. The underscore is required, so "wallcol"
  // fails, and nothing need stand before it, so "_col" alone passes. Names shorter than the suffix
  // are simply false.
  const struct {
    const char* name;
    bool col;
  } names[] = {{"Wall_COL", true}, {"wall_col", true}, {"Wall_Col", true}, {"_col", true},
               {"col_wall", false}, {"wall_colx", false}, {"wallcol", false}, {"col", false}, {"", false}};
  for (const auto& n : names) EXPECT_EQ(nameEndsInCol(n.name), n.col) << n.name;

  // Numbers that are no numbers read as 0 in place.
  const SceneDocument doc =
      readDotScene("<scene><nodes><node name='n'><position x='a' y='nan' z='4'/></node></nodes></scene>");
  ASSERT_EQ(doc.nodes.size(), 1u);
  EXPECT_FLOAT_EQ(doc.nodes[0].transform.position->x, 0);
  EXPECT_FLOAT_EQ(doc.nodes[0].transform.position->y, 0);
  EXPECT_FLOAT_EQ(doc.nodes[0].transform.position->z, 4);
}

}  // namespace
