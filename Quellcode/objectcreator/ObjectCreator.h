#pragma once
#include <string>

#include "objectcreator/GeneralCreator.h"

namespace kelvanor {

template <typename Key, typename Base>
class ObjectCreator : public secret::GeneralCreator<Key, Base> {};

// The factory by which the typed load of the save registry makes objects of type T; the
// header of T declares the specialisation.
template <typename T>
ObjectCreator<std::wstring, T>& objectCreatorFor();

}  // namespace kelvanor
