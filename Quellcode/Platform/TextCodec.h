#pragma once
// Code-page conversions. Wide strings hold one Unicode code point per wchar_t (32 bits here);
// 8-bit game text is Windows-1252, files in UTF-16 are little endian.
#include <string>
#include <string_view>

namespace kelvanor::platform {

constexpr wchar_t ReplacementCharacter = 0xFFFD;

// Every byte has a character: the five bytes Windows-1252 leaves open map to U+0081, U+008D,
// U+008F, U+0090 and U+009D, so any byte string survives the way there and back.
wchar_t cp1252ToWide(unsigned char byte);
std::wstring cp1252ToWide(std::string_view bytes);

// Returns false, with `out` untouched, when a character has no Windows-1252 byte.
bool wideToCp1252(wchar_t character, unsigned char& out);
bool wideToCp1252(std::wstring_view text, std::string& out);

// Unpaired surrogates and values above U+10FFFF become U+FFFD (EF BF BD).
std::string wideToUtf8(std::wstring_view text);
// Each ill-formed sequence (overlong, surrogate, cut off, above U+10FFFF) becomes one U+FFFD.
std::wstring utf8ToWide(std::string_view bytes);

// UTF-16LE code units to code points: pairs are joined, a lone surrogate becomes U+FFFD,
// an odd last byte is dropped. The byte-order mark is not looked at here.
std::wstring utf16leToWide(std::string_view bytes);
bool hasUtf16leBom(std::string_view bytes);
// Code points above U+FFFF are written as surrogate pairs; what UTF-16 cannot hold as U+FFFD.
std::string wideToUtf16le(std::wstring_view text, bool withBom);

inline std::string cp1252ToUtf8(std::string_view bytes) { return wideToUtf8(cp1252ToWide(bytes)); }
inline std::string utf16leToUtf8(std::string_view bytes) { return wideToUtf8(utf16leToWide(bytes)); }

}  // namespace kelvanor::platform
