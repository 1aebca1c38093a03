/*
 * Builds the collision shapes that bodies share: a triangle mesh, given directly or taken from the
 * entities on a scene node, or a box around the origin. For a node, nodeTriangles reads the
 * submeshes' positions and indices out of the hardware buffers into one TriangleMesh with a common
 * vertex list. treeCollision then drops unusable triangles, packs the rest and hands the arrays to
 * Bullet. Bullet keeps pointers to them, so they sit in the same Impl as the shape and must not
 * change afterwards.
 */
#include "Physics/Shape.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMesh.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cmath>

#include "Physics/PhysicsInternal.h"

namespace kelvanor::physics {
namespace {

// Keeps degenerate boxes (an edge of 0 or below) usable for Bullet.
constexpr float MinHalfExtent = 0.005f;
constexpr float BoxMargin = 0.04f;
// Bullet's compressed tree addresses at most 2^21 triangles per part.
constexpr std::size_t MaxQuantizedTriangles = std::size_t(1) << 21;

bool finite(const Ogre::Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Appends the positions of the vertex data (scaled) to the mesh; returns the index of the first.
bool readPositions(const Ogre::VertexData& data, const Ogre::Vector3& scale, TriangleMesh& out,
                   std::uint32_t& first) {
  const Ogre::VertexElement* element =
      data.vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
  // The loop below reads three plain floats, so a position stored in another format yields no
  // triangles for the submesh.
  if (!element || (element->getType() != Ogre::VET_FLOAT3 && element->getType() != Ogre::VET_FLOAT4))
    return false;
  Ogre::HardwareVertexBufferSharedPtr buffer =
      data.vertexBufferBinding->getBuffer(element->getSource());
  if (!buffer) return false;
  // With 100 vertices already gathered, index 5 of this buffer becomes 105 in readTriangles.
  first = static_cast<std::uint32_t>(out.vertices.size());
  const auto* base = static_cast<const unsigned char*>(buffer->lock(
      data.vertexStart * buffer->getVertexSize(), data.vertexCount * buffer->getVertexSize(),
      Ogre::HardwareBuffer::HBL_READ_ONLY));
  out.vertices.reserve(out.vertices.size() + data.vertexCount);
  for (std::size_t i = 0; i < data.vertexCount; ++i) {
    float* p = nullptr;
    element->baseVertexPointerToElement(const_cast<unsigned char*>(base) + i * buffer->getVertexSize(), &p);
    out.vertices.emplace_back(p[0] * scale.x, p[1] * scale.y, p[2] * scale.z);
  }
  buffer->unlock();
  return true;
}

// The submesh's vertex indices as triangles (lists, strips and fans), relative to its data.
void readTriangles(const Ogre::SubMesh& sub, std::size_t vertexCount, std::uint32_t first,
                   TriangleMesh& out) {
  std::vector<std::uint32_t> order;
  const Ogre::IndexData* indexData = sub.indexData;
  if (indexData && indexData->indexBuffer && indexData->indexCount > 0) {
    const Ogre::HardwareIndexBufferSharedPtr& buffer = indexData->indexBuffer;
    const std::size_t size = buffer->getIndexSize();
    const void* base = buffer->lock(indexData->indexStart * size, indexData->indexCount * size,
                                    Ogre::HardwareBuffer::HBL_READ_ONLY);
    order.resize(indexData->indexCount);
    if (buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT) {
      const auto* p = static_cast<const std::uint32_t*>(base);
      std::copy(p, p + indexData->indexCount, order.begin());
    } else {
      const auto* p = static_cast<const std::uint16_t*>(base);
      std::copy(p, p + indexData->indexCount, order.begin());
    }
    buffer->unlock();
  } else {
    order.resize(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) order[i] = static_cast<std::uint32_t>(i);
  }

  auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // One bad corner drops the whole triangle; with first added, it could otherwise point into
    // another submesh's vertices.
    if (a >= vertexCount || b >= vertexCount || c >= vertexCount) return;
    out.indices.push_back(first + a);
    out.indices.push_back(first + b);
    out.indices.push_back(first + c);
  };
  switch (sub.operationType) {
    case Ogre::RenderOperation::OT_TRIANGLE_LIST:
      // Comparing i + 2 keeps short lists from underflowing: seven indices give two triangles, and
      // the last index is left out.
      for (std::size_t i = 0; i + 2 < order.size(); i += 3) add(order[i], order[i + 1], order[i + 2]);
      break;
    case Ogre::RenderOperation::OT_TRIANGLE_STRIP:
      // Every second triangle of a strip is wound the other way round.
      for (std::size_t i = 0; i + 2 < order.size(); ++i) {
        // Indices 0 1 2 3 give (0, 1, 2) and (2, 1, 3). Without the swap, a front-only ray would
        // miss every second triangle from its front.
        if (i % 2 == 0) add(order[i], order[i + 1], order[i + 2]);
        else add(order[i + 1], order[i], order[i + 2]);
      }
      break;
    case Ogre::RenderOperation::OT_TRIANGLE_FAN:
      for (std::size_t i = 1; i + 1 < order.size(); ++i) add(order[0], order[i], order[i + 1]);
      break;
    default:
      break;
  }
}

void appendEntity(const Ogre::Entity& entity, const Ogre::Vector3& scale, TriangleMesh& out) {
  const Ogre::MeshPtr& mesh = entity.getMesh();
  if (!mesh) return;
  bool sharedRead = false;
  std::uint32_t sharedFirst = 0;
  for (unsigned short s = 0; s < mesh->getNumSubMeshes(); ++s) {
    const Ogre::SubMesh& sub = *mesh->getSubMesh(s);
    const Ogre::VertexData* data = sub.useSharedVertices ? mesh->sharedVertexData : sub.vertexData;
    if (!data) continue;
    // A buffer that cannot be read back (write-only without a shadow copy) gives no triangles.
    try {
      std::uint32_t first = 0;
      if (sub.useSharedVertices) {
        if (!sharedRead) {
          // sharedRead stays false after a failure, so the next submesh tries again; after a
          // success the shared vertices are stored just once.
          if (!readPositions(*data, scale, out, sharedFirst)) continue;
          sharedRead = true;
        }
        first = sharedFirst;
      } else if (!readPositions(*data, scale, out, first)) {
        continue;
      }
      readTriangles(sub, data->vertexCount, first, out);
    } catch (const Ogre::Exception&) {
      continue;
    }
  }
}

}  // namespace

TriangleMesh nodeTriangles(const Ogre::SceneNode& node) {
  TriangleMesh mesh;
  // Bullet's rigid transforms carry no scale, so it is baked into the vertices. Position and
  // orientation are left out; the body supplies them, for instance through Body::placeAtNode.
  const Ogre::Vector3 scale = node._getDerivedScale();
  for (const Ogre::MovableObject* object : node.getAttachedObjects()) {
    if (const auto* entity = dynamic_cast<const Ogre::Entity*>(object)) appendEntity(*entity, scale, mesh);
  }
  return mesh;
}

Shape::Shape(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Shape::~Shape() = default;

std::shared_ptr<const Shape> Shape::treeCollision(const TriangleMesh& mesh) {
  auto impl = std::make_unique<Impl>();
  impl->kind = Kind::TreeCollision;
  const std::size_t vertexCount = mesh.vertices.size();
  // Corners stay shared between the triangles, as in the mesh: a ray then reads a third of the
  // points it would read with three of its own for each triangle. Only the corners of kept
  // triangles are copied, each once.
  std::vector<int> copied(vertexCount, -1);
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    const std::uint32_t* corner = &mesh.indices[3 * t];
    if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount) continue;
    const Ogre::Vector3& a = mesh.vertices[corner[0]];
    const Ogre::Vector3& b = mesh.vertices[corner[1]];
    const Ogre::Vector3& c = mesh.vertices[corner[2]];
    if (!finite(a) || !finite(b) || !finite(c)) continue;
    // The cross product's length is twice the triangle's area, so this drops slivers of about 5e-7
    // square units or less, such as the doubled corners that join strips.
    if ((b - a).crossProduct(c - a).squaredLength() <= 1e-12f) continue;
    for (int k = 0; k < 3; ++k) {
      // Triangles 0 1 2 and 2 1 3 end up with six indices but four stored points; -1 marks a
      // corner not copied yet.
      int& index = copied[corner[k]];
      if (index < 0) {
        index = static_cast<int>(impl->vertices.size() / 3);
        const Ogre::Vector3& v = mesh.vertices[corner[k]];
        impl->vertices.insert(impl->vertices.end(), {v.x, v.y, v.z});
      }
      impl->indices.push_back(index);
    }
  }
  const int triangles = static_cast<int>(impl->indices.size() / 3);
  if (triangles == 0) return nullptr;
  // Takes raw pointers into both vectors, so it has to come after the last insertion: growth could
  // move the data.
  impl->meshInterface = std::make_unique<btTriangleIndexVertexArray>(
      triangles, impl->indices.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(impl->vertices.size() / 3), impl->vertices.data(),
      3 * static_cast<int>(sizeof(btScalar)));
  const bool quantized = static_cast<std::size_t>(triangles) < MaxQuantizedTriangles;
  impl->shape = std::make_unique<btBvhTriangleMeshShape>(impl->meshInterface.get(), quantized, true);
  return std::shared_ptr<const Shape>(new Shape(std::move(impl)));
}

