/*
 * Cuts the bytes of a save file into tokens, one per call of nextToken, for SerialNode::parse. A
 * small state machine does it, whose state is the type of the token being built; a table decides
 * which bytes need a closer look in that state, and runs of other bytes are copied in one go. The
 * position carries over between calls, while state and pending escape start afresh.
 */
#include "Serializer/SerialTokenizer.h"

#include "Platform/TextCodec.h"

namespace kelvanor::serialize {
namespace {

// Bytes with a rule of their own. In a value the blank and the line feed count too: they leave a
// pending escape as it is, where every ordinary character clears it.
struct Specials {
  bool outside[256] = {};
  bool inValue[256] = {};
  wchar_t character[256] = {};  // the byte's character
  Specials() {
    for (int b = 0; b < 256; ++b) character[b] = platform::cp1252ToWide(static_cast<unsigned char>(b));
    for (unsigned char c : {' ', '"', '/', '<', '=', '>', '\\', '\r', '\n'}) outside[c] = true;
    for (unsigned char c : {'"', '\\', '\r', '\n', ' '}) inValue[c] = true;
  }
};
// Filled during static initialization, so no tokenizer may run from another source file's static
// initializers, whose order is not fixed.
const Specials specials;

}  // namespace

const SerialToken& SerialTokenizer::nextToken() {
  int state = SerialToken::Nothing;
  bool escape = false;
  std::wstring& text = token_.text;
  text.clear();

  for (;;) {
    // An unfinished token is still returned with what it has, such as a value without its closing
    // quote.
    if (position_ >= bytes_.size()) {
      exhausted_ = true;
      break;
    }
    const auto byte = static_cast<unsigned char>(bytes_[position_++]);
    // Inside a value the tag characters and the equals sign are ordinary, so a<b=c stays in one
    // piece.
    const bool* special = state == SerialToken::Quoted ? specials.inValue : specials.outside;
    if (!special[byte]) {
      // A run of ordinary characters goes in at once.
      if (state == SerialToken::Nothing) state = SerialToken::Word;
      // A backslash before an ordinary character is dropped and the character kept.
      escape = false;
      std::size_t end = position_;
      while (end < bytes_.size() && !special[static_cast<unsigned char>(bytes_[end])]) ++end;
      std::size_t at = text.size();
      // One for the byte already taken plus the rest of the run: for abc followed by an equals
      // sign, 1 + 2 characters.
      text.resize(at + 1 + (end - position_));
      text[at++] = specials.character[byte];
      for (; position_ < end; ++position_) {
        text[at++] = specials.character[static_cast<unsigned char>(bytes_[position_])];
      }
      continue;
    }
    // The file's CR LF is one line feed.
    if (byte == '\r' && position_ < bytes_.size() && bytes_[position_] == '\n') continue;
    const wchar_t c = specials.character[byte];
    bool ends = false;
    switch (c) {
      case L'\n':
      case L'\r':
        // Outside a value a line end is passed over without ending the token; a word is ended by a
        // blank.
        if (state == SerialToken::Quoted) text.push_back(c);
        break;
      case L' ':
        if (state == SerialToken::Quoted) {
          text.push_back(c);
        } else if (state != SerialToken::Nothing) {
          ends = true;
        }
        break;
      // In "a\"b" the escaped quote goes into the text and the next one ends the value, giving
      // a"b.
      case L'"':
        if (escape) {
          text.push_back(c);
          escape = false;
        } else if (state == SerialToken::Quoted) {
          ends = true;
        } else {
          state = SerialToken::Quoted;
        }
        break;
      case L'/':
        if (escape || state == SerialToken::Quoted) {
          text.push_back(c);
          escape = false;
        } else if (state == SerialToken::OpenTag) {
          state = SerialToken::CloseTag;
        }
        break;
      case L'<':
        if (escape || state == SerialToken::Quoted) {
          text.push_back(c);
          escape = false;
        } else {
          state = SerialToken::OpenTag;
        }
        break;
      case L'=':
        if (escape || state == SerialToken::Quoted) {
          text.push_back(c);
          escape = false;
        } else {
          // If a blank already ended the name, this yields an empty Nothing token, which parse
          // ignores, so the value still finds its name.
          ends = true;
        }
        break;
      case L'>':
        if (escape || state == SerialToken::Quoted) {
          text.push_back(c);
          escape = false;
        } else if (state != SerialToken::Nothing) {
          ends = true;
        }
        break;
      case L'\\':
        if (escape) {
          text.push_back(c);
          escape = false;
        } else {
          escape = true;
        }
        break;
      default:
        if (state == SerialToken::Nothing) state = SerialToken::Word;
        escape = false;
        text.push_back(c);
        break;
    }
    if (ends) break;
  }
  token_.type = state;
  return token_;
}

}  // namespace kelvanor::serialize
