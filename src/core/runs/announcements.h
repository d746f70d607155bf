// What assistive technology hears of the graph, in Japanese: one sentence for a minute of a
// run ("12分：Ａさん 3400 メートル、Ｂさん 3850 メートル"), the same numbers as the value boxes,
// and what the graph shows so far, for its description. Both front ends read these words;
// none of them is ever drawn. Words are those a Japanese voice reads right: "メートル", not
// "m" (read "エム"), and no brackets (read "カッコ … カッコトジ").
#pragma once

#include "core/motion/travellers.h"
#include "core/seam/platform.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lesson {

// Where a run last put a traveller: its position value, or B still waiting at 4000 m.
struct Whereabouts {
    std::int16_t metres;
    bool waiting = false;
};

// The travellers of one run, in the order A, B, the bus; those the run does not show are empty.
using RunWhereabouts = std::array<std::optional<Whereabouts>, 3>;

// "12分：Ａさん 3400 メートル、Ｂさん 3850 メートル"
std::u16string minuteAnnouncement(std::int16_t minute, const RunWhereabouts& travellers);
// "40分": the minute alone, where the whole sentence would not be heard in time.
std::u16string shortMinuteAnnouncement(std::int16_t minute);
// The last minute's sentence, then that the run is over.
std::u16string runEndedAnnouncement(std::int16_t minute, const RunWhereabouts& travellers);
// That the run is over, after its last minute has just been heard.
std::u16string runEndedAnnouncement();

// How long a voice takes to read one of these sentences: its morae (kana, numbers read as
// Japanese numbers, 分, the travellers' names, the few kanji words of the sentences; a pause
// at each punctuation mark), about eight a second.
int morae(std::u16string_view sentence);
inline constexpr int moraePerSecond = 8;
inline std::int32_t speakingMs(std::u16string_view sentence) { return morae(sentence) * 1000 / moraePerSecond; }

// The screen reader's voice as the lesson models it, on the lesson's clock: a sentence said
// while another is still being read waits for it, as a polite live region's does.
class Voice {
public:
    // A sentence said at the tick `now`: heard once the voice is free, for speakingMs.
    void said(std::u16string_view sentence, std::int32_t now);
    // A sentence said without a look at the clock (a manual run never reads it): it is taken as
    // said at the next reading. It follows a key press, which stops what was being read.
    void saidUntimed(std::u16string_view sentence);
    // A key press or a click on a run button: screen readers stop reading at once.
    void interrupted();
    // Whether a sentence said now would wait; places an untimed sentence at `now` first.
    bool busyAt(std::int32_t now);

private:
    std::optional<std::int32_t> freeAt_;
    std::optional<std::int32_t> untimedMs_;
};

// Each traveller's line on gamen since gamen was last cleared: from the minute and distance
// it began at to those it reaches now (a step back shortens it).
class DrawnLines {
public:
    void clear() { lines_ = {}; }
    void drawnTo(Traveller who, std::int16_t minute, std::int16_t metres);
    void erasedBackTo(Traveller who, std::int16_t minute, std::int16_t metres);
    // gamen's description: what the axes are, then what is drawn.
    std::u16string graphDescription() const;

private:
    struct End {
        std::int16_t minute, metres;
    };
    struct Line {
        End from, to;
    };
    std::array<std::optional<Line>, 3> lines_{};
};

}  // namespace lesson
