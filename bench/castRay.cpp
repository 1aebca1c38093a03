// Rays against one sector of ground: a 200 × 200 unit triangle mesh of 20,000 triangles, as the
// mover, the creatures, the camera and the grass cast them (mostly straight down, some sideways).
// Each is set against Bullet's own ray test over the same triangles, in a bare collision world
// with Bullet's own result callbacks. Goal: within 10 % of it.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Physics/Body.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/Shape.h"
#include "goals/Goals.h"

namespace {

using kelvanor::physics::Body;
using kelvanor::physics::Shape;
using kelvanor::physics::TriangleMesh;
using kelvanor::physics::World;

constexpr int Cells = 100;  // per side: 2 × 100 × 100 triangles
constexpr float SectorSize = 200.0f;

// The mesh has this height only at its vertices and is flat between them, while the rays start
// from the exact value. The difference is far smaller than the 1.4 or 1.5 units added to a start,
// so each ray begins above the mesh.
float groundHeight(float x, float z) { return 3.0f * std::sin(x * 0.07f) * std::cos(z * 0.05f) + 0.02f * x; }

TriangleMesh sectorGround() {
  TriangleMesh mesh;
  const float cell = SectorSize / Cells;
  // Both ends are included: 101 vertices per side, 2 units apart, from −100 to 100.
  for (int i = 0; i <= Cells; ++i)
    for (int j = 0; j <= Cells; ++j) {
      const float x = -SectorSize / 2 + i * cell, z = -SectorSize / 2 + j * cell;
      mesh.vertices.emplace_back(x, groundHeight(x, z), z);
    }
  auto at = [](int i, int j) { return static_cast<std::uint32_t>(i * (Cells + 1) + j); };
  for (int i = 0; i < Cells; ++i)
    for (int j = 0; j < Cells; ++j) {
      // The two triangles share the diagonal from (i, j) to (i + 1, j + 1), and both are wound so
      // that their normals point up. Cell (0, 0) gives 0, 1, 102 and 0, 102, 101.
      mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
      mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
    }
  return mesh;
}

struct Ray {
  Ogre::Vector3 start, end;
};

// Nine in ten rays go straight down from just above the ground with length 1000; the rest go
// sideways 10 units from 1.4 above the ground (obstacle and camera rays).
std::vector<Ray> gameRays(std::size_t count) {
  // The fixed seed gives both sectors the same rays, without which the times could not be
  // compared.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-SectorSize / 2, SectorSize / 2), angle(0, 6.2831853f);
  std::vector<Ray> rays;
  for (std::size_t i = 0; i < count; ++i) {
    const float x = place(random), z = place(random);
    const Ogre::Vector3 start(x, groundHeight(x, z) + (i % 10 == 9 ? 1.4f : 1.5f), z);
    if (i % 10 == 9) {
      const float a = angle(random);
      // The direction climbs slightly: 0.5 units over the 10 units sideways.
      rays.push_back({start, start + Ogre::Vector3(std::cos(a), 0.05f, std::sin(a)) * 10.0f});
    } else {
      rays.push_back({start, start + Ogre::Vector3(0, -1000, 0)});
    }
  }
  return rays;
}

struct Sector {
  World world;
  // Declared after `world`, so the body is destroyed while its world still exists.
  std::unique_ptr<Body> ground{world.createBody(Shape::treeCollision(sectorGround()))};
  std::vector<Ray> rays = gameRays(1 << 14);
};

// Built at the first call and then shared by later runs. The benchmarks call it before their timed
// loop, so the building is not measured.
Sector& sector() {
  static Sector instance;
  return instance;
}

// The same ground and rays in Bullet alone: the triangles as they are, indexed.
struct BareSector {
  // Bullet keeps pointers to these vertices and indices instead of copying them, so both arrays
  // must come before the shape and must not be resized afterwards.
  TriangleMesh mesh = sectorGround();
  std::vector<int> indices{mesh.indices.begin(), mesh.indices.end()};
  // The strides step over whole triangles and whole vertices. The const_cast compiles only while
  // Ogre's vector component and btScalar are the same type.
  btTriangleIndexVertexArray triangles{static_cast<int>(indices.size() / 3), indices.data(),
                                       3 * static_cast<int>(sizeof(int)),
                                       static_cast<int>(mesh.vertices.size()),
                                       const_cast<btScalar*>(&mesh.vertices[0].x),
                                       static_cast<int>(sizeof(Ogre::Vector3))};
  btBvhTriangleMeshShape shape{&triangles, true, true};
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  btCollisionObject ground;
  std::vector<Ray> rays = gameRays(1 << 14);