std::shared_ptr<const Shape> Shape::treeCollision(const Ogre::SceneNode& node) {
  return treeCollision(nodeTriangles(node));
}

std::shared_ptr<const Shape> Shape::box(const Ogre::Vector3& size) {
  auto impl = std::make_unique<Impl>();
  impl->kind = Kind::Box;
  impl->size = size;
  // A size of (2, 0, -4) gives half edges of (1, 0.005, 2).
  btVector3 half(std::max(std::fabs(size.x) * 0.5f, MinHalfExtent),
                 std::max(std::fabs(size.y) * 0.5f, MinHalfExtent),
                 std::max(std::fabs(size.z) * 0.5f, MinHalfExtent));
  // std::max hands a NaN first argument through, so NaN ends here together with infinity; the
  // stored size keeps what was passed in.
  if (!std::isfinite(half.x()) || !std::isfinite(half.y()) || !std::isfinite(half.z()))
    half = btVector3(MinHalfExtent, MinHalfExtent, MinHalfExtent);
  // Bullet keeps the margin inside the box: it must not exceed the thinnest half edge.
  auto box = std::make_unique<btBoxShape>(half);
  // A box 0.02 thick has a half edge of 0.01 and so a margin of 0.01 instead of 0.04.
  box->setMargin(std::min({BoxMargin, half.x(), half.y(), half.z()}));
  box->initializePolyhedralFeatures();  // for the face contacts, see World
  impl->shape = std::move(box);
  return std::shared_ptr<const Shape>(new Shape(std::move(impl)));
}

Shape::Kind Shape::kind() const { return impl_->kind; }

// Counts the triangles that treeCollision kept; 0 for a box, whose index list stays empty.
std::size_t Shape::triangleCount() const { return impl_->indices.size() / 3; }

// Multiply the result by the mass before passing it to Body::setMassMatrix, which takes the
// moments as given. A cube with edges of 2 gives about 0.667 on each axis; a tree collision gives
// zero, as its body stays static.
Ogre::Vector3 Shape::inertiaAtUnitMass() const {
  if (impl_->kind == Kind::TreeCollision) return Ogre::Vector3::ZERO;
  btVector3 inertia(0, 0, 0);
  impl_->shape->calculateLocalInertia(1.0f, inertia);
  return toOgre(inertia);
}

// A box is built around its own origin, and a tree collision stays static, so zero serves both
// kinds.
Ogre::Vector3 Shape::centreOfMass() const { return Ogre::Vector3::ZERO; }

}  // namespace kelvanor::physics
