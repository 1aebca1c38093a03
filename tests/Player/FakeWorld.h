#pragma once
// A world of one-sided rectangles on axis-aligned planes for ray casts, with the rays it answered.
#include <OgreVector.h>

#include <vector>

#include "Physics/RayCast.h"

namespace kelvanor::test {

struct Surface {
  int axis;         // 0 x, 1 y, 2 z: the plane is {axis = at}
  float at;
  float facing;     // +1 or −1: the front side looks along +axis or −axis
  Ogre::Vector3 min{-1e4f, -1e4f, -1e4f};  // extent on the other two axes
  Ogre::Vector3 max{1e4f, 1e4f, 1e4f};
};

inline Surface ground(float y) { return {1, y, +1}; }

struct FakeWorld {
  struct Ray {
    Ogre::Vector3 origin, direction;
    float length;
    RayFaces faces;
    float answer;
  };

  std::vector<Surface> surfaces;
  std::vector<Ray> rays;

  float cast(const Ogre::Vector3& origin, const Ogre::Vector3& direction, float length,
             RayFaces faces) {
    const Ogre::Vector3 span = direction * length;
    float best = -1;
    for (const Surface& s : surfaces) {
      const float along = span[s.axis];
      if (along == 0) continue;
      const bool front = along * s.facing < 0;
      if (!front && faces == RayFaces::FrontOnly) continue;
      const float fraction = (s.at - origin[s.axis]) / along;
      if (fraction < 0 || fraction > 1) continue;
      const Ogre::Vector3 hit = origin + span * fraction;
      bool inside = true;
      for (int a = 0; a < 3; ++a) {
        if (a != s.axis && (hit[a] < s.min[a] || hit[a] > s.max[a])) inside = false;
      }
      if (inside && (best < 0 || fraction < best)) best = fraction;
    }
    const float answer = best < 0 ? -1.0f : length * best;
    rays.push_back({origin, direction, length, faces, answer});
    return answer;
  }

  RayCast function() {
    return [this](const Ogre::Vector3& o, const Ogre::Vector3& d, float l, RayFaces f) {
      return cast(o, d, l, f);
    };
  }
};

}  // namespace kelvanor::test
