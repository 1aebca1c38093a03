// The grass pages on an engine without a window: what is built when, what is shown, and what
// bad values and missing files leave.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "Grass/GrassPage.h"
#include "Grass/GrassPages.h"
#include "support/HeadlessEngine.h"
#include "support/TestSupport.h"
#include "support/ImageCodecSanitizer.h"

using namespace kelvanor::grass;
using kelvanor::test::EngineOptions;

namespace {

const Bounds Area{-130, -130, 130, 130};

class GrassEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path folder = kelvanor::test::scratchFolder("grass-media");
    engine = std::make_unique<kelvanor::test::HeadlessEngine>(
        EngineOptions().images().textures().folder(folder).scene("GrassTest"));
    // A density map: black on the left half (x < 0), white on the right; the folder is listed
    // again to find it.
    Ogre::Image half(Ogre::PF_BYTE_RGB, 8, 8);
    for (uint32_t y = 0; y < 8; ++y)
      for (uint32_t x = 0; x < 8; ++x)
        half.setColourAt(x < 4 ? Ogre::ColourValue::Black : Ogre::ColourValue::White, x, y, 0);
    half.save((folder / "halb.png").string());
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.removeResourceLocation(folder.string(), "General");
    groups.addResourceLocation(folder.string(), "FileSystem", "General");
    Ogre::MaterialManager::getSingleton().create("Test/Gras", "General");
    scene = engine->scene;
    camera = scene->createCamera("Eye");
    eye = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 2, 0));
    eye->attachObject(camera);
  }
  void TearDown() override {
    pages.reset();
    engine.reset();
  }

  // Pages of 20 up to 50 from the camera, on flat ground at `ground`.
  GrassLayer* makePages(float pageSize = 20, float range = 50, float density = 0.05f) {
    pages = std::make_unique<GrassPages>(scene, camera, pageSize, 3);
    pages->setRange(range);
    pages->setHeightFunction([this](float, float) { return std::optional<float>(ground); });
    GrassLayer* layer = pages->addLayer("Test/Gras");
    layer->setMinimumSize(1, 0.5f);
    layer->setMaximumSize(2, 1);
    layer->setDensity(density);
    layer->setMapBounds(Area);
    return layer;
  }

  std::unique_ptr<kelvanor::test::HeadlessEngine> engine;
  Ogre::SceneManager* scene = nullptr;
  Ogre::Camera* camera = nullptr;
  Ogre::SceneNode* eye = nullptr;
  std::unique_ptr<GrassPages> pages;
  float ground = 0;
};

}  // namespace

TEST_F(GrassEngine, HiddenGrassBuildsNothingAndIsBuiltOnTheGroundOfTheMomentItShows) {
  makePages();
  pages->setVisible(false);
  pages->preloadGeometry(Area);
  for (int frame = 0; frame < 5; ++frame) pages->update();
  EXPECT_EQ(pages->buildCount(), 0);
  EXPECT_EQ(pages->pageCount(), 0u);

  // Shown, it builds what it was asked to preload.
  ground = 4;
  pages->setVisible(true);
  EXPECT_EQ(pages->buildCount(), 1);
  EXPECT_EQ(pages->pageCount(), 169u);
  for (const Blade& b : pages->blades()) ASSERT_EQ(b.y, 4);

  // Hidden again it keeps no pages, and the ground changes under it (a crossing).
  pages->setVisible(false);
  EXPECT_EQ(pages->pageCount(), 0u);
  ground = -7;
  pages->update();
  EXPECT_EQ(pages->buildCount(), 1);
  pages->setVisible(true);
  EXPECT_EQ(pages->buildCount(), 2);
  ASSERT_FALSE(pages->blades().empty());
  for (const Blade& b : pages->blades()) ASSERT_EQ(b.y, -7) << "a blade kept the old ground";

  // Preloading a shown layer builds at once; showing it again builds nothing more.
  pages->preloadGeometry(Area);
  pages->setVisible(true);
  EXPECT_EQ(pages->buildCount(), 3);
}

TEST_F(GrassEngine, TheSameSeedGrowsTheSameBladesAtEveryBuild) {
  makePages();
  pages->preloadGeometry(Area);
  const std::vector<Blade> first = pages->blades();
  pages->setVisible(false);
  pages->setVisible(true);
  const std::vector<Blade> again = pages->blades();
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    ASSERT_EQ(first[i].x, again[i].x);
    ASSERT_EQ(first[i].z, again[i].z);
    ASSERT_EQ(first[i].width, again[i].width);
  }
}

