// The message log: numbered in arrival order, the newest 31 kept, shown newest first.
#include <gtest/gtest.h>

#include <string>

#include "Shell/MessageLog.h"

namespace kelvanor::test {
namespace {

TEST(MessageLog, CountsOnAndKeepsTheNewest31) {
  struct Case {
    int added;
    int firstKept, lastKept;
  };
  for (Case c : {Case{1, 1, 1}, Case{30, 1, 30}, Case{31, 1, 31}, Case{32, 2, 32}, Case{40, 10, 40},
                 Case{100, 70, 100}}) {
    MessageMap messages;
    int32_t counter = 0;
    for (int i = 1; i <= c.added; ++i) addToMessageLog(messages, counter, L"message " + std::to_wstring(i));
    EXPECT_EQ(counter, c.added);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.begin()->first, c.firstKept) << c.added << " added";
    EXPECT_EQ(messages.rbegin()->first, c.lastKept) << c.added << " added";
    EXPECT_EQ(static_cast<int>(messages.size()), c.lastKept - c.firstKept + 1);
    EXPECT_EQ(messages.at(c.lastKept), L"message " + std::to_wstring(c.lastKept));
  }
}

TEST(MessageLog, NewestComeFirst) {
  MessageMap messages;
  int32_t counter = 0;
  EXPECT_TRUE(newestMessages(messages, 2).empty());
  addToMessageLog(messages, counter, L"F1 ruft eine hilfreiche Schriftrolle auf.");
  EXPECT_EQ(newestMessages(messages, 2), (std::vector<std::wstring>{L"F1 ruft eine hilfreiche Schriftrolle auf."}));
  for (int i = 2; i <= 40; ++i) addToMessageLog(messages, counter, std::to_wstring(i));
  EXPECT_EQ(newestMessages(messages, 2), (std::vector<std::wstring>{L"40", L"39"}));
}

}  // namespace
}  // namespace kelvanor::test