  BareSector() {
    // The shape must be set first, because adding the object reads its bounding box.
    ground.setCollisionShape(&shape);
    world.addCollisionObject(&ground);
  }
  // `ground` is destroyed before `world`, which would otherwise still hold a pointer to it in its
  // own destructor.
  ~BareSector() { world.removeCollisionObject(&ground); }
};

BareSector& bareSector() {
  static BareSector instance;
  return instance;
}

btVector3 bullet(const Ogre::Vector3& v) { return btVector3(v.x, v.y, v.z); }

const bool goals = kelvanor::bench::goals({
    {"BM_CastRayNearest", "within 10 % of Bullet's nearest-hit ray test", "BM_BulletRayNearest", 0, 1.10},
    {"BM_CastRayEveryBody", "within 10 % of Bullet's all-hits ray test", "BM_BulletRayAllHits", 0, 1.10},
});

// Each reference is repeated with its own, the repetitions interleaved (see goals/Goals.cpp).
void BM_BulletRayNearest(benchmark::State& state) {
  BareSector& s = bareSector();
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    // The mask replaces a division and works because the ray count is a power of two: 16384 &
    // 16383 is 0, so the rays start over.
    const Ray& ray = s.rays[i++ & (s.rays.size() - 1)];
    // Each ray needs a fresh callback; a reused one would keep the last closest fraction and
    // reject hits farther away.
    btCollisionWorld::ClosestRayResultCallback callback(bullet(ray.start), bullet(ray.end));
    s.world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    hits += callback.hasHit();
    benchmark::DoNotOptimize(callback.m_closestHitFraction);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  // The share of rays that hit; it should agree with that of BM_CastRayNearest, or the two do
  // different work.
  state.counters["hit share"] = benchmark::Counter(double(hits) / double(state.iterations()));
}
BENCHMARK(BM_BulletRayNearest)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_CastRayNearest(benchmark::State& state) {
  Sector& s = sector();
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& ray = s.rays[i++ & (s.rays.size() - 1)];
    const float fraction = s.world.castRayNearest(ray.start, ray.end);
    // A negative fraction counts as a miss.
    hits += fraction >= 0;
    benchmark::DoNotOptimize(fraction);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["hit share"] = benchmark::Counter(double(hits) / double(state.iterations()));
}
BENCHMARK(BM_CastRayNearest)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_BulletRayAllHits(benchmark::State& state) {
  BareSector& s = bareSector();
  std::size_t i = 0;
  for (auto _ : state) {
    const Ray& ray = s.rays[i++ & (s.rays.size() - 1)];
    // This callback collects each hit along the ray, so the growth of its arrays is part of the
    // measured time.
    btCollisionWorld::AllHitsRayResultCallback callback(bullet(ray.start), bullet(ray.end));
    s.world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    benchmark::DoNotOptimize(callback.m_hitFractions.size());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_BulletRayAllHits)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_CastRayEveryBody(benchmark::State& state) {
  Sector& s = sector();
  std::size_t i = 0;
  for (auto _ : state) {
    const Ray& ray = s.rays[i++ & (s.rays.size() - 1)];
    // Handing over the result keeps the compiler from dropping the call as unused.
    benchmark::DoNotOptimize(s.world.castRay(ray.start, ray.end));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_CastRayEveryBody)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