TEST_F(GrassEngine, PageSizeRangeOrDensityOfZeroOrLessMeanNoGrass) {
  struct Case {
    float pageSize, range, density;
  };
  for (const Case& c : {Case{0, 50, 0.05f}, Case{-20, 50, 0.05f}, Case{20, 0, 0.05f}, Case{20, -1, 0.05f},
                        Case{20, 50, 0}, Case{20, 50, -0.5f}}) {
    SCOPED_TRACE(std::to_string(c.pageSize) + " " + std::to_string(c.range) + " " + std::to_string(c.density));
    makePages(c.pageSize, c.range, c.density);
    pages->preloadGeometry(Area);
    pages->update();
    EXPECT_EQ(pages->pageCount(), 0u);
    EXPECT_TRUE(pages->blades().empty());
  }
}

TEST_F(GrassEngine, PagesWithinRangeOfTheCameraAreShown) {
  makePages(20, 50);
  pages->preloadGeometry(Area);
  const std::size_t all = pages->pageCount();
  // Around (0, 0) pages up to 50 away: a disc of about 7 × 7 of the 13 × 13 pages.
  pages->update();
  const std::size_t nearOrigin = pages->shownPageCount();
  EXPECT_GT(nearOrigin, 20u);
  EXPECT_LT(nearOrigin, 60u);
  // In a corner about a quarter of that.
  eye->setPosition(125, 2, 125);
  pages->update();
  EXPECT_LT(pages->shownPageCount(), nearOrigin / 2);
  EXPECT_GT(pages->shownPageCount(), 0u);
  // Far away, none; the pages stay built.
  eye->setPosition(1000, 2, 1000);
  pages->update();
  EXPECT_EQ(pages->shownPageCount(), 0u);
  EXPECT_EQ(pages->pageCount(), all);
}

TEST_F(GrassEngine, APageStaysWithinSixteenBitIndicesAtAnyDensity) {
  makePages(130, 500, 1000);
  pages->preloadGeometry(Area);
  ASSERT_EQ(pages->pageCount(), 4u);
  EXPECT_EQ(pages->blades().size(), 4u * MaxBladesPerPage);
  std::size_t parts = 0;
  std::function<void(Ogre::Node*)> visit = [&](Ogre::Node* node) {
    for (Ogre::MovableObject* object : static_cast<Ogre::SceneNode*>(node)->getAttachedObjects()) {
      auto* part = dynamic_cast<GrassPage*>(object);
      if (!part) continue;
      ++parts;
      Ogre::RenderOperation op;
      part->getRenderOperation(op);
      EXPECT_LE(op.vertexData->vertexCount, 65536u);
      EXPECT_EQ(op.indexData->indexBuffer->getType(), Ogre::HardwareIndexBuffer::IT_16BIT);
      EXPECT_EQ(op.indexData->indexCount, part->blades().size() * 12);
      EXPECT_GE(op.indexData->indexBuffer->getNumIndexes(), op.indexData->indexCount);
    }
    for (Ogre::Node* child : node->getChildren()) visit(child);
  };
  visit(scene->getRootSceneNode());
  EXPECT_EQ(parts, 4u);
}

