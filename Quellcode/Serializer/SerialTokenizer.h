#pragma once
// Splits the save-file text into tags, attribute names and quoted values. The file holds one
// byte per character (Windows-1252, like all 8-bit game text); CR LF reads as LF.
#include <cstddef>
#include <string>
#include <string_view>

namespace kelvanor::serialize {

struct SerialToken {
  enum Type { Nothing = 0, OpenTag = 1, CloseTag = 2, Word = 3, Quoted = 4 };
  int type = Nothing;
  std::wstring text;
};

class SerialTokenizer {
 public:
  // The bytes must outlive the tokenizer.
  explicit SerialTokenizer(std::string_view bytes) : bytes_(bytes) {}

  // The next token; valid until the next call.
  const SerialToken& nextToken();
  // True once the input ran out; the token that came with it is the last one.
  bool exhausted() const { return exhausted_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  SerialToken token_;
  bool exhausted_ = false;
};

}  // namespace kelvanor::serialize
