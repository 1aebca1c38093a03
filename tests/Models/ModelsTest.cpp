// The generated models load in Ogre and are what the game and the world expect of them: the
// animations the game plays, fronts towards -Z, origins where the mover and the placements put
// them, every vertex skinned, normals, texture coordinates and bounds, materials that exist in
// the committed script with textures that exist, and collision hulls that match their models.
// Headless: an Ogre root without a render system, on the default (memory) buffer manager.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Physics/Body.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/Shape.h"
#include "support/HeadlessEngine.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

const Strings kHumanAnimations = {"idle", "walk", "run", "fight", "hit", "die"};
const Strings kCreatureAnimations = {"idle", "walk", "fight", "hit", "die"};
const std::set<std::string> kLooping = {"idle", "walk", "run"};
constexpr float kHumanHeight = 1.8f;
constexpr float kPlayerOrigin = 0.9f;  // the mover holds the player's node this far above the ground
constexpr float kObstacleRay = 1.4f;   // height above the ground at which the mover looks ahead

struct Figure {
    const char* mesh;
    const char* skeleton;
    const Strings* animations;
    const char* frontBone;  // its vertices lie ahead of the origin (-Z)
    float minY;             // lowest point of the binding pose
    float minHeight, maxHeight;
    float deadHeight;       // its highest point when it has died (the fir: after the game toppled it)
};

const Figure kFigures[] = {
    {"Spieler.mesh", "Spieler.skeleton", &kHumanAnimations, "foot.L", -kPlayerOrigin, kHumanHeight, kHumanHeight, 0.5f},
    {"Mensch.mesh", "Mensch.skeleton", &kHumanAnimations, "foot.L", 0.0f, kHumanHeight, kHumanHeight, 0.5f},
    {"Mensch_Haendler.mesh", "Mensch.skeleton", &kHumanAnimations, "foot.L", 0.0f, 1.8f, 1.9f, 0.5f},
    {"Mensch_Frau.mesh", "Mensch.skeleton", &kHumanAnimations, "foot.L", 0.0f, 1.8f, 1.9f, 0.5f},
    {"Goblin.mesh", "Goblin.skeleton", &kCreatureAnimations, "foot.L", 0.0f, 1.1f, 1.4f, 0.45f},
    {"Zombie.mesh", "Zombie.skeleton", &kCreatureAnimations, "foot.L", 0.0f, 1.7f, 1.9f, 0.5f},
    {"Spinne.mesh", "Spinne.skeleton", &kCreatureAnimations, "head", 0.0f, 0.6f, 1.2f, 0.5f},
    {"Ameise.mesh", "Ameise.skeleton", &kCreatureAnimations, "head", 0.0f, 0.6f, 1.2f, 0.75f},
    {"Baer.mesh", "Baer.skeleton", &kCreatureAnimations, "head", 0.0f, 1.1f, 1.6f, 1.0f},
    {"TanneBlau.mesh", "TanneBlau.skeleton", &kCreatureAnimations, "nose", 0.0f, 3.0f, 4.5f, 2.3f},
    // The wasp hovers: its lowest point, a dangling leg, is well above its origin.
    {"Wespe.mesh", "Wespe.skeleton", &kCreatureAnimations, "head", 0.85f, 0.5f, 1.0f, 0.85f},
};

struct Scenery {
    const char* name;
    bool hull;               // <name>_col.mesh exists
    bool blocks;             // its hull stops the player instead of being stepped onto
    const char* frontMaterial;  // a part that lies ahead of the origin, or null
};

const Scenery kScenery[] = {
    {"Haus1", true, true, "Modelle/Tuer"},       {"Haus2", true, true, "Modelle/Tuer"},
    {"Haus3", true, true, "Modelle/Tuer"},       {"Turm", true, true, nullptr},
    {"Aufzug", true, true, nullptr},             {"Brunnen", true, true, nullptr},
    {"Fass", true, true, nullptr},               {"Fels1", true, true, nullptr},
    {"Fels2", true, true, nullptr},              {"Tanne", true, true, nullptr},
    {"Laubbaum", true, true, nullptr},           {"Zaun", true, true, nullptr},
    {"Kiste", false, false, "Modelle/Farben"},   {"Marktstand", true, true, "Modelle/Farben"},
};

