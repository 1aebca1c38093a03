/*
 * The loading half of the exchange: an object's serialize() passes each field with its key, and
 * the overload picked by the field's type changes the caller's variable through the reference.
 * OutputWriter implements the same interface and lays down the tree that is read here, so a change
 * to how one side stores a type needs its partner changed too. Serializer parses the whole file
 * into a tree before it hands a loader to serialize(), so fields are looked up by key and not in
 * file order.
 */
#pragma once
// Reads every exchanged field from a tree of SerialNodes; a field whose text is missing keeps
// its value, with a warning in the log book.
#include "Serializer/Exchanger.h"
#include "Serializer/SerialNode.h"

namespace kelvanor::serialize {

template <typename CharT>
class InputLoader;

template <>
class InputLoader<wchar_t> : public Exchanger<wchar_t> {
 public:
  // The tree is only pointed at, so its owner must keep it alive as long as the loader, as
  // loadSingle does with its local root.
  explicit InputLoader(const SerialNode* root) : current_(root) {}

  bool isWriting() override { return false; }

  void exchange(std::list<Object*>& items, Creator creator, Key key,
                unsigned index) override;
  void exchange(std::list<std::wstring>& items, Key key, unsigned index) override;
  void exchange(std::list<std::string>& items, Key key, unsigned index) override;
  void exchange(std::list<double>& items, Key key, unsigned index) override;
  void exchange(std::list<float>& items, Key key, unsigned index) override;
  void exchange(std::list<int32_t>& items, Key key, unsigned index) override;
  void exchange(std::list<bool>& items, Key key, unsigned index) override;
  void exchange(std::list<wchar_t>& items, Key key, unsigned index) override;
  void exchange(std::list<char>& items, Key key, unsigned index) override;
  void exchange(std::vector<Object*>& items, Creator creator, Key key,
                unsigned index) override;
  void exchange(std::vector<std::wstring>& items, Key key, unsigned index) override;
  void exchange(std::vector<std::string>& items, Key key, unsigned index) override;
  void exchange(std::vector<double>& items, Key key, unsigned index) override;
  void exchange(std::vector<float>& items, Key key, unsigned index) override;
  void exchange(std::vector<int32_t>& items, Key key, unsigned index) override;
  void exchange(std::vector<bool>& items, Key key, unsigned index) override;
  void exchange(std::vector<wchar_t>& items, Key key, unsigned index) override;
  void exchange(std::vector<char>& items, Key key, unsigned index) override;

  void exchange(std::wstring& value, Key key) override;
  void exchange(std::string& value, Key key) override;
  void exchange(wchar_t*& value, Key key) override;
  void exchange(char*& value, Key key) override;
  void exchange(double& value, Key key) override;
  void exchange(float& value, Key key) override;
  void exchange(int32_t& value, Key key) override;
  void exchange(uint32_t& value, Key key) override;
  void exchange(uint16_t& value, Key key) override;
  void exchange(int16_t& value, Key key) override;
  void exchange(bool& value, Key key) override;
  void exchange(wchar_t& value, Key key) override;
  void exchange(char& value, Key key) override;

  void exchange(Object& child, Key key, unsigned index) override;

 private:
  // OutputWriter adds a new container on each call, so two lists saved under one key are told
  // apart by index 0 and 1.
  template <typename Container>
  void readValues(Container& items, Key key, unsigned index);
  // OutputWriter leaves out null pointers, so a list saved with three entries, one of them null,
  // has two elements here.
  template <typename Container>
  void readObjects(Container& items, Creator creator, Key key, unsigned index);
  // The index-th container element of the key, or null after the warning of that line.
  const SerialNode* container(Key key, unsigned index, int missingLine, int indexLine) const;
  // The stored text of the key, or null after the missing-attribute warning.
  const std::wstring* text(Key key);

  // Pointer to const, so a shared tree from readKeptTree can be loaded from as well.
  const SerialNode* current_;
};

}  // namespace kelvanor::serialize
