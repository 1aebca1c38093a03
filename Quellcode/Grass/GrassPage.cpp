/*
 * Turns the blades of one page into a drawable object. The constructor writes eight corners per
 * blade into the caller's scratch storage, widens the bounding box as it goes and copies the
 * corners to a static vertex buffer. The indices come from outside, so the corner order in
 * bladeCorners and the index pattern must agree. Positions are world coordinates, so the node the
 * page hangs on has to stay at the origin.
 */
#include "Grass/GrassPage.h"

#include <OgreCamera.h>
#include <OgreHardwareBufferManager.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvanor::grass {
namespace {

// The feet go a little into the ground, so that a blade on a slope shows no gap under it.
constexpr float SinkPerWidth = 0.15f;
// The sway moves the tops by at most this much beyond the page's blades.
constexpr float SwayAllowance = 1.0f;

// Clamped first, since converting a float outside the byte's range is undefined. The added half
// rounds to nearest: a shade of 0.85 gives 216.75 + 0.5, cut to 217.
uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

void bladeCorners(const Blade& blade, GrassVertex* out) {
  const float half = blade.width * 0.5f;
  const float foot = blade.y - SinkPerWidth * blade.width;
  const float top = blade.y + blade.height;
  const float c = std::cos(blade.yaw), s = std::sin(blade.yaw);
  const float dirs[2][2] = {{c, s}, {-s, c}};
  const uint8_t light = byte(blade.shade), dark = byte(blade.shade * 0.8f);
  // One phase for all eight corners, so that both quads of a blade swing together while blades
  // elsewhere lead or lag.
  const float phase = blade.x + blade.z;
  for (int q = 0; q < 2; ++q) {
    const float dx = dirs[q][0] * half, dz = dirs[q][1] * half;
    GrassVertex* v = out + q * 4;
    // Feet left and right, then tops left and right.
    v[0] = {blade.x - dx, foot, blade.z - dz, dark, dark, dark, 255, 0, 1, 0, phase};
    v[1] = {blade.x + dx, foot, blade.z + dz, dark, dark, dark, 255, 1, 1, 0, phase};
    v[2] = {blade.x - dx, top, blade.z - dz, light, light, light, 255, 0, 0, blade.height, phase};
    v[3] = {blade.x + dx, top, blade.z + dz, light, light, light, 255, 1, 0, blade.height, phase};
  }
}

GrassPage::GrassPage(std::vector<Blade> blades, const Ogre::HardwareIndexBufferSharedPtr& indices,
                     const Ogre::MaterialPtr& material, std::vector<GrassVertex>& scratch)
    : blades_(std::move(blades)) {
  const std::size_t corners = blades_.size() * CornersPerBlade;
  scratch.resize(corners);
  GrassVertex* vertices = scratch.data();
  // The box starts inside out so that the first blade sets both ends; the list must hold at least
  // one blade for it to come out valid.
  Ogre::Vector3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  for (std::size_t i = 0; i < blades_.size(); ++i) {
    const Blade& b = blades_[i];
    bladeCorners(b, vertices + i * CornersPerBlade);
    // Every corner lies within half the width of the foot, from the sunk foot to the top.
    const float half = b.width * 0.5f;
    low.makeFloor(Ogre::Vector3(b.x - half, b.y - SinkPerWidth * b.width, b.z - half));
    high.makeCeil(Ogre::Vector3(b.x + half, b.y + b.height, b.z + half));
  }
  low -= Ogre::Vector3(SwayAllowance, 0, SwayAllowance);
  high += Ogre::Vector3(SwayAllowance, 0, SwayAllowance);
  setBoundingBox(Ogre::AxisAlignedBox(low, high));
  radius_ = (high - low).length() * 0.5f;

  auto* data = OGRE_NEW Ogre::VertexData();
  data->vertexStart = 0;
  data->vertexCount = corners;
  Ogre::VertexDeclaration* decl = data->vertexDeclaration;
  // The elements follow the fields of GrassVertex, at bytes 0, 12, 16 and 24; a field moved there
  // has to move here too.
  std::size_t offset = 0;
  offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
  offset += decl->addElement(0, offset, Ogre::VET_UBYTE4_NORM, Ogre::VES_DIFFUSE).getSize();
  offset += decl->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0).getSize();
  decl->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 1);
  Ogre::HardwareVertexBufferSharedPtr buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
      sizeof(GrassVertex), corners, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
  buffer->writeData(0, corners * sizeof(GrassVertex), vertices, true);
  data->vertexBufferBinding->setBinding(0, buffer);

  auto* index = OGRE_NEW Ogre::IndexData();
  index->indexBuffer = indices;
  index->indexStart = 0;
  // Four triangles per blade; the shared buffer must hold at least this many indices.
  index->indexCount = blades_.size() * 12;

  mRenderOp.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
  mRenderOp.useIndexes = true;
  mRenderOp.vertexData = data;
  mRenderOp.indexData = index;
  setMaterial(material);
  setCastShadows(false);
}

GrassPage::~GrassPage() {
  // Deleting the index data only drops this page's reference to the shared index buffer; other
  // pages keep it alive.
  OGRE_DELETE mRenderOp.vertexData;
  OGRE_DELETE mRenderOp.indexData;
}

Ogre::Real GrassPage::getSquaredViewDepth(const Ogre::Camera* camera) const {
  return (camera->getDerivedPosition() - mBox.getCenter()).squaredLength();
}

}  // namespace kelvanor::grass
