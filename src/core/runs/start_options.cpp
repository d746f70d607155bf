#include "core/runs/start_options.h"

#include "core/runs/scenarios.h"

#include <algorithm>
#include <charconv>

namespace lesson {

namespace {

constexpr std::array<const char*, 4> checkBoxNames = {"iti", "atai2", "jikan", "atai"};  // in CheckBox order
constexpr int slowestSpeed = 9999;  // ten seconds a minute: slower helps nobody, and it fits the box

constexpr StartOption speedOption{
    "speed", "N", "a display speed in milliseconds per minute, a whole number from 0 to 9999",
    u"表示速度（1分あたりのミリ秒）で、0 から 9999 までの整数"};
constexpr StartOption showOption{
    "show", "LIST", "check boxes to tick, separated by commas: iti, atai2, jikan, atai",
    u"はじめにチェックする項目をコンマで区切ったもので、iti（位置）・atai2（位置の値）・jikan（時間）・atai（時間の値）"};
constexpr StartOption runOption{"run", "NAME",
                                "the run to start, a1, b1, bus1, ab1, abus1 (自動) or a2, b2, bus2, ab2, abus2 (手動)",
                                u"最初に開く場面で、a1・b1・bus1・ab1・abus1（自動）か a2・b2・bus2・ab2・abus2（手動）"};
constexpr StartOption minuteOption{"minute", "M",
                                   "the minute a manual run opens at, from 0 to 80 (0 to 63 for b2); needs a manual run",
                                   u"手動の場面（run に a2・b2・bus2・ab2・abus2）を進めておく時間（分）で、0 から 80 まで（b2 は 63 まで）の整数"};
constexpr std::array<StartOption, 4> table = {speedOption, showOption, runOption, minuteOption};

std::optional<int> wholeNumber(std::string_view text, int largest) {
    if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > largest) return std::nullopt;
    return value;
}

OptionRefusal refusal(const StartOption& option, std::string_view value) {
    return {option.name, std::string(value), option.takes, option.takesJapanese};
}

// A value as given, UTF-8 (a link's %E3%81%82 is "あ"), for the Japanese message; a byte
// that is no part of a character shows as U+FFFD.
std::u16string widened(std::string_view utf8) {
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
        const unsigned lead = byte(i);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool whole = length > 0 && i + length <= utf8.size();
        for (int k = 1; whole && k < length; ++k) {
            whole = (byte(i + k) >> 6) == 0x2;
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        if (!whole || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            text += u'\uFFFD';
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(c);
        }
        i += static_cast<std::size_t>(length);
    }
    return text;
}

std::string spelled(const std::string& option, OptionSpelling spelling) {
    return spelling == OptionSpelling::CommandLine ? "--" + option : option;
}

// %2C for a comma, as some mail programs and editors write links.
std::string percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned byte = 0;
        if (text[i] == '%' && i + 2 < text.size() &&
            std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16).ptr == text.data() + i + 3) {
            decoded += static_cast<char>(byte);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

}  // namespace

std::span<const StartOption> startOptions() { return table; }

std::string englishMessage(const OptionRefusal& refusal, OptionSpelling spelling) {
    if (refusal.option.empty()) {
        std::string known;
        for (const StartOption& option : table) known += (known.empty() ? "" : ", ") + spelled(option.name, spelling);
        return "unknown setting '" + refusal.value + "'; the settings are " + known + ".";
    }
    return spelled(refusal.option, spelling) + ": '" + refusal.value + "' is refused; it takes " + refusal.takes +
           ".";
}

std::u16string japaneseMessage(const OptionRefusal& refusal, OptionSpelling spelling) {
    if (refusal.option.empty()) {
        std::u16string known;
        for (const StartOption& option : table)
            known += (known.empty() ? u"" : u"・") + widened(spelled(option.name, spelling));
        return u"「" + widened(refusal.value) + u"」という設定はありません。設定は " + known + u" です。";
    }
    return widened(spelled(refusal.option, spelling)) + u" の「" + widened(refusal.value) +
           u"」は使えません。指定できるのは" + refusal.takesJapanese + u"です。";
}

