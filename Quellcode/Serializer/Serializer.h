#pragma once
// Saves and loads whole objects, one file per object: the registry of the save game (ids in
// the order they were added) and the single-file operations beneath it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Serializer/InputLoader.h"
#include "Serializer/SerialNode.h"
#include "Serializer/Serializable.h"
#include "objectcreator/ObjectCreator.h"

namespace kelvanor {

class Serializer {
 public:
  using Object = serialize::Serializable<wchar_t>;

  // The directory is the prefix of every file name, used as it stands ("Save/").
  explicit Serializer(std::wstring directory) : directory_(std::move(directory)) {}

  // False, with a warning, when the id is taken; the first object stays.
  bool add(Object* object, const std::wstring& id);

  // Every registered object to directory + id + ".XML", in the order of registration. Each
  // file is written beside its target first; only when all of them were written are they put
  // in place, so a failed save leaves the previous one whole. True when the save is complete.
  bool saveAll();
  // Every registered object from its file, in the order of registration; true when every file
  // could be read. Fields missing from a file keep their values.
  bool loadAll();

  // Writes a temporary file beside the target, checks it and renames it over the target.
  static bool saveSingle(const std::wstring& file, Object* object, std::wstring id);
  static bool loadSingle(const std::wstring& file, Object* object);
  // A new object of the kind the file's root element names (through objectCreatorFor<T>),
  // filled from the file; null when the file cannot be read or the kind is unknown.
  template <typename T>
  static T* loadSingle(const std::wstring& file);

  const std::wstring& directory() const { return directory_; }
  const std::vector<std::pair<std::wstring, Object*>>& registry() const { return registry_; }

 private:
  // The object's text in a temporary file beside the target; the temporary's path, or "".
  static std::string writeTemporary(const std::wstring& file, Object* object,
                                    const std::wstring& id);
  static bool putInPlace(const std::wstring& file, const std::string& temporary);
  static bool readTree(const std::wstring& file, serialize::SerialNode& root);
  // The tree of a file read before, while its size, time and inode are unchanged: an item
  // file is read again each time an item is made, and every save makes the player's anew.
  static std::shared_ptr<const serialize::SerialNode> readKeptTree(const std::wstring& file);
  static void reportUnreadable(int line, const std::wstring& file);
  static void reportUnknownKind(const std::wstring& file);

  std::wstring fileOf(const std::wstring& id) const { return directory_ + id + L".XML"; }

  std::wstring directory_;
  std::vector<std::pair<std::wstring, Object*>> registry_;
};

template <typename T>
T* Serializer::loadSingle(const std::wstring& file) {
  const std::shared_ptr<const serialize::SerialNode> root = readKeptTree(file);
  if (!root) {
    reportUnreadable(147, file);
    return nullptr;
  }
  T* object = objectCreatorFor<T>().create(root->getName());
  if (object == nullptr) {
    reportUnknownKind(file);
    return nullptr;
  }
  serialize::InputLoader<wchar_t> loader(root.get());
  object->serialize(loader);
  return object;
}

}  // namespace kelvanor