// Scenery whose origin is the middle of the box body a sector file gives it: (mesh, the model it
// is, how far its foot lies below its origin).
struct BodyCentred {
    const char* name;
    const char* model;
    float footBelowOrigin;
};
const BodyCentred kBodyCentred[] = {{"Fass_Mitte", "Fass", 0.8f}};

const char* const kHullMaterial = "Modelle/Kollision";

struct Vertex {
    Ogre::Vector3 position, normal;
    Ogre::Vector2 uv;
};

// Positions, normals and first texture coordinates of one submesh, read back from its buffers.
std::vector<Vertex> readVertices(const Ogre::SubMesh& sub) {
    const Ogre::VertexData* data = sub.useSharedVertices ? sub.parent->sharedVertexData : sub.vertexData;
    std::vector<Vertex> out(data->vertexCount);
    for (auto semantic : {Ogre::VES_POSITION, Ogre::VES_NORMAL, Ogre::VES_TEXTURE_COORDINATES}) {
        const Ogre::VertexElement* element = data->vertexDeclaration->findElementBySemantic(semantic);
        if (!element) continue;
        const Ogre::HardwareVertexBufferSharedPtr& buffer = data->vertexBufferBinding->getBuffer(element->getSource());
        Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        const auto* base = static_cast<const unsigned char*>(lock.pData);
        for (size_t i = 0; i < data->vertexCount; ++i) {
            float* f = nullptr;
            element->baseVertexPointerToElement(const_cast<unsigned char*>(base + (data->vertexStart + i) *
                                                                                      buffer->getVertexSize()),
                                                &f);
            if (semantic == Ogre::VES_POSITION) out[i].position = Ogre::Vector3(f[0], f[1], f[2]);
            if (semantic == Ogre::VES_NORMAL) out[i].normal = Ogre::Vector3(f[0], f[1], f[2]);
            if (semantic == Ogre::VES_TEXTURE_COORDINATES) out[i].uv = Ogre::Vector2(f[0], f[1]);
        }
    }
    return out;
}

std::vector<size_t> readIndices(const Ogre::SubMesh& sub) {
    const Ogre::IndexData* data = sub.indexData;
    std::vector<size_t> out;
    Ogre::HardwareBufferLockGuard lock(data->indexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    for (size_t i = 0; i < data->indexCount; ++i) {
        const size_t k = data->indexStart + i;
        out.push_back(data->indexBuffer->getType() == Ogre::HardwareIndexBuffer::IT_16BIT
                          ? static_cast<const uint16_t*>(lock.pData)[k]
                          : static_cast<const uint32_t*>(lock.pData)[k]);
    }
    return out;
}

Ogre::AxisAlignedBox vertexExtent(const Ogre::MeshPtr& mesh) {
    Ogre::AxisAlignedBox box;
    for (const Ogre::SubMesh* sub : mesh->getSubMeshes()) {
        for (const Vertex& v : readVertices(*sub)) box.merge(v.position);
    }
    return box;
}

// Errors that Ogre only logs (a faulty material script, a missing texture reference).
class ErrorCollector : public Ogre::LogListener {
public:
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                       bool&) override {
        if (level == Ogre::LML_CRITICAL || message.find("rror") != Ogre::String::npos) errors.push_back(message);
    }
    Strings errors;
};

class ModelsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The material scripts, with textures they may name, are parsed as the engine starts.
        engine_ = new kelvanor::test::HeadlessEngine(kelvanor::test::EngineOptions()
                                                         .logFile("Ogre.log")
                                                         .logListener(&collector_)
                                                         .textures()
                                                         .gameData({"Models", "Materials", "Textures"}));
        scriptErrors_ = collector_.errors;
    }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }

    static Ogre::MeshPtr load(const std::string& name) {
        return Ogre::MeshManager::getSingleton().load(name, "General");
    }

    static kelvanor::test::HeadlessEngine* engine_;
    static ErrorCollector collector_;
    static Strings scriptErrors_;
};

