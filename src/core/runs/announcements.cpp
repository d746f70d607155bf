/*
 * Builds the Japanese sentences that put a run and its graph into words. The minute announcements
 * are made from the whereabouts passed in, while DrawnLines remembers one line per traveller,
 * updated as segments are drawn and erased, and describes them on request. Travellers are
 * addressed by index throughout, so the order of the name table must follow the Traveller enum.
 */
#include "core/runs/announcements.h"

#include "core/form/layout.h"

#include <string_view>

namespace lesson {

namespace {

// The words, in one place. The bus is spoken "バス": the caption's ideographic blank is only
// there to space the button's letters.
constexpr std::array<std::u16string_view, 3> travellerNames = {u"Ａさん", u"Ｂさん", u"バス"};
constexpr std::u16string_view minuteUnit = u"分";
constexpr std::u16string_view afterMinute = u"：";
constexpr std::u16string_view betweenTravellers = u"、";
constexpr std::u16string_view metresUnit = u" m";
constexpr std::u16string_view stillWaiting = u"（出発前）";
// Begins with a full stop because it is appended directly to a minute announcement.
constexpr std::u16string_view runEnded = u"。グラフの実行が終わりました";
constexpr std::u16string_view linesDrawn = u"描かれている線：";
constexpr std::u16string_view noLines = u"まだ線はありません";
constexpr std::u16string_view lineFrom = u"から";
constexpr std::u16string_view lineTo = u"まで";
constexpr std::u16string_view betweenSentences = u"。";

// std::to_string yields only ASCII digits and perhaps a minus sign, so widening each char gives
// the right UTF-16 unit.
std::u16string digits(int value) {
    std::u16string text;
    for (const char c : std::to_string(value)) text += static_cast<char16_t>(c);
    return text;
}

std::u16string_view nameOf(std::size_t traveller) { return travellerNames[traveller]; }

std::u16string minuteAndMetres(std::int16_t minute, std::int16_t metres) {
    return digits(minute) + std::u16string(minuteUnit) + u" " + digits(metres) + std::u16string(metresUnit);
}

}  // namespace

// With A at 3750 m and B still waiting, minute 5 reads "5分：Ａさん 3750 m、Ｂさん 4000 m（出発前）". Absent
// travellers are skipped, and the flag keeps the separator from appearing before the first one
// present.
std::u16string minuteAnnouncement(std::int16_t minute, const RunWhereabouts& travellers) {
    std::u16string text = digits(minute) + std::u16string(minuteUnit) + std::u16string(afterMinute);
    bool first = true;
    for (std::size_t who = 0; who < travellers.size(); ++who) {
        if (!travellers[who]) continue;
        if (!first) text += betweenTravellers;
        first = false;
        text += nameOf(who);
        text += u" " + digits(travellers[who]->metres) + std::u16string(metresUnit);
        if (travellers[who]->waiting) text += stillWaiting;
    }
    return text;
}

std::u16string runEndedAnnouncement(std::int16_t minute, const RunWhereabouts& travellers) {
    return minuteAnnouncement(minute, travellers) + std::u16string(runEnded);
}

// The first call sets both ends to the same point; later ones move only the far end, so the start
// stays where the line began.
void DrawnLines::drawnTo(Traveller who, std::int16_t minute, std::int16_t metres) {
    std::optional<Line>& line = lines_[static_cast<std::size_t>(who)];
    const End end{minute, metres};
    if (line)
        line->to = end;
    else
        line = Line{end, end};
}

// Only the far end moves back. A line erased to its start stays listed, with two equal ends.
void DrawnLines::erasedBackTo(Traveller who, std::int16_t minute, std::int16_t metres) {
    // An erase on a cleared graph takes nothing away that this list holds.
    if (std::optional<Line>& line = lines_[static_cast<std::size_t>(who)]) line->to = {minute, metres};
}

// Starts with the fixed text of the gamen row, then adds one entry per line, such as "Ａさん 0分 4000
// m から 1分 3950 m まで", or the words for no lines.
std::u16string DrawnLines::graphDescription() const {
    std::u16string text;
    for (const layout::Accessible& row : layout::accessibleTexts())
        if (std::string_view(row.name) == "gamen") text = row.description;
    text += betweenSentences;
    text += linesDrawn;
    bool any = false;
    for (std::size_t who = 0; who < lines_.size(); ++who) {
        const std::optional<Line>& line = lines_[who];
        if (!line) continue;
        if (any) text += betweenTravellers;
        any = true;
        text += nameOf(who);
        text += u" " + minuteAndMetres(line->from.minute, line->from.metres) + u" " + std::u16string(lineFrom) + u" " +
                minuteAndMetres(line->to.minute, line->to.metres) + u" " + std::u16string(lineTo);
    }
    if (!any) text += noLines;
    return text;
}

}  // namespace lesson
