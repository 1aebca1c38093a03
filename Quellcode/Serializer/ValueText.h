#pragma once
// How the exchangers turn stored text back into numbers, the way the save format was first
// read on Windows (_wtoi, _wtof, "%u"), and the escapes of text values. Independent of the
// process locale.
#include <cstdint>
#include <string>

namespace kelvanor::serialize::valuetext {

// Leading white space, an optional sign, decimal digits up to the first other character;
// no digits give 0; a value beyond the 32-bit range is clamped to it.
int32_t wholeValue(const std::wstring& text);
// As the "%u" scan reads: leading white space, an optional sign (a negative number wraps
// around), decimal digits; no number gives 0; too many digits give 4294967295.
uint32_t unsignedValue(const std::wstring& text);
// Leading white space, sign, digits with a point, optional exponent; no number gives 0.
double realValue(const std::wstring& text);
// Narrowed to float; beyond the float range gives an infinity of that sign.
float floatValue(const std::wstring& text);

// A double quote or a backslash gets a backslash before it; the reader drops it again.
std::wstring escape(const std::wstring& text);

}  // namespace kelvanor::serialize::valuetext
