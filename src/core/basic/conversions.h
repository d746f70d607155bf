// The original's BASIC runtime as far as the lesson relies on it, in plain C++ (no Qt): Str,
// Val, the rounding to an integer, Chr, &H colour literals, QBColor, and the text a
// single-line box holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lesson {

// Str: the decimal digits after one blank, or after the minus sign when negative (" 25", "-1").
// A result kept to 16 bits, as the form's Integer variables keep it: the low 16 bits.
inline std::int16_t i16(int value) { return static_cast<std::int16_t>(value); }

std::string numberText(std::int32_t value);
std::u16string numberText16(std::int32_t value);  // the same, for controls and Print

// Val: the number the text begins with, 0 when it begins with none. Leading blanks are
// skipped; a sign, digits, a decimal point and an exponent (E or D) are read up to the first
// character that cannot continue the number. Full-width forms typed through a Japanese input
// method read as their ASCII forms. Out-of-range magnitudes give +-infinity or 0.
double val(std::u16string_view text);

// The line breaks that a single-line box drops: LF, VT, FF, CR, NEL, U+2028 and U+2029.
inline constexpr std::u16string_view lineBreaks = u"\n\v\f\r\u0085\u2028\u2029";

// The text as a single-line box holds it: line breaks dropped, so a pasted "3\r0" reads 30
// in every front end.
std::u16string singleLine(std::u16string_view text);

// The nearest 32-bit integer, halves to the even neighbour. Values beyond the 32-bit range
// are clamped to its limits instead of failing; NaN gives 0.
std::int32_t nearestInt32(double value);

// Chr of a key code: the Latin-1 character with that code (37 gives '%', 39 gives '\'').
// Codes outside 0..255 give U+FFFD, which matches no character the program compares with.
char16_t keyCodeCharacter(std::int32_t keyCode);

// "&H00C0FFFF"-style hexadecimal text to a 32-bit integer (two's complement wrap, as the
// runtime's conversion does); decimal text is read with val() and rounded.
std::int32_t textToInt32(std::u16string_view text);

// QBColor: the colour of the 16-colour palette, &H00BBGGRR.
std::int32_t qbColor(int index);

}  // namespace lesson
