#pragma once
// The two-way field exchange: a serialize method hands each field with its key to the
// exchanger, which either stores it into a tree (OutputWriter) or reads it from one
// (InputLoader). Whole numbers are fixed-width: the 32-bit "long" of the save format is int32_t.
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "Serializer/Serializable.h"

namespace kelvanor::serialize {

template <typename CharT>
class Exchanger;

template <>
class Exchanger<wchar_t> {
 public:
  // Keys are views: the literal keys of the serialize methods are not copied for each field.
  using Key = std::wstring_view;
  using Object = Serializable<wchar_t>;
  using Creator = Object* (*)();

  virtual ~Exchanger() = default;
  virtual bool isWriting() = 0;

  // Containers: one element named by the key, one "Element" child per item.
  virtual void exchange(std::list<Object*>& items, Creator creator, Key key,
                        unsigned index) = 0;
  virtual void exchange(std::list<std::wstring>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::list<std::string>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::list<double>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::list<float>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::list<int32_t>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::list<bool>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::list<wchar_t>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::list<char>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::vector<Object*>& items, Creator creator, Key key,
                        unsigned index) = 0;
  virtual void exchange(std::vector<std::wstring>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::vector<std::string>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::vector<double>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::vector<float>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::vector<int32_t>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::vector<bool>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::vector<wchar_t>& items, Key key, unsigned index) = 0;
  virtual void exchange(std::vector<char>& items, Key key, unsigned index) = 0;

  // Single values: one attribute named by the key.
  virtual void exchange(std::wstring& value, Key key) = 0;
  virtual void exchange(std::string& value, Key key) = 0;
  // A loaded text pointer points into a buffer of the loader that the next such load of the
  // same type overwrites; the field does not own it.
  virtual void exchange(wchar_t*& value, Key key) = 0;
  virtual void exchange(char*& value, Key key) = 0;
  virtual void exchange(double& value, Key key) = 0;
  virtual void exchange(float& value, Key key) = 0;
  virtual void exchange(int32_t& value, Key key) = 0;
  virtual void exchange(uint32_t& value, Key key) = 0;
  virtual void exchange(uint16_t& value, Key key) = 0;
  virtual void exchange(int16_t& value, Key key) = 0;
  virtual void exchange(bool& value, Key key) = 0;
  virtual void exchange(wchar_t& value, Key key) = 0;
  virtual void exchange(char& value, Key key) = 0;

  // A child object: one child element named by the key (index: which of several, from 0).
  virtual void exchange(Object& child, Key key, unsigned index) = 0;
};

}  // namespace kelvanor::serialize
