#include "Sky/SkyModel.h"

#include <algorithm>
#include <cmath>

#include "Sky/SkyClock.h"

namespace kelvanor::sky {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double DegToRad = Pi / 180.0;

// Direction of a body at hour angle H and declination d (radians) for the observer.
Ogre::Vector3 horizonDirection(double hourAngle, double declination) {
  const double lat = ObserverLatitude * DegToRad;
  const double east = -std::cos(declination) * std::sin(hourAngle);
  const double north = std::sin(declination) * std::cos(lat) -
                       std::cos(declination) * std::cos(hourAngle) * std::sin(lat);
  const double up = std::sin(declination) * std::sin(lat) +
                    std::cos(declination) * std::cos(hourAngle) * std::cos(lat);
  Ogre::Vector3 v(static_cast<float>(east), static_cast<float>(up), static_cast<float>(-north));
  v.normalise();
  return v;
}

float elevationOf(const Ogre::Vector3& v) {
  return static_cast<float>(std::asin(std::clamp(v.y, -1.0f, 1.0f)) / DegToRad);
}

// Colours by the sun's elevation, from deep night to high day.
struct Key {
  float elevation;
  Ogre::ColourValue zenith, horizon, light;
};
using C = Ogre::ColourValue;
const Key Keys[] = {
    {-18, C(0.010f, 0.012f, 0.035f), C(0.025f, 0.030f, 0.070f), C(0, 0, 0)},
    {-8, C(0.040f, 0.060f, 0.160f), C(0.300f, 0.200f, 0.220f), C(0, 0, 0)},
    {-2, C(0.120f, 0.180f, 0.380f), C(0.800f, 0.450f, 0.280f), C(0.25f, 0.12f, 0.06f)},
    {3, C(0.220f, 0.340f, 0.620f), C(0.950f, 0.620f, 0.380f), C(0.95f, 0.55f, 0.30f)},
    {12, C(0.220f, 0.420f, 0.780f), C(0.780f, 0.780f, 0.820f), C(1.00f, 0.88f, 0.70f)},
    {35, C(0.140f, 0.340f, 0.780f), C(0.620f, 0.760f, 0.930f), C(1.00f, 0.97f, 0.92f)},
};

Key keyAt(float elevation) {
  const std::size_t n = sizeof(Keys) / sizeof(Keys[0]);
  if (elevation <= Keys[0].elevation) return Keys[0];
  for (std::size_t i = 1; i < n; ++i) {
    if (elevation <= Keys[i].elevation) {
      const Key& a = Keys[i - 1];
      const Key& b = Keys[i];
      const float t = (elevation - a.elevation) / (b.elevation - a.elevation);
      return Key{elevation, a.zenith * (1 - t) + b.zenith * t, a.horizon * (1 - t) + b.horizon * t,
                 a.light * (1 - t) + b.light * t};
    }
  }
  return Keys[n - 1];
}

}  // namespace

SkyState computeSky(const UniversalClock& clock) {
  SkyState s;
  const double dayOfYear = clock.getDayOfYear() + clock.getSecondsOfDay() / 86400.0;
  const double declination = 23.44 * DegToRad * std::sin(2 * Pi * (284.0 + dayOfYear) / 365.0);
  // Local solar time: the sun stands highest at noon.
  const double hourAngle = (clock.getSecondsOfDay() / 3600.0 - 12.0) * 15.0 * DegToRad;
  s.sunDirection = horizonDirection(hourAngle, declination);
  s.sunElevation = elevationOf(s.sunDirection);

  // A new moon on 2000-01-06 18:14; the moon lags the sun by its phase.
  const double synodic = 29.530588853;
  double phase = std::fmod((clock.getJulianDay() - 2451550.26) / synodic, 1.0);
  if (phase < 0) phase += 1;
  s.moonPhase = static_cast<float>(phase);
  s.moonDirection = horizonDirection(hourAngle - 2 * Pi * phase, -declination * std::cos(2 * Pi * phase));
  s.moonElevation = elevationOf(s.moonDirection);

  const Key k = keyAt(s.sunElevation);
  s.zenith = k.zenith;
  s.horizon = k.horizon;
  s.sunLight = k.light;
  s.zenith.a = s.horizon.a = s.sunLight.a = 1;

  // Moonlight: the lit part of the disc, while the moon is up and the sun is not.
  const float lit = static_cast<float>((1 - std::cos(2 * Pi * phase)) / 2);
  const float moonUp = std::clamp((s.moonElevation + 2.0f) / 10.0f, 0.0f, 1.0f);
  const float sunDown = std::clamp((-s.sunElevation - 2.0f) / 8.0f, 0.0f, 1.0f);
  const float moon = lit * moonUp * sunDown;
  s.moonLight = Ogre::ColourValue(0.22f * moon, 0.26f * moon, 0.36f * moon, 1);

  s.starVisibility = std::clamp((-s.sunElevation - 4.0f) / 10.0f, 0.0f, 1.0f);
  // The stars turn once per sidereal day.
  s.siderealAngle = static_cast<float>(std::fmod(clock.getJulianDay() * 2 * Pi * 1.00273790935, 2 * Pi));
  return s;
}

Ogre::ColourValue skyColour(const SkyState& state, const Ogre::Vector3& direction) {
  const float up = direction.y;
  Ogre::ColourValue c;
  if (up >= 0) {
    // Most of the change happens near the horizon.
    const float t = std::pow(std::clamp(up, 0.0f, 1.0f), 0.45f);
    c = state.horizon * (1 - t) + state.zenith * t;
  } else {
    // Below the horizon: the haze darkens toward the ground.
    const float t = std::clamp(-up * 4.0f, 0.0f, 1.0f);
    c = state.horizon * (1 - 0.55f * t);
  }
  // The glow around the sun, warmest when it is low.
  const float toward = std::max(0.0f, direction.dotProduct(state.sunDirection));
  const float lowSun = 1.0f - std::clamp((state.sunElevation - 5.0f) / 30.0f, 0.0f, 0.7f);
  const float glowStrength = std::clamp((state.sunElevation + 10.0f) / 10.0f, 0.0f, 1.0f);
  const float glow = std::pow(toward, 10.0f) * 0.55f * glowStrength * lowSun;
  const Ogre::ColourValue glowColour(1.0f, 0.75f, 0.45f);
  c = c * (1 - glow) + glowColour * glow;
  c.saturate();
  c.a = 1;
  return c;
}

float domeOpacity(const SkyState& state, const Ogre::Vector3& direction) {
  auto smooth = [](float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
  };
  // From a sun 10 degrees high (clear) to 6 degrees below the horizon (whole).
  const float night = smooth((10.0f - state.sunElevation) / 16.0f);
  const float haze = smooth(1.0f - direction.y / 0.15f);
  return 1.0f - (1.0f - night) * (1.0f - haze);
}

Ogre::Vector2 cloudDrift(const UniversalClock& clock) {
  // A slow wind: 0.004 texture lengths a second of sky time, from the day the clock counts from.
  const double seconds = (clock.getJulianDay() - 2451545.0) * 86400.0;
  double u = std::fmod(seconds * 0.004, 1.0);
  if (u < 0) u += 1;
  double v = std::fmod(seconds * 0.0012, 1.0);
  if (v < 0) v += 1;
  return Ogre::Vector2(static_cast<float>(u), static_cast<float>(v));
}

}  // namespace kelvanor::sky
