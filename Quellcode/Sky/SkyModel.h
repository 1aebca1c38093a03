#pragma once
// What the sky looks like at a moment: where the sun and the moon stand and which colours the
// sky, the light and the fog take. Engine-free arithmetic, so it can be checked without a window.
#include <OgreColourValue.h>
#include <OgreVector.h>

namespace kelvanor::sky {

class UniversalClock;

// The world's frame: +Y up, −Z north, +X east.
struct SkyState {
  Ogre::Vector3 sunDirection;   // unit vector from the viewer toward the sun
  Ogre::Vector3 moonDirection;  // toward the moon
  float sunElevation = 0;       // degrees above the horizon
  float moonElevation = 0;
  float moonPhase = 0;          // 0 new … 0.5 full … 1 new
  Ogre::ColourValue zenith;     // sky colour straight up
  Ogre::ColourValue horizon;    // sky colour at the horizon
  Ogre::ColourValue sunLight;   // colour and strength of the sunlight (0 at night)
  Ogre::ColourValue moonLight;  // colour and strength of the moonlight
  float starVisibility = 0;     // 0 by day … 1 in the dark of night
  float siderealAngle = 0;      // radians the stars have turned
};

// Latitude of the observer, degrees north.
constexpr float ObserverLatitude = 45.0f;

SkyState computeSky(const UniversalClock& clock);

// The sky's colour in a direction (unit vector), for the dome.
Ogre::ColourValue skyColour(const SkyState& state, const Ogre::Vector3& direction);

// How much of the sky's own dome covers a sector's dome drawn behind it, in a direction (unit
// vector), 0 … 1: nothing high up by day, so that the sector's sky shows; everything at night;
// dawn and dusk in between. Toward and below the horizon it thickens into a haze of the horizon's
// colour, which the fog takes too.
float domeOpacity(const SkyState& state, const Ogre::Vector3& direction);

// Where the clouds have drifted, in lengths of their texture (each 0 … 1). It follows the clock,
// so that an hour waited or a loaded game moves them as far as the time has run.
Ogre::Vector2 cloudDrift(const UniversalClock& clock);

}  // namespace kelvanor::sky