kelvanor::test::HeadlessEngine* ModelsTest::engine_ = nullptr;
ErrorCollector ModelsTest::collector_;
Strings ModelsTest::scriptErrors_;

Strings allMeshNames() {
    Strings names;
    for (const Figure& f : kFigures) names.push_back(f.mesh);
    for (const Scenery& s : kScenery) {
        names.push_back(std::string(s.name) + ".mesh");
        if (s.hull) names.push_back(std::string(s.name) + "_col.mesh");
    }
    for (const BodyCentred& b : kBodyCentred) names.push_back(std::string(b.name) + ".mesh");
    return names;
}

TEST_F(ModelsTest, EveryMeshIsATriangleListWithNormalsTextureCoordinatesAndBounds) {
    for (const std::string& name : allMeshNames()) {
        SCOPED_TRACE(name);
        Ogre::MeshPtr mesh = load(name);
        ASSERT_GT(mesh->getNumSubMeshes(), 0u);
        for (const Ogre::SubMesh* sub : mesh->getSubMeshes()) {
            ASSERT_EQ(sub->operationType, Ogre::RenderOperation::OT_TRIANGLE_LIST);
            const Ogre::VertexData* data = sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData;
            const auto* decl = data->vertexDeclaration;
            ASSERT_TRUE(decl->findElementBySemantic(Ogre::VES_POSITION));
            ASSERT_TRUE(decl->findElementBySemantic(Ogre::VES_NORMAL));
            ASSERT_TRUE(decl->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES));
            const std::vector<Vertex> vertices = readVertices(*sub);
            for (const Vertex& v : vertices) {
                ASSERT_NEAR(v.normal.length(), 1.0f, 1e-3f) << "at " << v.position;
                ASSERT_TRUE(std::isfinite(v.uv.x) && std::isfinite(v.uv.y));
            }
            const std::vector<size_t> indices = readIndices(*sub);
            ASSERT_GT(indices.size(), 0u);
            ASSERT_EQ(indices.size() % 3, 0u);
            for (size_t index : indices) ASSERT_LT(index, vertices.size());
        }
        // The bounds hold every vertex and are no larger than they must be.
        const Ogre::AxisAlignedBox extent = vertexExtent(mesh);
        const Ogre::AxisAlignedBox& bounds = mesh->getBounds();
        ASSERT_TRUE(bounds.isFinite());
        EXPECT_TRUE((bounds.getMinimum() - extent.getMinimum()).length() < 0.01f) << bounds << " " << extent;
        EXPECT_TRUE((bounds.getMaximum() - extent.getMaximum()).length() < 0.01f) << bounds << " " << extent;
        EXPECT_GT(mesh->getBoundingSphereRadius(), 0.0f);
    }
}

TEST_F(ModelsTest, FiguresHaveTheAnimationsTheGamePlays) {
    for (const Figure& figure : kFigures) {
        SCOPED_TRACE(figure.mesh);
        Ogre::MeshPtr mesh = load(figure.mesh);
        ASSERT_TRUE(mesh->hasSkeleton());
        EXPECT_EQ(mesh->getSkeletonName(), figure.skeleton);
        Ogre::SkeletonPtr skeleton = mesh->getSkeleton();
        ASSERT_TRUE(skeleton);
        for (const std::string& name : *figure.animations) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(skeleton->hasAnimation(name));
            Ogre::Animation* animation = skeleton->getAnimation(name);
            EXPECT_GT(animation->getLength(), 0.0f);
            EXPECT_GT(animation->getNumNodeTracks(), 0u);
        }
        // A creature strikes once per fight animation: it must take a moment, not a frame.
        EXPECT_GE(skeleton->getAnimation("fight")->getLength(), 0.5f);
    }
}

