#include "core/runs/start_options.h"

#include "core/runs/scenarios.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace lesson {

namespace {

constexpr std::array<const char*, 4> checkBoxNames = {"iti", "atai2", "jikan", "atai"};  // in CheckBox order
constexpr int slowestSpeed = 9999;  // ten seconds a minute: slower helps nobody, and it fits the box

constexpr StartOption speedOption{
    "speed", "N", "a display speed in milliseconds per minute, a whole number from 0 to 9999",
    u"表示速度（1分あたりのミリ秒）で、0 から 9999 までの整数",
    u"表示速度を N にして始める（1分あたりのミリ秒、\n0 から 9999 までの整数）。"};
constexpr StartOption showOption{
    "show", "LIST", "check boxes to tick, separated by commas: iti, atai2, jikan, atai",
    u"はじめにチェックする項目をコンマで区切ったもので、iti（位置）・atai2（位置の値）・jikan（時間）・atai（時間の値）",
    u"LIST の項目にチェックを入れて始める。項目は\niti（位置）・atai2（位置の値）・jikan（時間）・\n"
    u"atai（時間の値）で、コンマで区切って並べる。"};
constexpr StartOption runOption{"run", "NAME",
                                "the run to start, a1, b1, bus1, ab1, abus1 (自動) or a2, b2, bus2, ab2, abus2 (手動)",
                                u"最初に開く場面で、a1・b1・bus1・ab1・abus1（自動）か a2・b2・bus2・ab2・abus2（手動）",
                                u"場面 NAME を始める。自動は a1・b1・bus1・ab1・abus1、\n"
                                u"手動は a2・b2・bus2・ab2・abus2。"};
constexpr StartOption minuteOption{"minute", "M",
                                   "the minute a manual run opens at, from 0 to 80 (0 to 63 for b2); needs a manual run",
                                   u"手動の場面（run に a2・b2・bus2・ab2・abus2）を進めておく時間（分）で、0 から 80 まで（b2 は 63 まで）の整数",
                                   u"手動の場面を M 分まで進めて始める（0 から 80 まで、\n"
                                   u"b2 は 63 まで）。--run に手動の場面が必要。"};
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

OptionRefusal refusal(const StartOption& option, std::string_view value,
                      OptionRefusal::Reason reason = OptionRefusal::Reason::Value) {
    return {reason, option.name, std::string(value), option.takes, option.takesJapanese};
}

// One character of UTF-8 from `at`: its code point and length, or U+FFFD and 1 for a byte
// that is no part of a character.
std::pair<char32_t, std::size_t> decoded(std::string_view utf8, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
    const unsigned lead = byte(at);
    const std::size_t length = lead < 0x80            ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                      : 0;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool whole = length > 0 && at + length <= utf8.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
        whole = (byte(at + k) >> 6) == 0x2;
        c = (c << 6) | (byte(at + k) & 0x3F);
    }
    // Overlong forms would hide a control character from the escaping below.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!whole || c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0xFFFD, 1};
    return {c, length};
}

void appendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Valid UTF-8 (as shownText gives it) for the Japanese message.
std::u16string widened(std::string_view utf8) {
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [c, length] = decoded(utf8, i);
        if (c >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(c);
        }
        i += length;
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

std::string shownText(std::string_view text) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, length] = decoded(text, i);
        constexpr char digits[] = "0123456789ABCDEF";
        std::string piece;
        // C0, DEL and C1 controls: a terminal would act on them (ESC, CSI), a page hide them.
        if (c < 0x20 || c == 0x7F) {
            piece = {'\\', 'x', digits[c >> 4], digits[c & 0xF]};
        } else if (c >= 0x80 && c < 0xA0) {
            piece = {'\\', 'u', '0', '0', digits[c >> 4], digits[c & 0xF]};
        } else {
            appendUtf8(piece, c);
        }
        const std::size_t pieceLength = piece.size() > 1 && piece[0] == '\\' ? piece.size() : 1;
        if (characters + pieceLength > shownLength) return shown + "…";
        shown += piece;
        characters += pieceLength;
        i += length;
    }
    return shown;
}

std::u16string shownTextJapanese(std::string_view text) { return widened(shownText(text)); }

OptionRefusal givenTwice(std::string_view option) {
    return {OptionRefusal::Reason::GivenTwice, std::string(option), {}, {}, {}};
}

