#pragma once
// What can be saved: one method that names every field once, for both directions.
namespace kelvanor::serialize {

template <typename CharT>
class Exchanger;

// Keys and values are wide text; the character type is fixed to wchar_t.
template <typename CharT>
class Serializable;

template <>
class Serializable<wchar_t> {
 public:
  virtual ~Serializable() = default;
  virtual void serialize(Exchanger<wchar_t>& exchanger) = 0;
};

}  // namespace kelvanor::serialize
