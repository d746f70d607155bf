/*
 * Converts between numbers and UTF-16 text without ever reporting failure: unreadable text becomes
 * 0 and excessive values are clamped. val() scans text through asciiForm(), rebuilds the number as
 * plain ASCII and leaves the digits to the library parser. textToInt32() reads hexadecimal itself
 * and sends everything else through val() and then nearestInt32(). No state is kept between calls,
 * so the functions can be called in any order.
 */
#include "core/basic/conversions.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>

namespace lesson {

std::u16string numberText16(std::int32_t value) {
    const std::string text = numberText(value);  // ASCII digits and signs
    return {text.begin(), text.end()};
}

std::string numberText(std::int32_t value) {
    std::string digits = std::to_string(value);
    return value < 0 ? digits : " " + digits;
}

namespace {

// Folds full-width and typographic forms onto ASCII; anything else passes unchanged.
char16_t asciiForm(char16_t c) {
    // The full-width block runs parallel to ASCII 0x21..0x7E, so one subtraction maps it: U+FF11 -
    // 0xFEE0 = 0x31, the digit 1.
    if (c >= u'\uFF01' && c <= u'\uFF5E') return static_cast<char16_t>(c - 0xFEE0);
    if (c == u'\u2212') return u'-';  // MINUS SIGN
    if (c == u'\u3000') return u' ';  // IDEOGRAPHIC SPACE
    return c;
}

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

double val(std::u16string_view text) {
    std::size_t i = 0;
    // Past the end this yields NUL, which is no digit, sign, point or exponent letter, so the
    // scans below stop there without bounds checks of their own.
    auto at = [&](std::size_t k) { return k < text.size() ? asciiForm(text[k]) : u'\0'; };
    while (i < text.size() && isBlank(at(i))) ++i;

    // Copy the longest prefix that reads as a number into plain ASCII for from_chars.
    std::string number;
    // The sign stays out of the ASCII copy, because from_chars accepts no leading plus; it is
    // applied to the magnitude at the end.
    bool negative = false;
    if (at(i) == u'+' || at(i) == u'-') negative = at(i++) == u'-';

    std::size_t mantissaDigits = 0;
    long long integerDigits = 0;  // significant digits before the point, for overflow
    bool seenNonZero = false;
    long long leadingFractionZeros = 0;
    while (isDigit(at(i))) {
        if (at(i) != u'0') seenNonZero = true;
        if (seenNonZero) ++integerDigits;
        number += static_cast<char>(at(i++));
        ++mantissaDigits;
    }
    if (at(i) == u'.') {
        number += '.';
        ++i;
        while (isDigit(at(i))) {
            if (at(i) != u'0') seenNonZero = true;
            else if (!seenNonZero) ++leadingFractionZeros;
            number += static_cast<char>(at(i++));
            ++mantissaDigits;
        }
    }
    // A lone sign, a lone point or "e5" ends here; "5." and ".5" have a digit and go on.
    if (mantissaDigits == 0) return 0.0;

    long long exponent = 0;
    const char16_t e = at(i);
    if (e == u'e' || e == u'E' || e == u'd' || e == u'D') {
        // Looks ahead with a separate index, so a letter without digits after it adds nothing:
        // "3e+" reads as 3.
        std::size_t k = i + 1;
        bool negativeExponent = false;
        if (at(k) == u'+' || at(k) == u'-') negativeExponent = at(k++) == u'-';
        if (isDigit(at(k))) {
            // Nine significant digits are kept (leading zeros do not count); a longer
            // exponent saturates, far beyond any double.
            while (at(k) == u'0') ++k;
            int significant = 0;
            while (isDigit(at(k))) {
                exponent = ++significant <= 9 ? exponent * 10 + (at(k) - u'0') : 999'999'999;
                ++k;
            }
            if (negativeExponent) exponent = -exponent;
            // Rewritten in the one form the parser knows: "2d-03" becomes "2e-3".
            number += 'e';
            number += std::to_string(exponent);
        }
    }
    // The order estimate below presumes a non-zero digit, so zeros leave first, whatever their
    // exponent; "-0" gives plain 0.
    if (!seenNonZero) return 0.0;

    double magnitude = 0.0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), magnitude);
    (void)end;
    const bool outOfRange = error == std::errc::result_out_of_range;
#else
    // The browser build's C++ library reads no floating-point text with from_chars; strtod
    // reads the same plain ASCII (the "C" locale is the only one there).
    errno = 0;
    magnitude = std::strtod(number.c_str(), nullptr);
    const bool outOfRange = errno == ERANGE;
#endif
    // from_chars leaves the result untouched when out of range, so the limit is chosen here.
    // "12e400" has order 2 + 400 = 402 and gives infinity; "0.001e-400" has -2 - 400 = -402 and
    // gives 0.
    if (outOfRange) {
        // Decimal order of magnitude tells overflow from underflow.
        const long long order = (integerDigits > 0 ? integerDigits : -leadingFractionZeros) + exponent;
        magnitude = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -magnitude : magnitude;
}

std::int32_t nearestInt32(double value) {
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // NaN fails every comparison, so it needs its own test; the two clamps then keep the final
    // cast defined.
    if (std::isnan(value)) return 0;
    if (value <= lowest) return std::numeric_limits<std::int32_t>::min();
    if (value >= highest) return std::numeric_limits<std::int32_t>::max();
    const double below = std::floor(value);
    const double fraction = value - below;
    double rounded = below;
    // On a tie, an odd floor moves up and an even one stays: 2.5 gives 2, 3.5 gives 4, and -2.5
    // has floor -3 and gives -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1.0;
    return static_cast<std::int32_t>(rounded);
}

char16_t keyCodeCharacter(std::int32_t keyCode) {
    if (keyCode < 0 || keyCode > 255) return u'\uFFFD';
    return static_cast<char16_t>(keyCode);
}

std::u16string singleLine(std::u16string_view text) {
    std::u16string line;
    line.reserve(text.size());
    // Each break is a single UTF-16 unit outside the surrogate range, so surrogate pairs stay
    // whole.
    for (char16_t c : text)
        if (lineBreaks.find(c) == std::u16string_view::npos) line += c;
    return line;
}

std::int32_t textToInt32(std::u16string_view text) {
    if (text.size() > 2 && text[0] == u'&' && (text[1] == u'H' || text[1] == u'h')) {
        std::uint32_t bits = 0;
        for (char16_t c : text.substr(2)) {
            int digit = -1;
            if (c >= u'0' && c <= u'9') digit = c - u'0';
            else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
            else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
            // The first character that is no hex digit ends the number, so a trailing "&" is
            // ignored.
            if (digit < 0) break;
            // Unsigned shifting drops the high bits, so only the last eight digits count;
            // "&HFFFFFFFF" gives -1.
            bits = (bits << 4) | static_cast<std::uint32_t>(digit);
        }
        return static_cast<std::int32_t>(bits);
    }
    return nearestInt32(val(text));
}

std::int32_t qbColor(int index) {
    static constexpr std::array<std::int32_t, 16> palette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // The mask keeps any index inside the table: 16 wraps to 0 and -1 to 15.
    return palette[static_cast<std::size_t>(index) & 15];
}

}  // namespace lesson
