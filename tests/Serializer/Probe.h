#pragma once
// A saveable object whose serialize method is given by the test.
#include <functional>

#include "Serializer/Exchanger.h"

namespace kelvanor::test {

struct Probe : serialize::Serializable<wchar_t> {
  explicit Probe(std::function<void(serialize::Exchanger<wchar_t>&)> body = {})
      : body(std::move(body)) {}
  void serialize(serialize::Exchanger<wchar_t>& e) override {
    ++calls;
    if (body) body(e);
  }
  std::function<void(serialize::Exchanger<wchar_t>&)> body;
  int calls = 0;
};

}  // namespace kelvanor::test
