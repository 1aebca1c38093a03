#pragma once
// Numbers, truth values and characters to text; narrow (8-bit Windows-1252) text to wide text
// and back. Every source file that converts has a converter of its own (`stringConverter`),
// so the scratch state is never shared between files or threads of different files.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/TextCodec.h"

namespace kelvanor {

class StringConverter {
 public:
  std::string toString(int value);
  std::string toString(unsigned value);
  std::string toString(double value);  // "%f": a point and six decimals, whatever the locale
  // Narrowing: empty when a character has no Windows-1252 byte.
  std::string toString(const std::wstring& text);

  std::wstring toWString(char value);  // the byte as an unsigned character
  std::wstring toWString(wchar_t value);
  std::wstring toWString(bool value);  // "1" / "0"
  std::wstring toWString(int value);
  std::wstring toWString(unsigned value);
  std::wstring toWString(double value);
  std::wstring toWString(const char* text);
  std::wstring toWString(const wchar_t* text);
  std::wstring toWString(const std::string& text);
  std::wstring toWString(const std::wstring& text);

 private:
  std::wstring widen(const char* text, std::size_t length);
  std::wstring setWide(std::wstring text);

  std::vector<char> narrowBuffer_;
  std::vector<wchar_t> wideBuffer_;
  std::string narrowText_;
  std::wstring wideText_;
};

// wide → UTF-8, for the GUI. Unpaired surrogates become U+FFFD.
inline std::string wideToUtf8(const std::wstring& text) { return platform::wideToUtf8(text); }

}  // namespace kelvanor

namespace {
// This source file's own converter.
kelvanor::StringConverter stringConverterOfThisFile;
[[maybe_unused]] kelvanor::StringConverter* const stringConverter = &stringConverterOfThisFile;
}  // namespace
