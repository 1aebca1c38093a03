#pragma once
// One layer's blades on one page: a single vertex buffer drawn with the shared indices.
#include <OgreSimpleRenderable.h>

#include <vector>

#include "Grass/GrassField.h"

namespace kelvanor::grass {

// Corner layout: position, colour (RGBA bytes), texture coordinates, and a second pair: the
// blade's height at its top corners (0 at its feet) and the phase of its sway.
struct GrassVertex {
  float x, y, z;
  uint8_t r, g, b, a;
  float u, v;
  float top, phase;
};
static_assert(sizeof(GrassVertex) == 32, "the vertex declaration expects 32 bytes");

// The eight corners of each blade: two quads crossed at right angles about its foot.
void bladeCorners(const Blade& blade, GrassVertex* out);

class GrassPage : public Ogre::SimpleRenderable {
 public:
  // The corners are written through `scratch`, which keeps its storage for the next page.
  GrassPage(std::vector<Blade> blades, const Ogre::HardwareIndexBufferSharedPtr& indices,
            const Ogre::MaterialPtr& material, std::vector<GrassVertex>& scratch);
  ~GrassPage() override;

  Ogre::Real getSquaredViewDepth(const Ogre::Camera* camera) const override;
  Ogre::Real getBoundingRadius() const override { return radius_; }

  const std::vector<Blade>& blades() const { return blades_; }

 private:
  std::vector<Blade> blades_;
  Ogre::Real radius_ = 0;
};

}  // namespace kelvanor::grass
