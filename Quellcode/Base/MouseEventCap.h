#pragma once
// The mouse state handed to the handlers of onMouseMoved; valid only during that firing.
#include <OIS/OISMouse.h>

#include "Base/EventTypes.h"

namespace kelvanor {

struct MouseEventCap {
  const OIS::MouseEvent& event;

  explicit MouseEventCap(const OIS::MouseEvent& e) : event(e) {}
  MouseEventCap(const MouseEventCap&) = default;

  // As a channel key: absolute x, y, wheel, area and buttons; relative motion does not count.
  bool operator==(const MouseEventCap& o) const {
    const OIS::MouseState& a = event.state;
    const OIS::MouseState& b = o.event.state;
    return a.X.abs == b.X.abs && a.Y.abs == b.Y.abs && a.Z.abs == b.Z.abs &&
           a.height == b.height && a.width == b.width && a.buttons == b.buttons;
  }
  bool operator!=(const MouseEventCap& o) const { return !(*this == o); }
};

// A channel keeps its keys past the firing, so it stores the six numbers, not the reference.
struct MouseKey {
  int x = 0, y = 0, z = 0, height = 0, width = 0, buttons = 0;
  bool operator==(const MouseKey& o) const {
    return x == o.x && y == o.y && z == o.z && height == o.height && width == o.width &&
           buttons == o.buttons;
  }
};

inline MouseKey toMouseKey(const MouseEventCap& cap) {
  const OIS::MouseState& s = cap.event.state;
  return MouseKey{s.X.abs, s.Y.abs, s.Z.abs, s.height, s.width, s.buttons};
}

inline uint32_t keyHash(const MouseKey& k) {
  uint32_t h = static_cast<uint32_t>(k.x) ^ events::HashBasis;
  h = events::hashStep(h, static_cast<uint32_t>(k.y));
  h = events::hashStep(h, static_cast<uint32_t>(k.z));
  h = events::hashStep(h, static_cast<uint32_t>(k.height));
  h = events::hashStep(h, static_cast<uint32_t>(k.width));
  return events::hashStep(h, static_cast<uint32_t>(k.buttons));
}

}  // namespace kelvanor

namespace events {
template <>
struct KeyHash<kelvanor::MouseKey> {
  std::size_t operator()(const kelvanor::MouseKey& k) const { return kelvanor::keyHash(k); }
};
template <>
struct KeyOf<kelvanor::MouseEventCap> {
  using type = kelvanor::MouseKey;
  static type make(const kelvanor::MouseEventCap& cap) { return kelvanor::toMouseKey(cap); }
};
}  // namespace events
