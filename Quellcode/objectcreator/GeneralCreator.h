#pragma once
// A keyed factory: a map from key to a function that makes a new object of the base type.
#include <string>
#include <unordered_map>

#include "Base/Logbuch.h"

namespace kelvanor::secret {

// The key as 8-bit text for the log book.
std::string keyText(const std::wstring& key);
inline std::string keyText(const std::string& key) { return key; }

template <typename Key, typename Base>
class GeneralCreator {
 public:
  using Creator = Base* (*)();

  virtual ~GeneralCreator() = default;

  // The first creator of a key stays; a second one for the same key is refused.
  bool registerCreator(const Key& key, Creator creator) {
    return creators_.emplace(key, creator).second;
  }

  // A new object the caller owns, or null (with an error in the log book) for an unknown key.
  virtual Base* create(const Key& key) {
    const auto found = creators_.find(key);
    if (found == creators_.end()) {
      Logbuch::writeError(35,
                          "ObjectCreator::create - Der Schl\xFC" "ssel \"" + keyText(key) +
                              "\" wurde nicht gefunden!",
                          "quellcode\\objectcreator\\GeneralCreator");
      return nullptr;
    }
    return found->second();
  }

 private:
  std::unordered_map<Key, Creator> creators_;
};

}  // namespace kelvanor::secret