// Pose of every bone after applying one animation at one time, in model space.
std::vector<std::pair<Ogre::Vector3, Ogre::Quaternion>> pose(const Ogre::SkeletonPtr& skeleton,
                                                             const std::string& animation, float time) {
    skeleton->reset(true);
    if (!animation.empty()) skeleton->getAnimation(animation)->apply(skeleton.get(), time);
    skeleton->_updateTransforms();
    std::vector<std::pair<Ogre::Vector3, Ogre::Quaternion>> out;
    for (Ogre::Bone* bone : skeleton->getBones()) out.emplace_back(bone->_getDerivedPosition(), bone->_getDerivedOrientation());
    skeleton->reset(true);
    return out;
}

TEST_F(ModelsTest, LoopingAnimationsEndInThePoseTheyStartWith) {
    for (const Figure& figure : kFigures) {
        Ogre::SkeletonPtr skeleton = load(figure.mesh)->getSkeleton();
        for (const std::string& name : *figure.animations) {
            if (!kLooping.count(name)) continue;
            SCOPED_TRACE(std::string(figure.mesh) + " " + name);
            const auto start = pose(skeleton, name, 0.0f);
            const auto end = pose(skeleton, name, skeleton->getAnimation(name)->getLength());
            for (size_t i = 0; i < start.size(); ++i) {
                EXPECT_LT((start[i].first - end[i].first).length(), 1e-3f) << skeleton->getBone(i)->getName();
                EXPECT_TRUE(start[i].second.equals(end[i].second, Ogre::Degree(0.5f))) << skeleton->getBone(i)->getName();
            }
        }
    }
}

// The mesh's vertices as the skeleton moves them at one time of one animation.
std::vector<Ogre::Vector3> posedVertices(const Ogre::MeshPtr& mesh, const std::string& animation, float time) {
    Ogre::SkeletonPtr skeleton = mesh->getSkeleton();
    skeleton->reset(true);
    if (!animation.empty()) skeleton->getAnimation(animation)->apply(skeleton.get(), time);
    skeleton->_updateTransforms();
    std::vector<Ogre::Affine3> offsets(skeleton->getNumBones());
    for (unsigned short i = 0; i < skeleton->getNumBones(); ++i) skeleton->getBone(i)->_getOffsetTransform(offsets[i]);
    std::vector<Ogre::Vector3> out;
    for (const Ogre::SubMesh* sub : mesh->getSubMeshes()) {
        const std::vector<Vertex> vertices = readVertices(*sub);
        std::vector<Ogre::Vector3> moved(vertices.size(), Ogre::Vector3::ZERO);
        for (const auto& entry : sub->getBoneAssignments()) {
            const auto& a = entry.second;
            moved[a.vertexIndex] += (offsets[a.boneIndex] * vertices[a.vertexIndex].position) * a.weight;
        }
        out.insert(out.end(), moved.begin(), moved.end());
    }
    skeleton->reset(true);
    return out;
}

