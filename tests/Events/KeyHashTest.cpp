/*
 * Pins down the hash values KeyHash gives for vectors, quaternions, floats and mouse keys, and
 * checks that event channels still compare keys exactly. The expected values come from a local fnv
 * over the parts, so a change in the order or number of hashed parts shows up here. Two tests go
 * through a channel: a handler is added for one key, events with matching and differing keys are
 * fired, and the calls are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Base/EventManager.h"

using events::KeyHash;
using events::encapsulation::Quaternion;
using events::encapsulation::Vector3;

namespace {

// The first part is mixed into the start value without a multiplication, so the list must hold at
// least one part.
uint32_t fnv(std::initializer_list<uint32_t> parts) {
  auto it = parts.begin();
  uint32_t h = *it++ ^ 0x050C5D1Fu;
  for (; it != parts.end(); ++it) h = (h * 16777619u) ^ *it;
  return h;
}

TEST(KeyHash, VectorTruncatesTowardZero) {
  EXPECT_EQ(KeyHash<Vector3>{}(Vector3(1.5f, -2.7f, 3.0f)), KeyHash<Vector3>{}(Vector3(1, -2, 3)));
  EXPECT_EQ(KeyHash<Vector3>{}(Vector3(1, -2, 3)),
            fnv({1u, static_cast<uint32_t>(-2), 3u}));
  // Equality stays exact although the hashes meet.
  EXPECT_NE(Vector3(1.5f, -2.7f, 3.0f), Vector3(1, -2, 3));
}

TEST(KeyHash, QuaternionHashesWXYZInOrder) {
  EXPECT_EQ(KeyHash<Quaternion>{}(Quaternion(4.9f, 3.1f, -2.2f, 1.0f)), fnv({4u, 3u, static_cast<uint32_t>(-2), 1u}));
  EXPECT_NE(KeyHash<Quaternion>{}(Quaternion(1, 2, 3, 4)), KeyHash<Quaternion>{}(Quaternion(4, 3, 2, 1)));
}

TEST(KeyHash, RealsOutsideTheWholeRangeDoNotMisbehave) {
  const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), 3.0e38f, -3.0e38f};
  for (float f : odd) EXPECT_EQ(KeyHash<float>{}(f), 0u) << f;
  // Within 64 bits the low 32 bits are kept.
  EXPECT_EQ(KeyHash<float>{}(4294967296.0f + 512.0f), 512u);
}

TEST(KeyHash, FloatKeyedChannelUsesExactEquality) {
  events::Event<float> channel;
  int calls = 0;
  // 2.5 and 2.0 both truncate to 2, so the hash cannot tell them apart and the comparison must.
  channel.addHandler("d", [&](const float&) { ++calls; }, 2.5f);
  channel.fire(2.0f);  // same bucket, other value
  channel.fire(2.5f);
  EXPECT_EQ(calls, 1);
}

TEST(KeyHash, MouseKeysIgnoreRelativeMotion) {
  OIS::MouseState a;
  a.X.abs = 10; a.Y.abs = 20; a.Z.abs = 1; a.width = 1024; a.height = 768; a.buttons = 1;
  a.X.rel = 5;
  OIS::MouseState b = a;
  b.X.rel = -7;
  OIS::MouseEvent ea(nullptr, a), eb(nullptr, b);
  kelvanor::MouseEventCap ca(ea), cb(eb);
  EXPECT_EQ(ca, cb);
  // Height goes in before width: 768, then 1024.
  EXPECT_EQ(KeyHash<kelvanor::MouseKey>{}(kelvanor::toMouseKey(ca)),
            fnv({10u, 20u, 1u, 768u, 1024u, 1u}));

  events::Event<kelvanor::MouseEventCap> channel;
  int calls = 0;
  channel.addHandler("m", [&](const kelvanor::MouseEventCap&) { ++calls; }, ca);
  channel.fire(cb);
  b.buttons = 0;
  OIS::MouseEvent ec(nullptr, b);
  channel.fire(kelvanor::MouseEventCap(ec));
  EXPECT_EQ(calls, 1);
}

}  // namespace