// Whatever page size and density a layer asks for, it tries at most MaxBladesPerLayer blades
// (one height ray each), keeps at most that many with eight corners each, on at most
// 32 × 32 pages, and thins evenly; what asks for less is built as it asks.
TEST_F(GrassEngine, ALayerStaysWithinItsBoundWhateverItsPageSizeAndDensityAsk) {
  struct Case {
    float pageSize, density;
    bool cut;
  };
  const Case cases[] = {
      {0.01f, 1000, true},  // the smallest pages at the highest density
      {0.01f, 1, true},
      {20, 1000, true},     // demo pages, far too dense
      {20, 0.05f, false},   // the demo's pages and density
      {130, 1000, false},   // four full pages
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pageSize) + " " + std::to_string(c.density));
    GrassLayer* layer = makePages(c.pageSize, 500, c.density);
    std::size_t rays = 0;
    pages->setHeightFunction([&rays](float, float) {
      ++rays;
      return std::optional<float>(0.0f);
    });
    const long long wanted = layer->wantedBlades(Area);
    EXPECT_EQ(wanted > MaxBladesPerLayer, c.cut) << wanted;

    const std::size_t memoryBefore = kelvanor::test::residentBytes();
    const auto started = std::chrono::steady_clock::now();
    pages->preloadGeometry(Area);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::size_t memoryAfter = kelvanor::test::residentBytes();

    const std::vector<Blade> blades = pages->blades();
    EXPECT_LE(rays, static_cast<std::size_t>(MaxBladesPerLayer));
    EXPECT_LE(blades.size(), static_cast<std::size_t>(MaxBladesPerLayer));
    EXPECT_LE(pages->pageCount(), 32u * 32u);
    // Without a map every try is a blade; a cut layer comes close to the bound.
    EXPECT_EQ(blades.size(), rays);
    if (c.cut) EXPECT_GT(blades.size(), MaxBladesPerLayer * 9 / 10);
    else EXPECT_EQ(static_cast<long long>(blades.size()), wanted);
    std::size_t corners = 0;
    std::function<void(Ogre::Node*)> visit = [&](Ogre::Node* node) {
      for (Ogre::MovableObject* object : static_cast<Ogre::SceneNode*>(node)->getAttachedObjects())
        if (auto* part = dynamic_cast<GrassPage*>(object)) {
          Ogre::RenderOperation op;
          part->getRenderOperation(op);
          corners += op.vertexData->vertexCount;
        }
      for (Ogre::Node* child : node->getChildren()) visit(child);
    };
    visit(scene->getRootSceneNode());
    EXPECT_EQ(corners, blades.size() * CornersPerBlade);
    // 64 MB hold the corners, the blades and the pages several times over; the time is ample
    // for a sanitizer build on a busy machine and far from what the unbounded layer took.
    EXPECT_LT(memoryAfter, memoryBefore + (64u << 20)) << (memoryAfter - memoryBefore) / 1024 << " KB";
    EXPECT_LT(seconds, 10.0);
    // Thinned evenly: the west and the east half hold about as many blades.
    const auto west = std::count_if(blades.begin(), blades.end(), [](const Blade& b) { return b.x < 0; });
    EXPECT_NEAR(static_cast<double>(west) / static_cast<double>(blades.size()), 0.5, 0.05);
  }
}

TEST_F(GrassEngine, TheBladesCornersStandOnTheirFootAndCrossAtIt) {
  const Blade b{10, 2, -4, 2, 1, 0.5f};  // foot (10, 2, −4), 2 wide, 1 high, turned by 0.5
  GrassVertex v[CornersPerBlade];
  bladeCorners(b, v);
  for (int q = 0; q < 2; ++q) {
    const GrassVertex* c = v + 4 * q;
    // The feet a little in the ground, the tops a blade's height above the foot.
    EXPECT_LT(c[0].y, b.y);
    EXPECT_FLOAT_EQ(c[2].y, b.y + b.height);
    EXPECT_FLOAT_EQ(c[2].top, b.height);
    EXPECT_EQ(c[0].top, 0);
    // Left and right corners lie half the width from the foot, on either side.
    EXPECT_NEAR(std::hypot(c[1].x - c[0].x, c[1].z - c[0].z), b.width, 1e-5f);
    EXPECT_NEAR((c[0].x + c[1].x) / 2, b.x, 1e-5f);
    EXPECT_NEAR((c[0].z + c[1].z) / 2, b.z, 1e-5f);
  }
  // The two quads stand at right angles.
  const float ax = v[1].x - v[0].x, az = v[1].z - v[0].z, bx = v[5].x - v[4].x, bz = v[5].z - v[4].z;
  EXPECT_NEAR(ax * bx + az * bz, 0, 1e-5f);
}

TEST_F(GrassEngine, AMissingMaterialOrDensityMapGrowsNoGrass) {
  pages = std::make_unique<GrassPages>(scene, camera, 20, 3);
  EXPECT_EQ(pages->addLayer("Test/KeinGras"), nullptr);

  GrassLayer* layer = makePages();
  EXPECT_FALSE(layer->setDensityMap("fehlt.png"));
  pages->preloadGeometry(Area);
  EXPECT_TRUE(pages->blades().empty());

  // A map that is there: grass only on its white half.
  layer = makePages();
  ASSERT_TRUE(layer->setDensityMap("halb.png"));
  EXPECT_EQ(layer->densityMap().width(), 8);
  pages->preloadGeometry(Area);
  const std::vector<Blade> blades = pages->blades();
  ASSERT_FALSE(blades.empty());
  for (const Blade& b : blades) EXPECT_GT(b.x, -17) << "grass on the black half";
}

TEST_F(GrassEngine, WithoutGlslThePagesDrawWithTheLayersOwnMaterial) {
  GrassLayer* layer = makePages();
  EXPECT_EQ(layer->drawMaterial()->getName(), "Test/Gras");
  EXPECT_EQ(layer->settings().material, "Test/Gras");
}
