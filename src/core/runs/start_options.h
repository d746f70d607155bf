// A lesson prepared before class: the display speed, the ticked check boxes and a run opened
// at start. One table of options, read by the desktop's command line (--speed 250) and by the
// page's link (#speed=250&show=iti,jikan&run=a2&minute=12) alike; Lesson::prepare applies them.
#pragma once

#include "core/seam/lesson_window.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace lesson {

struct Scenario;

struct StartOptions {
    std::optional<std::int32_t> speed;        // 表示速度, as if typed
    std::optional<std::array<bool, 4>> show;  // ticked or clear, in the order of CheckBox
    const Scenario* run = nullptr;            // clicked at start
    std::optional<std::int16_t> minute;       // a manual run stepped forward to it

    bool operator==(const StartOptions&) const = default;
};

// One option: its name (--name on the command line, name= in a link), the name of its value
// and what it takes, in English for --help and in Japanese for the page's notice, and what it
// does, in Japanese for --help under a Japanese locale (lines broken by hand).
struct StartOption {
    const char* name;
    const char* valueName;
    const char* takes;
    const char16_t* takesJapanese;
    const char16_t* helpJapanese;
};
std::span<const StartOption> startOptions();

// Why options were refused: the option (for an unknown setting of a link, its name is the
// value), the value as given and what the option takes.
struct OptionRefusal {
    enum class Reason {
        UnknownSetting,  // a link names a setting that does not exist
        Value,           // not one of the values that the option takes
        GivenTwice,      // the option is given more than once
        NeedsManualRun,  // a minute without a manual run
    };
    Reason reason = Reason::Value;
    std::string option;
    std::string value;
    std::string takes;
    std::u16string takesJapanese;
};
enum class OptionSpelling { CommandLine, Link };  // --speed, or speed=
std::string englishMessage(const OptionRefusal& refusal, OptionSpelling spelling);
std::u16string japaneseMessage(const OptionRefusal& refusal, OptionSpelling spelling);
// What a front end that reads its start from a link says of a refused one: why, and that the
// lesson starts without it.
std::u16string linkRefusalNotice(const OptionRefusal& refusal);
// The refusal of an option given more than once (also of a front end's own, --worksheet).
OptionRefusal givenTwice(std::string_view option);

// Text from outside (a refused value, an unknown name) as a message may show it: UTF-8, a
// control character as an escape (ESC as \x1B), a byte that is no part of a character as
// U+FFFD, and at most shownLength characters, cut with "…".
inline constexpr std::size_t shownLength = 60;
std::string shownText(std::string_view text);
std::u16string shownTextJapanese(std::string_view text);

// Sets one option from its text, or says why the text is not one of the values it takes.
std::optional<OptionRefusal> setStartOption(StartOptions& options, std::string_view name, std::string_view value);
// The options together: a minute needs a manual run, and lies in that run's minutes.
std::optional<OptionRefusal> checkStartOptions(const StartOptions& options);

// Options by name and value in the order given, read and checked as a whole: each name at
// most once, each value one that its option takes, then the options together.
struct GivenOption {
    std::string name;
    std::string value;
};
std::variant<StartOptions, OptionRefusal> readStartOptions(std::span<const GivenOption> given);

// A link's fragment without its '#' ("speed=250&run=a2"), read and checked as a whole.
std::variant<StartOptions, OptionRefusal> readFragment(std::string_view fragment);
// The fragment that prepares a scene: the speed text when it is one the option takes, the
// ticked boxes, and the run with its minute when it is manual. Empty for the plain start.
std::string fragmentOf(std::u16string_view speedText, const std::array<bool, 4>& ticked, const Scenario* run,
                       std::int16_t minute);

}  // namespace lesson