std::pair<float, float> heightRange(const std::vector<Ogre::Vector3>& points, const Ogre::Quaternion& turn) {
    float lo = INFINITY, hi = -INFINITY;
    for (const Ogre::Vector3& p : points) {
        const float y = (turn * p).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    return {lo, hi};
}

TEST_F(ModelsTest, DyingEndsOnTheGroundNotInIt) {
    for (const Figure& figure : kFigures) {
        SCOPED_TRACE(figure.mesh);
        Ogre::MeshPtr mesh = load(figure.mesh);
        const float ground = std::min(figure.minY, 0.0f);  // the wasp comes down from its hover
        const auto [standLow, standHigh] = heightRange(posedVertices(mesh, "", 0.0f), Ogre::Quaternion::IDENTITY);
        EXPECT_NEAR(standLow, figure.minY, 0.05f);
        const auto dead = posedVertices(mesh, "die", mesh->getSkeleton()->getAnimation("die")->getLength());
        const auto [low, high] = heightRange(dead, Ogre::Quaternion::IDENTITY);
        EXPECT_GT(low, ground - 0.25f);
        if (std::string(figure.mesh) == "TanneBlau.mesh") {
            // The game topples a dead fir by turning its node with (1, 1.5, 0, 0), made unit length.
            Ogre::Quaternion topple(1.0f, 1.5f, 0.0f, 0.0f);
            topple.normalise();
            const auto [felledLow, felledHigh] = heightRange(dead, topple);
            EXPECT_GT(felledLow, -0.3f);
            EXPECT_LT(felledLow, 0.2f);  // lying on the ground, not above it either
            EXPECT_LT(felledHigh, figure.deadHeight);
        } else {
            EXPECT_LT(high - ground, figure.deadHeight);
        }
        EXPECT_LT(figure.deadHeight, standHigh - ground);
    }
}

TEST_F(ModelsTest, EveryVertexOfAFigureIsBoundToItsSkeleton) {
    for (const Figure& figure : kFigures) {
        SCOPED_TRACE(figure.mesh);
        Ogre::MeshPtr mesh = load(figure.mesh);
        const size_t bones = mesh->getSkeleton()->getNumBones();
        for (const Ogre::SubMesh* sub : mesh->getSubMeshes()) {
            std::vector<float> weight(sub->vertexData->vertexCount, 0.0f);
            for (const auto& entry : sub->getBoneAssignments()) {
                ASSERT_LT(entry.second.boneIndex, bones);
                weight.at(entry.second.vertexIndex) += entry.second.weight;
            }
            for (size_t i = 0; i < weight.size(); ++i) ASSERT_NEAR(weight[i], 1.0f, 1e-3f) << "vertex " << i;
        }
    }
}

// Centre of the vertices bound to one bone, or of the submeshes with one material.
Ogre::Vector3 centreOf(const Ogre::MeshPtr& mesh, const std::string& bone, const std::string& material) {
    Ogre::Vector3 sum = Ogre::Vector3::ZERO;
    size_t count = 0;
    const unsigned short handle = bone.empty() ? 0 : mesh->getSkeleton()->getBone(bone)->getHandle();
    for (const Ogre::SubMesh* sub : mesh->getSubMeshes()) {
        if (!material.empty() && sub->getMaterialName() != material) continue;
        const std::vector<Vertex> vertices = readVertices(*sub);
        if (bone.empty()) {
            for (const Vertex& v : vertices) sum += v.position, ++count;
        } else {
            for (const auto& entry : sub->getBoneAssignments()) {
                if (entry.second.boneIndex == handle) sum += vertices[entry.second.vertexIndex].position, ++count;
            }
        }
    }
    return count ? sum / static_cast<float>(count) : Ogre::Vector3(NAN, NAN, NAN);
}

TEST_F(ModelsTest, ModelsFaceMinusZ) {
    for (const Figure& figure : kFigures) {
        SCOPED_TRACE(figure.mesh);
        EXPECT_LT(centreOf(load(figure.mesh), figure.frontBone, "").z, -0.03f);
    }
    for (const Scenery& scenery : kScenery) {
        if (!scenery.frontMaterial) continue;
        SCOPED_TRACE(scenery.name);
        EXPECT_LT(centreOf(load(std::string(scenery.name) + ".mesh"), "", scenery.frontMaterial).z, -0.2f);
    }
}

TEST_F(ModelsTest, FiguresStandWhereTheGamePutsTheirOrigin) {
    for (const Figure& figure : kFigures) {
        SCOPED_TRACE(figure.mesh);
        const Ogre::AxisAlignedBox& box = load(figure.mesh)->getBounds();
        EXPECT_NEAR(box.getMinimum().y, figure.minY, 0.05f);
        const float height = box.getMaximum().y - figure.minY;
        EXPECT_GE(height, figure.minHeight - 0.03f);
        EXPECT_LE(height, figure.maxHeight + 0.03f);
    }
    // The player's node is kPlayerOrigin above the ground and the model is a grown human.
    const Ogre::AxisAlignedBox& player = load("Spieler.mesh")->getBounds();
    EXPECT_NEAR(player.getMinimum().y, -kPlayerOrigin, 0.01f);
    EXPECT_NEAR(player.getMaximum().y - player.getMinimum().y, kHumanHeight, 0.02f);
}

TEST_F(ModelsTest, SceneryStandsOnItsOriginAndHullsMatchTheirModels) {
    for (const Scenery& scenery : kScenery) {
        SCOPED_TRACE(scenery.name);
        const Ogre::AxisAlignedBox look = load(std::string(scenery.name) + ".mesh")->getBounds();
        EXPECT_LE(look.getMinimum().y, 0.01f);
        EXPECT_GE(look.getMinimum().y, -0.3f);  // at most sunk a little into the ground
        const std::string hullName = std::string(scenery.name) + "_col.mesh";
        ASSERT_EQ(Ogre::ResourceGroupManager::getSingleton().resourceExists("General", hullName), scenery.hull);
        if (!scenery.hull) continue;
        Ogre::MeshPtr hull = load(hullName);
        for (const Ogre::SubMesh* sub : hull->getSubMeshes()) EXPECT_EQ(sub->getMaterialName(), kHullMaterial);
        // The hull lies under the model: within its footprint, from its foot.
        const Ogre::AxisAlignedBox box = hull->getBounds();
        for (int axis : {0, 2}) {
            EXPECT_GE(box.getMinimum()[axis], look.getMinimum()[axis] - 0.05f) << "axis " << axis;
            EXPECT_LE(box.getMaximum()[axis], look.getMaximum()[axis] + 0.05f) << "axis " << axis;
        }
        EXPECT_NEAR(box.getMinimum().y, look.getMinimum().y, 0.3f);
        EXPECT_LE(box.getMaximum().y, std::max(look.getMaximum().y, 1.6f) + 0.05f);
        if (scenery.blocks) {
            EXPECT_GT(box.getMaximum().y, kObstacleRay + 0.1f);
        }
    }
}

TEST_F(ModelsTest, BodyCentredSceneryIsItsModelLoweredToTheMiddleOfItsBody) {
    for (const BodyCentred& centred : kBodyCentred) {
        SCOPED_TRACE(centred.name);
        const Ogre::AxisAlignedBox look = load(std::string(centred.name) + ".mesh")->getBounds();
        const Ogre::AxisAlignedBox model = load(std::string(centred.model) + ".mesh")->getBounds();
        EXPECT_NEAR(look.getMinimum().y, -centred.footBelowOrigin, 0.01f);
        const Ogre::Vector3 down(0, centred.footBelowOrigin, 0);
        EXPECT_LT((look.getMinimum() + down - model.getMinimum()).length(), 0.01f);
        EXPECT_LT((look.getMaximum() + down - model.getMaximum()).length(), 0.01f);
    }
}

// The long house's gable roof runs along X: nothing of the house pokes through it. Its top
// surface falls from the ridge (the shingles' highest point) to the eaves (their highest point
// at the outermost Z) in straight lines.
TEST_F(ModelsTest, NothingOfTheLongHousePokesThroughItsRoof) {
    Ogre::MeshPtr house = load("Haus2.mesh");
    std::vector<Vertex> roof;
    for (const Ogre::SubMesh* sub : house->getSubMeshes())
        if (sub->getMaterialName() == "Modelle/Schindeln") roof = readVertices(*sub);
    ASSERT_FALSE(roof.empty());
    float ridge = -1e9f, across = 0, end = 0;
    for (const Vertex& v : roof) {
        ridge = std::max(ridge, v.position.y);
        across = std::max(across, std::abs(v.position.z));
        end = std::max(end, std::abs(v.position.x));
    }
    float eave = -1e9f;
    for (const Vertex& v : roof)
        if (std::abs(v.position.z) > across - 1e-3f) eave = std::max(eave, v.position.y);
    const float slope = (ridge - eave) / across;
    std::size_t under = 0;
    for (const Ogre::SubMesh* sub : house->getSubMeshes()) {
        if (sub->getMaterialName() == "Modelle/Schindeln") continue;
        for (const Vertex& v : readVertices(*sub)) {
            const Ogre::Vector3& p = v.position;
            if (std::abs(p.x) > end - 1e-3f || std::abs(p.z) > across - 1e-3f) continue;  // beyond it
            ++under;
            EXPECT_LE(p.y, ridge - std::abs(p.z) * slope + 1e-3f) << sub->getMaterialName() << " at " << p;
        }
    }
    EXPECT_GT(under, 100u);
}

TEST_F(ModelsTest, MaterialsExistLitAndTexturedWithTheirTextures) {
    EXPECT_TRUE(scriptErrors_.empty()) << scriptErrors_.front();
    std::set<std::string> used;
    for (const std::string& name : allMeshNames()) {
        for (const Ogre::SubMesh* sub : load(name)->getSubMeshes()) used.insert(sub->getMaterialName());
    }
    const std::filesystem::path textures = kelvanor::test::gameDir() / "Data/Textures";
    for (const std::string& name : used) {
        SCOPED_TRACE(name);
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name, "General");
        ASSERT_TRUE(material) << "not in the material scripts";
        ASSERT_EQ(material->getOrigin(), "models.material");
        ASSERT_GT(material->getNumTechniques(), 0u);
        const Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        if (name == kHullMaterial) {
            EXPECT_FALSE(pass->getColourWriteEnabled());
            EXPECT_FALSE(pass->getDepthWriteEnabled());
            continue;
        }
        EXPECT_TRUE(pass->getLightingEnabled());
        ASSERT_GT(pass->getNumTextureUnitStates(), 0u);
        for (const Ogre::TextureUnitState* unit : pass->getTextureUnitStates()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(textures / unit->getTextureName())) << unit->getTextureName();
        }
    }
}

