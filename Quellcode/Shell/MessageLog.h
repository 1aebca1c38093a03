#pragma once
// The game's message log: short wide texts numbered 1, 2, 3 … in the order they arrive. The
// `Game` keeps the map and the counter; the status bar shows the two newest.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kelvanor {

using MessageMap = std::map<int32_t, std::wstring>;

// Drops the oldest entry when more than 30 are kept (so 31 stay), then stores the text under
// the next number.
void addToMessageLog(MessageMap& messages, int32_t& messageCounter, std::wstring text);

// Up to `count` texts, the newest first.
std::vector<std::wstring> newestMessages(const MessageMap& messages, std::size_t count);

}  // namespace kelvanor
