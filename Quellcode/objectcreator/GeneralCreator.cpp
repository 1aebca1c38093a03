/*
 * Converts wide keys through the shared `stringConverter`, which must exist first.
 */
#include "objectcreator/GeneralCreator.h"

#include "Base/StringConverter.h"

namespace kelvanor::secret {

std::string keyText(const std::wstring& key) { return stringConverter->toString(key); }

}  // namespace kelvanor::secret