// Rays through the hulls as the game casts them: the mover's obstacle ray 1.4 above the floor,
// its ground ray, the camera's ray. Each row: a hull at the origin, a ray, where it must stop
// (-1: it must pass) and why.
struct HullRay {
    const char* hull;
    Ogre::Vector3 start, end;
    float distance;
    float tolerance;
    const char* why;
};

const HullRay kHullRays[] = {
    // The world's elevators arrive 1 above the platform of a tower standing at their foot.
    {"Turm_col.mesh", {0, 15, 0}, {0, 5, 0}, 1.0f, 0.02f, "the platform floor is 14 above the tower's foot"},
    {"Turm_col.mesh", {0, 15.4f, 0}, {5, 15.4f, 0}, 2.1f, 0.03f, "the parapet keeps the player on the platform"},
    {"Turm_col.mesh", {0, 15.4f, 0}, {0, 15.4f, -5}, 2.1f, 0.03f, "the parapet keeps the player on the platform"},
    // The camera's ray from the player's eyes outwards: the platform's hull holds it in.
    {"Turm_col.mesh", {0, 15.6f, 0}, {5, 16.5f, 0}, 2.13f, 0.03f, "the camera stays inside the parapet"},
    {"Turm_col.mesh", {0.5f, 15.6f, 0}, {0.5f, 16.5f, 5}, 2.13f, 0.03f, "the camera stays inside the parapet"},
    {"Aufzug_col.mesh", {0, 1.05f, 0}, {0, -1, 0}, 0.9f, 0.02f, "the cage floor is 0.15 high"},
    {"Aufzug_col.mesh", {0, 1.55f, 0}, {0, 1.55f, -4}, -1.0f, 0.0f, "the cage is open to the front"},
    {"Aufzug_col.mesh", {0, 1.55f, 0}, {0, 1.55f, 4}, 0.97f, 0.02f, "the cage has a back wall"},
    // Through the doors at the mover's obstacle height up to the back wall's inner face.
    {"Haus1_col.mesh", {0, 1.4f, -6}, {0, 1.4f, 6}, 8.2f, 0.02f, "the cottage's door lets the player in"},
    {"Haus2_col.mesh", {-2.75f, 1.4f, -6}, {-2.75f, 1.4f, 6}, 8.7f, 0.02f, "the long house's left door"},
    {"Haus2_col.mesh", {2.75f, 1.4f, -6}, {2.75f, 1.4f, 6}, 8.7f, 0.02f, "the long house's right door"},
    {"Haus3_col.mesh", {0, 1.7f, -8}, {0, 1.7f, 6}, 10.65f, 0.02f, "over the porch and through the door"},
    {"Haus3_col.mesh", {0, 1.2f, -4}, {0, -1, -4}, 0.9f, 0.02f, "the porch deck carries the player"},
    // Walls a camera ray meets, from outside and from inside.
    {"Haus1_col.mesh", {8, 1.5f, 1}, {-8, 1.5f, 1}, 5.0f, 0.02f, "the cottage's side wall from outside"},
    {"Haus1_col.mesh", {0, 1.5f, 0}, {8, 1.5f, 0}, 2.7f, 0.02f, "the cottage's side wall from inside"},
    {"Haus2_col.mesh", {0, 1.5f, 0}, {0, 1.5f, -8}, 2.7f, 0.02f, "the long house's front wall from inside"},
    {"Haus3_col.mesh", {0, 2.0f, 0}, {-8, 2.0f, 0}, 3.15f, 0.02f, "the stone house's wall from inside"},
    {"Haus1_col.mesh", {0, 20, 0}, {0, 0.5f, 0}, 15.3f, 0.1f, "the roof shelters the cottage"},
    // Props stop the obstacle ray instead of letting the mover climb them.
    {"Zaun_col.mesh", {0.5f, 1.4f, -2}, {0.5f, 1.4f, 2}, 1.9f, 0.02f, "the fence stops the player"},
    {"Fass_col.mesh", {-2, 1.4f, 0}, {2, 1.4f, 0}, 1.69f, 0.03f, "a barrel stops the player"},
    {"Marktstand_col.mesh", {0, 1.4f, -3}, {0, 1.4f, 3}, 2.0f, 0.02f, "the stall's counter stops the player"},
    {"Brunnen_col.mesh", {-3, 1.4f, 0}, {3, 1.4f, 0}, 2.03f, 0.05f, "the well stops the player"},
    {"Tanne_col.mesh", {-2, 1.4f, 0}, {2, 1.4f, 0}, 1.7f, 0.03f, "a fir's trunk stops the player"},
    {"Laubbaum_col.mesh", {-2, 1.4f, 0}, {2, 1.4f, 0}, 1.65f, 0.03f, "a tree's trunk stops the player"},
};

