/*
 * Keeps a bounded log in a map whose rising keys put the oldest message first.
 */
#include "Shell/MessageLog.h"

namespace kelvanor {

void addToMessageLog(MessageMap& messages, int32_t& messageCounter, std::wstring text) {
  // Runs before the insert: 31 entries drop to 30, then grow to 31.
  if (messages.size() > 30) messages.erase(messages.begin());
  ++messageCounter;
  messages[messageCounter] = std::move(text);
}

std::vector<std::wstring> newestMessages(const MessageMap& messages, std::size_t count) {
  std::vector<std::wstring> newest;
  for (auto it = messages.rbegin(); it != messages.rend() && newest.size() < count; ++it)
    newest.push_back(it->second);
  return newest;
}

}  // namespace kelvanor
