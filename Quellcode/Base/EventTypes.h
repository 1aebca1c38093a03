#pragma once
// The value types the event channels carry, and the hashes that let them key a channel.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace events {

// A real toward zero, low 32 bits kept. NaN, infinities and values beyond 64 bits give 0:
// the hash only picks a bucket, equality decides.
inline uint32_t truncateToBits(float value) {
  if (!std::isfinite(value) || std::fabs(value) >= 9.0e18f) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(value));
}

constexpr uint32_t HashBasis = 0x050C5D1Fu;
constexpr uint32_t HashPrime = 16777619u;

inline uint32_t hashStep(uint32_t h, uint32_t value) { return (h * HashPrime) ^ value; }

namespace encapsulation {

struct Vector3 {
  float x = 0, y = 0, z = 0;
  Vector3() = default;
  Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const Vector3& o) const { return !(*this == o); }
};

struct Quaternion {
  float w = 1, x = 0, y = 0, z = 0;
  Quaternion() = default;
  Quaternion(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}
  bool operator==(const Quaternion& o) const {
    return w == o.w && x == o.x && y == o.y && z == o.z;
  }
  bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

inline uint32_t keyHash(const Vector3& v) {
  uint32_t h = truncateToBits(v.x) ^ HashBasis;
  h = hashStep(h, truncateToBits(v.y));
  return hashStep(h, truncateToBits(v.z));
}

inline uint32_t keyHash(const Quaternion& q) {
  uint32_t h = truncateToBits(q.w) ^ HashBasis;
  h = hashStep(h, truncateToBits(q.x));
  h = hashStep(h, truncateToBits(q.y));
  return hashStep(h, truncateToBits(q.z));
}

}  // namespace encapsulation

// The hash a channel uses for the values of its first argument.
template <typename T>
struct KeyHash {
  std::size_t operator()(const T& value) const { return std::hash<T>{}(value); }
};
template <>
struct KeyHash<float> {
  std::size_t operator()(float value) const { return truncateToBits(value); }
};
template <>
struct KeyHash<encapsulation::Vector3> {
  std::size_t operator()(const encapsulation::Vector3& v) const { return encapsulation::keyHash(v); }
};
template <>
struct KeyHash<encapsulation::Quaternion> {
  std::size_t operator()(const encapsulation::Quaternion& q) const {
    return encapsulation::keyHash(q);
  }
};

// What a channel stores as the key for a value of its first argument.
template <typename T>
struct KeyOf {
  using type = T;
  static const T& make(const T& value) { return value; }
};

}  // namespace events