TEST_F(ModelsTest, HullsStopTheRaysOfTheMoverAndTheCamera) {
    kelvanor::physics::World world;
    std::map<std::string, kelvanor::physics::Body*> bodies;
    for (const HullRay& ray : kHullRays) {
        SCOPED_TRACE(std::string(ray.hull) + ": " + ray.why);
        kelvanor::physics::Body*& body = bodies[ray.hull];
        if (!body) {
            kelvanor::physics::TriangleMesh triangles;
            for (const Ogre::SubMesh* sub : load(ray.hull)->getSubMeshes()) {
                const auto base = static_cast<std::uint32_t>(triangles.vertices.size());
                for (const Vertex& v : readVertices(*sub)) triangles.vertices.push_back(v.position);
                for (size_t index : readIndices(*sub)) triangles.indices.push_back(base + static_cast<std::uint32_t>(index));
            }
            body = world.createBody(kelvanor::physics::Shape::treeCollision(triangles));
            ASSERT_TRUE(body);
        }
        // Only this hull is in the way: the others stand far off.
        for (auto& [name, other] : bodies) {
            other->setPositionOrientation(name == ray.hull ? Ogre::Vector3::ZERO : Ogre::Vector3(0, -1000, 0),
                                          Ogre::Quaternion::IDENTITY);
        }
        const float fraction = world.castRayNearest(ray.start, ray.end);
        if (ray.distance < 0) {
            EXPECT_EQ(fraction, -1.0f);
        } else {
            ASSERT_GE(fraction, 0.0f) << "the ray meets nothing";
            EXPECT_NEAR(fraction * (ray.end - ray.start).length(), ray.distance, ray.tolerance);
        }
    }
}

}  // namespace