namespace {

// The manual runs, as a message lists them: "a2, b2, bus2, ab2 or abus2", "a2・b2・…".
std::string manualRuns(const char* separator, const char* last) {
    std::vector<std::string> names;
    for (const Scenario& scenario : scenarios())
        if (scenario.pace == Pace::Manual) names.emplace_back(scenario.button);
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? last : separator) + names[i];
    return list;
}

}  // namespace

std::string englishMessage(const OptionRefusal& refusal, OptionSpelling spelling) {
    const std::string option = spelled(refusal.option, spelling);
    const std::string value = shownText(refusal.value);
    switch (refusal.reason) {
    case OptionRefusal::Reason::UnknownSetting: {
        std::string known;
        for (const StartOption& o : table) known += (known.empty() ? "" : ", ") + spelled(o.name, spelling);
        return "unknown setting '" + value + "'; the settings are " + known + ".";
    }
    case OptionRefusal::Reason::GivenTwice: return option + " is given more than once; give it once.";
    case OptionRefusal::Reason::NeedsManualRun:
        return option + ": '" + value + "' needs a manual run: " + spelled(runOption.name, spelling) + " " +
               manualRuns(", ", " or ") + ".";
    case OptionRefusal::Reason::Value: break;
    }
    return option + ": '" + value + "' is refused; it takes " + refusal.takes + ".";
}

std::u16string japaneseMessage(const OptionRefusal& refusal, OptionSpelling spelling) {
    const std::u16string option = widened(spelled(refusal.option, spelling));
    const std::u16string value = shownTextJapanese(refusal.value);
    switch (refusal.reason) {
    case OptionRefusal::Reason::UnknownSetting: {
        std::u16string known;
        for (const StartOption& o : table) known += (known.empty() ? u"" : u"・") + widened(spelled(o.name, spelling));
        return u"「" + value + u"」という設定はありません。設定は " + known + u" です。";
    }
    case OptionRefusal::Reason::GivenTwice:
        return option + u" が2回以上指定されています。" + option + u" は1回だけ指定してください。";
    case OptionRefusal::Reason::NeedsManualRun:
        return option + u" の「" + value + u"」は手動の場面でしか使えません。" +
               widened(spelled(runOption.name, spelling)) + u" に " + widened(manualRuns("・", "・")) +
               u" のどれかもいっしょに指定してください。";
    case OptionRefusal::Reason::Value: break;
    }
    return option + u" の「" + value + u"」は使えません。指定できるのは" + refusal.takesJapanese + u"です。";
}

std::u16string linkRefusalNotice(const OptionRefusal& refusal) {
    return u"リンクの設定を使えませんでした。" + japaneseMessage(refusal, OptionSpelling::Link) + u"設定なしで始めます。";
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
    return OptionRefusal{OptionRefusal::Reason::UnknownSetting, {}, std::string(name), {}, {}};
}

std::optional<OptionRefusal> checkStartOptions(const StartOptions& options) {
    if (!options.minute) return std::nullopt;
    const std::string minute = std::to_string(*options.minute);
    if (!options.run || options.run->pace != Pace::Manual)
        return refusal(minuteOption, minute, OptionRefusal::Reason::NeedsManualRun);
    if (*options.minute > options.run->phases.front().last) return refusal(minuteOption, minute);
    return std::nullopt;
}

std::variant<StartOptions, OptionRefusal> readStartOptions(std::span<const GivenOption> given) {
    StartOptions options;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const std::string& name = given[i].name;
        // Given twice, neither value wins: the teacher meant one of them, or both.
        for (std::size_t j = 0; j < i; ++j)
            if (given[j].name == name) return givenTwice(name);
        if (auto refused = setStartOption(options, name, given[i].value)) return *refused;
    }
    if (auto refused = checkStartOptions(options)) return *refused;
    return options;
}

std::variant<StartOptions, OptionRefusal> readFragment(std::string_view fragment) {
    std::vector<GivenOption> given;
    for (std::size_t from = 0; from < fragment.size();) {
        const std::size_t amp = std::min(fragment.find('&', from), fragment.size());
        const std::string_view setting = fragment.substr(from, amp - from);
        from = amp + 1;
        if (setting.empty()) continue;  // "#&run=a2", "#run=a2&"
        const std::size_t equals = setting.find('=');
        given.push_back({percentDecoded(setting.substr(0, equals)),
                         equals == std::string_view::npos ? "" : percentDecoded(setting.substr(equals + 1))});
    }
    return readStartOptions(given);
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
