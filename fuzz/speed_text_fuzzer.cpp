// libFuzzer target: the display speed read from any text, val() then nearestInt32().
// Holds when nothing crashes or trips a sanitizer, and both steps agree with plain
// references: strtod in the C locale on the number prefix found by a simple scan, and
// nearbyint (ties to even) clamped to the 32-bit range.
#include "core/basic/conversions.h"

#include <cfenv>
#include <cinttypes>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// The fuzzer's bytes as UTF-16: UTF-8 where it is well formed, any other byte as a lone
// low surrogate (0xDC00 + byte), so that every UTF-16 unit can be reached.
std::u16string decode(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t b = data[i];
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t code = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        bool wellFormed = length > 0 && i + length <= size;
        for (int k = 1; wellFormed && k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80) wellFormed = false;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        if (wellFormed && length == 4 && code >= 0x10000 && code <= 0x10FFFF) {
            code -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (code >> 10));
            text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else if (wellFormed && length < 4) {
            text += static_cast<char16_t>(code);
        } else {
            text += static_cast<char16_t>(0xDC00 + b);
            length = 1;
        }
        i += static_cast<std::size_t>(length);
    }
    return text;
}

// Full-width forms, the minus sign and the ideographic blank read as their ASCII forms.
char16_t folded(char16_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) return static_cast<char16_t>(c - 0xFEE0);
    if (c == 0x2212) return u'-';
    if (c == 0x3000) return u' ';
    return c;
}

double referenceVal(const std::u16string& raw) {
    std::string text;  // ASCII only; anything else stops a number anyway
    for (char16_t c : raw) {
        const char16_t f = folded(c);
        text += f < 0x80 ? static_cast<char>(f) : '\x7f';
    }
    std::size_t i = text.find_first_not_of(" \t\n\r");
    if (i == std::string::npos) return 0;
    auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool anyDigit = false;
    while (digit(i)) number += text[i++], anyDigit = true;
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (digit(i)) number += text[i++], anyDigit = true;
    }
    if (!anyDigit) return 0;
    if (i < text.size() && std::string("eEdD").find(text[i]) != std::string::npos) {
        std::size_t k = i + 1;
        std::string exponent = "e";
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) exponent += text[k++];
        if (digit(k)) {
            while (digit(k)) exponent += text[k++];
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

std::int32_t referenceNearest(double value) {
    if (std::isnan(value)) return 0;
    if (value <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (value >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::nearbyint(value));
}

[[noreturn]] void disagree(const std::u16string& text, const char* what, double got, double expected) {
    std::fprintf(stderr, "%s disagrees on a text of %zu units: got %.17g, expected %.17g\n", what, text.size(),
                 got, expected);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C");
    std::fesetround(FE_TONEAREST);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = decode(data, size);
    const double value = lesson::val(text);
    const double expected = referenceVal(text);
    if (!(value == expected || (std::isnan(value) && std::isnan(expected))))
        disagree(text, "val", value, expected);
    const std::int32_t speed = lesson::nearestInt32(value);
    if (speed != referenceNearest(value)) disagree(text, "nearestInt32", speed, referenceNearest(value));
    return 0;
}
