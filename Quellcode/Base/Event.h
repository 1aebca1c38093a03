#pragma once
// One event channel: named handlers, optionally bound to one value of the first argument.
// Firing calls the handlers bound to the fired value first, then those bound to every value,
// from a copy taken when the firing starts; a handler removed meanwhile is skipped.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Base/EventTypes.h"

namespace events {

namespace detail {
struct NoKey {
  bool operator==(const NoKey&) const { return true; }
};
template <typename... Args>
struct FirstArg {
  using type = NoKey;
};
template <typename First, typename... Rest>
struct FirstArg<First, Rest...> {
  using type = std::decay_t<First>;
};
}  // namespace detail

template <typename Id, typename... Args>
class BasicEvent {
 public:
  using Handler = std::function<void(const Args&...)>;
  using FirstType = typename detail::FirstArg<Args...>::type;
  using Key = typename KeyOf<FirstType>::type;

  BasicEvent() = default;
  BasicEvent(const BasicEvent&) = delete;
  BasicEvent& operator=(const BasicEvent&) = delete;
  ~BasicEvent() {
    // A firing in progress keeps its copies alive; it must not call them once we are gone.
    for (auto& entry : index_) (*entry.second.pos)->alive = false;
  }

  // Binds the handler to every value. False (and no change) when the identity is taken.
  bool addHandler(const Id& id, Handler handler) { return add(id, std::move(handler), &all_); }

  // Binds the handler to one value of the first argument.
  template <typename K = FirstType>
  bool addHandler(const Id& id, Handler handler, const K& key) {
    static_assert(sizeof...(Args) > 0, "a channel without arguments has no keys");
    if (index_.count(id)) return false;
    // An emptied key entry stays; it is simply filled again.
    List& list = keyed_[KeyOf<FirstType>::make(key)];
    return add(id, std::move(handler), &list);
  }

  bool removeHandler(const Id& id) {
    auto found = index_.find(id);
    if (found == index_.end()) return false;
    Place place = found->second;
    (*place.pos)->alive = false;
    place.list->erase(place.pos);
    index_.erase(found);
    return true;
  }

  void fire(const Args&... args) {
    std::vector<SlotPtr> copy;
    copy.reserve(all_.size() + 4);
    if constexpr (sizeof...(Args) > 0) {
      const auto& first = std::get<0>(std::forward_as_tuple(args...));
      auto bound = keyed_.find(KeyOf<FirstType>::make(first));
      if (bound != keyed_.end()) copy.insert(copy.end(), bound->second.begin(), bound->second.end());
    }
    copy.insert(copy.end(), all_.begin(), all_.end());
    for (const SlotPtr& slot : copy) {
      if (slot->alive) slot->handler(args...);
    }
  }

  bool hasHandler(const Id& id) const { return index_.count(id) != 0; }
  std::size_t handlerCount() const { return index_.size(); }

 private:
  struct Slot {
    Handler handler;
    bool alive = true;
  };
  using SlotPtr = std::shared_ptr<Slot>;
  using List = std::list<SlotPtr>;
  struct Place {
    List* list;
    typename List::iterator pos;
  };

  bool add(const Id& id, Handler handler, List* list) {
    if (index_.count(id)) return false;
    auto slot = std::make_shared<Slot>();
    slot->handler = std::move(handler);
    list->push_back(std::move(slot));
    index_.emplace(id, Place{list, std::prev(list->end())});
    return true;
  }

  List all_;
  std::unordered_map<Key, List, KeyHash<Key>> keyed_;
  std::unordered_map<Id, Place> index_;
};

// Channels whose handlers are known by name.
template <typename... Args>
using Event = BasicEvent<std::string, Args...>;

// Channels whose handlers are known by a number drawn from nextNumericId().
template <typename... Args>
using NumericEvent = BasicEvent<int32_t, Args...>;

// One counter for all numeric identities; the first number handed out is 1.
int32_t nextNumericId();

}  // namespace events
