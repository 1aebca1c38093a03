/*
 * Turns numbers and text into narrow or wide strings, with Windows-1252 as the narrow encoding.
 * Numbers are printed as ASCII first and then widened if needed, while text is mapped character by
 * character. Results are returned by value, but the calls also overwrite member storage, so
 * threads sharing a converter need a lock.
 */
#include "Base/StringConverter.h"

#include <charconv>
#include <cstring>

namespace kelvanor {
namespace {

// std::to_chars prints as "%i", "%u" and "%f" do in the "C" locale, without a buffer limit
// and without looking at whatever locale the process has set.
template <typename T>
std::string printWhole(T value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero; result.ptr marks the end of the digits.
  return std::string(buffer, result.ptr);
}

std::string printReal(double value) {
  char buffer[400];  // the longest "%f" of a double is 317 characters
  // Always six decimals: 1.5 becomes "1.500000".
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) return std::string();
  return std::string(buffer, result.ptr);
}

// Copies each char's value unchanged, which is right only for ASCII such as printed numbers; other
// bytes need cp1252ToWide.
std::wstring asciiToWide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

std::string StringConverter::toString(int value) { return narrowText_ = printWhole(value); }
std::string StringConverter::toString(unsigned value) { return narrowText_ = printWhole(value); }
std::string StringConverter::toString(double value) { return narrowText_ = printReal(value); }

std::string StringConverter::toString(const std::wstring& text) {
  narrowBuffer_.assign(text.size() + 1, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = 0;
    // A single character without a Windows-1252 form discards the whole result, so the caller gets
    // the same empty string as for empty input.
    if (!platform::wideToCp1252(text[i], byte)) return std::string();
    narrowBuffer_[i] = static_cast<char>(byte);
  }
  return std::string(narrowBuffer_.data(), text.size());
}

std::wstring StringConverter::setWide(std::wstring text) {
  wideText_ = std::move(text);
  return wideText_;
}

std::wstring StringConverter::toWString(char value) {
  return setWide(std::wstring(1, platform::cp1252ToWide(static_cast<unsigned char>(value))));
}
std::wstring StringConverter::toWString(wchar_t value) { return setWide(std::wstring(1, value)); }
std::wstring StringConverter::toWString(bool value) { return setWide(value ? L"1" : L"0"); }
std::wstring StringConverter::toWString(int value) { return setWide(asciiToWide(printWhole(value))); }
std::wstring StringConverter::toWString(unsigned value) {
  return setWide(asciiToWide(printWhole(value)));
}
std::wstring StringConverter::toWString(double value) {
  return setWide(asciiToWide(printReal(value)));
}

std::wstring StringConverter::widen(const char* text, std::size_t length) {
  wideBuffer_.assign(length + 1, L'\0');
  for (std::size_t i = 0; i < length; ++i) {
    // The cast keeps bytes from 0x80 up positive where char is signed: 0xE4 is looked up as 228,
    // not -28.
    wideBuffer_[i] = platform::cp1252ToWide(static_cast<unsigned char>(text[i]));
  }
  return setWide(std::wstring(wideBuffer_.data(), length));
}

std::wstring StringConverter::toWString(const char* text) {
  // A null pointer counts as empty text, since strlen must not see it.
  if (text == nullptr) return setWide(std::wstring());
  return widen(text, std::strlen(text));
}
std::wstring StringConverter::toWString(const wchar_t* text) {
  return setWide(text ? std::wstring(text) : std::wstring());
}
std::wstring StringConverter::toWString(const std::string& text) {
  // Passes the stored size, so zero characters inside the text do not cut it short.
  return widen(text.data(), text.size());
}
std::wstring StringConverter::toWString(const std::wstring& text) { return setWide(text); }

}  // namespace kelvanor