std::optional<OptionRefusal> setStartOption(StartOptions& options, std::string_view name, std::string_view value) {
    if (name == speedOption.name) {
        const auto speed = wholeNumber(value, slowestSpeed);
        if (!speed) return refusal(speedOption, value);
        options.speed = *speed;
        return std::nullopt;
    }
    if (name == showOption.name) {
        std::array<bool, 4> ticked{};
        // An empty list ticks nothing, as at a plain start.
        for (std::size_t from = 0; from < value.size();) {
            const std::size_t comma = std::min(value.find(',', from), value.size());
            const std::string_view item = value.substr(from, comma - from);
            const auto found = std::find(checkBoxNames.begin(), checkBoxNames.end(), item);
            if (found == checkBoxNames.end()) return refusal(showOption, value);
            ticked[static_cast<std::size_t>(found - checkBoxNames.begin())] = true;
            from = comma + 1;
        }
        if (!value.empty() && value.back() == ',') return refusal(showOption, value);
        options.show = ticked;
        return std::nullopt;
    }
    if (name == runOption.name) {
        for (const Scenario& scenario : scenarios())
            if (value == scenario.button) {
                options.run = &scenario;
                return std::nullopt;
            }
        return refusal(runOption, value);
    }
    if (name == minuteOption.name) {
        const auto minute = wholeNumber(value, 80);
        if (!minute) return refusal(minuteOption, value);
        options.minute = static_cast<std::int16_t>(*minute);
        return std::nullopt;
    }
    return OptionRefusal{{}, std::string(name), {}, {}};
}

std::optional<OptionRefusal> checkStartOptions(const StartOptions& options) {
    if (!options.minute) return std::nullopt;
    const std::string minute = std::to_string(*options.minute);
    if (!options.run || options.run->pace != Pace::Manual) return refusal(minuteOption, minute);
    if (*options.minute > options.run->phases.front().last) return refusal(minuteOption, minute);
    return std::nullopt;
}

std::variant<StartOptions, OptionRefusal> readFragment(std::string_view fragment) {
    StartOptions options;
    for (std::size_t from = 0; from < fragment.size();) {
        const std::size_t amp = std::min(fragment.find('&', from), fragment.size());
        const std::string_view setting = fragment.substr(from, amp - from);
        from = amp + 1;
        if (setting.empty()) continue;  // "#&run=a2", "#run=a2&"
        const std::size_t equals = setting.find('=');
        const std::string name = percentDecoded(setting.substr(0, equals));
        const std::string value = equals == std::string_view::npos ? "" : percentDecoded(setting.substr(equals + 1));
        if (auto refused = setStartOption(options, name, value)) return *refused;
    }
    if (auto refused = checkStartOptions(options)) return *refused;
    return options;
}

std::string fragmentOf(std::u16string_view speedText, const std::array<bool, 4>& ticked, const Scenario* run,
                       std::int16_t minute) {
    std::string fragment;
    const auto add = [&fragment](std::string_view name, const std::string& value) {
        fragment += (fragment.empty() ? "" : "&") + std::string(name) + "=" + value;
    };
    // Only a speed that a link can carry; any other text (typed half-way, say) is left out.
    const std::string speed(speedText.begin(), speedText.end());
    if (std::all_of(speedText.begin(), speedText.end(), [](char16_t c) { return c < 128; }) &&
        wholeNumber(speed, slowestSpeed))
        add(speedOption.name, speed);
    std::string shown;
    for (std::size_t i = 0; i < ticked.size(); ++i)
        if (ticked[i]) shown += (shown.empty() ? "" : ",") + std::string(checkBoxNames[i]);
    if (!shown.empty()) add(showOption.name, shown);
    if (run) {
        add(runOption.name, run->button);
        if (run->pace == Pace::Manual) add(minuteOption.name, std::to_string(minute));
    }
    return fragment;
}

}  // namespace lesson
