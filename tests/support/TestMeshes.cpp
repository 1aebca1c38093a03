/*
 * Turns plain corner and index lists into a manual Ogre mesh. buildMesh makes one submesh per part
 * and has vertexBuffer fill either the part's own vertex data or the mesh's shared data, while the
 * bounds grow over the parts and are set before loading.
 */
#include "support/TestMeshes.h"

#include <Ogre.h>

namespace kelvanor::test {
namespace {

Ogre::HardwareVertexBufferSharedPtr vertexBuffer(Ogre::VertexData& data, const MeshPart& part) {
  Ogre::VertexDeclaration* declaration = data.vertexDeclaration;
  std::size_t offset = 0;
  // Offsets are in bytes: three floats take 12, so with a normal in front the position starts at
  // 12 and a vertex spans 24.
  if (part.normalBeforePosition) {
    declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    offset += 12;
  }
  declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
  const std::size_t stride = part.normalBeforePosition ? 24 : 12;
  std::vector<float> bytes;
  for (const Ogre::Vector3& v : part.vertices) {
    if (part.normalBeforePosition) bytes.insert(bytes.end(), {0.0f, 1.0f, 0.0f});
    bytes.insert(bytes.end(), {v.x, v.y, v.z});
  }
  auto buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
      stride, part.vertices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
  buffer->writeData(0, buffer->getSizeInBytes(), bytes.data(), true);
  data.vertexBufferBinding->setBinding(0, buffer);
  data.vertexCount = part.vertices.size();
  return buffer;
}

}  // namespace

Ogre::MeshPtr buildMesh(const std::string& name, const std::vector<MeshPart>& parts) {
  Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, "General");
  Ogre::AxisAlignedBox bounds;
  for (const MeshPart& part : parts) {
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->operationType = part.operation;
    sub->useSharedVertices = part.sharedVertices;
    if (part.sharedVertices) {
      // The first shared part supplies the vertices; later ones only add indices into that list,
      // though their own vertices still widen the bounds.
      if (!mesh->sharedVertexData) {
        mesh->sharedVertexData = new Ogre::VertexData();
        vertexBuffer(*mesh->sharedVertexData, part);
      }
    } else {
      sub->vertexData = new Ogre::VertexData();
      vertexBuffer(*sub->vertexData, part);
    }
    for (const Ogre::Vector3& v : part.vertices) bounds.merge(v);
    if (!part.indices.empty()) {
      auto type = part.index32 ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT;
      auto buffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
          type, part.indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
      if (part.index32) {
        buffer->writeData(0, buffer->getSizeInBytes(), part.indices.data(), true);
      } else {
        // A 16-bit buffer needs narrowed copies of the indices. Values above 65535 would wrap, so
        // such parts must set index32.
        std::vector<std::uint16_t> small(part.indices.begin(), part.indices.end());
        buffer->writeData(0, buffer->getSizeInBytes(), small.data(), true);
      }
      sub->indexData->indexBuffer = buffer;
      sub->indexData->indexCount = part.indices.size();
      sub->indexData->indexStart = 0;
    }
  }
  if (bounds.isNull()) bounds = Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1);
  mesh->_setBounds(bounds);
  // The radius is measured from the mesh's origin, not from the box's centre: a box from (0,0,0)
  // to (2,2,2) gives 1.73 + 1.73 = 3.46, which just reaches the far corner.
  mesh->_setBoundingSphereRadius(bounds.getHalfSize().length() + bounds.getCenter().length());
  mesh->load();
  return mesh;
}

MeshPart upQuad(float size, float y) {
  const float h = size / 2;
  MeshPart part;
  part.vertices = {{-h, y, -h}, {-h, y, h}, {h, y, h}, {h, y, -h}};
  part.indices = {0, 1, 2, 0, 2, 3};  // counter-clockwise seen from above
  return part;
}

}  // namespace kelvanor::test
