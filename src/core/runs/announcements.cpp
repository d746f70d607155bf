#include "core/runs/announcements.h"

#include "core/form/layout.h"
#include "core/runs/scenarios.h"

#include <algorithm>
#include <string_view>

namespace lesson {

namespace {

// The words, in one place; the travellers' names are the runs' (travellerName).
constexpr std::u16string_view minuteUnit = u"分";
constexpr std::u16string_view afterMinute = u"：";
constexpr std::u16string_view betweenTravellers = u"、";
constexpr std::u16string_view metresUnit = u" メートル";
constexpr std::u16string_view stillWaiting = u" 出発前";
constexpr std::u16string_view runEnded = u"グラフの実行が終わりました";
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

const std::u16string& nameOf(std::size_t traveller) { return travellerName(static_cast<Traveller>(traveller)); }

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

std::u16string shortMinuteAnnouncement(std::int16_t minute) { return digits(minute) + std::u16string(minuteUnit); }

std::u16string runEndedAnnouncement(std::int16_t minute, const RunWhereabouts& travellers) {
    return minuteAnnouncement(minute, travellers) + std::u16string(betweenSentences) + std::u16string(runEnded);
}

std::u16string runEndedAnnouncement() { return std::u16string(runEnded); }

namespace {

// The kanji words of the sentences, by their reading's morae; any other kanji counts two, the
// length of most readings of one.
struct Word {
    std::u16string_view text;
    int morae;
};
constexpr std::array<Word, 4> kanjiWords = {{
    {u"出発前", 6},  // しゅっぱつまえ
    {u"実行", 4},    // じっこう
    {u"分", 2},      // ふん, ぷん
    {u"終", 1},      // 終わりました: お
}};
constexpr int unknownKanjiMorae = 2;
constexpr int letterMorae = 2;  // Ａ えー, Ｂ びー
constexpr int pauseMorae = 1;   // the short pause a voice makes at a punctuation mark

// Morae of the digits 1 … 9 read alone: いち に さん よん ご ろく なな はち きゅう.
constexpr std::array<int, 10> digitMorae = {2, 2, 1, 2, 2, 1, 2, 2, 2, 2};

// Morae of 1 … 9999 read as a Japanese number: せん, ひゃく and じゅう are two morae each, said
// without the digit for 1 (せん, not いっせん); the sound changes of さんびゃく or はっぴゃく
// keep the count.
int groupMorae(int group) {
    int count = 0;
    for (int place = 1000; place >= 10; place /= 10) {
        const int digit = group / place % 10;
        if (digit != 0) count += (digit == 1 ? 0 : digitMorae[static_cast<std::size_t>(digit)]) + 2;
    }
    const int ones = group % 10;
    if (ones != 0) count += digitMorae[static_cast<std::size_t>(ones)];
    return count;
}

// A run of digits read as a number: れい for 0, groups of four joined by まん and おく.
int numberMorae(std::u16string_view digits) {
    const std::size_t first = digits.find_first_not_of(u'0');
    if (first == std::u16string_view::npos) return 2;  // れい
    digits.remove_prefix(first);
    // Past the 兆 nobody reads a number in one go: digit by digit.
    if (digits.size() > 12) return static_cast<int>(digits.size()) * 2;
    long long value = 0;
    for (const char16_t c : digits) value = value * 10 + (c - u'0');
    int count = 0;
    const int hundredMillions = static_cast<int>(value / 100'000'000);
    const int tenThousands = static_cast<int>(value / 10'000 % 10'000);
    const int rest = static_cast<int>(value % 10'000);
    if (hundredMillions != 0) count += groupMorae(hundredMillions) + 2;  // おく
    if (tenThousands != 0) count += groupMorae(tenThousands) + 2;        // まん
    return count + groupMorae(rest);
}

char16_t asciiDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c;
    if (c >= u'０' && c <= u'９') return static_cast<char16_t>(u'0' + (c - u'０'));
    return 0;
}

bool isSmallKana(char16_t c) {
    constexpr std::u16string_view small = u"ぁぃぅぇぉゃゅょゎァィゥェォャュョヮ";
    return small.find(c) != std::u16string_view::npos;
}

bool isKana(char16_t c) { return (c >= u'ぁ' && c <= u'ゖ') || (c >= u'ァ' && c <= u'ヺ') || c == u'ー'; }

bool isLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'Ａ' && c <= u'Ｚ') || (c >= u'ａ' && c <= u'ｚ');
}

bool isPause(char16_t c) {
    constexpr std::u16string_view marks = u"、。：，．・,.:;；!?！？";
    return marks.find(c) != std::u16string_view::npos;
}

}  // namespace

int morae(std::u16string_view sentence) {
    int count = 0;
    std::size_t i = 0;
    while (i < sentence.size()) {
        const char16_t c = sentence[i];
        if (asciiDigit(c)) {
            std::u16string digits;
            while (i < sentence.size() && asciiDigit(sentence[i])) digits += asciiDigit(sentence[i++]);
            count += numberMorae(digits);
            continue;
        }
        const auto word = std::find_if(kanjiWords.begin(), kanjiWords.end(),
                                       [&](const Word& w) { return sentence.substr(i).starts_with(w.text); });
        if (word != kanjiWords.end()) {
            count += word->morae;
            i += word->text.size();
            continue;
        }
        if (isKana(c))
            count += isSmallKana(c) ? 0 : 1;  // a small kana joins the one before: しゅ, ジャ
        else if (isLetter(c))
            count += letterMorae;
        else if (isPause(c))
            count += pauseMorae;
        else if (c >= u'一' && c <= u'鿿')
            count += unknownKanjiMorae;
        ++i;  // blanks and anything else are not heard
    }
    return count;
}

void Voice::said(std::u16string_view sentence, std::int32_t now) {
    const std::int32_t from = busyAt(now) ? *freeAt_ : now;
    freeAt_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(from) + static_cast<std::uint32_t>(speakingMs(sentence)));
}

void Voice::saidUntimed(std::u16string_view sentence) {
    freeAt_.reset();
    untimedMs_ = speakingMs(sentence);
}

void Voice::interrupted() {
    freeAt_.reset();
    untimedMs_.reset();
}

bool Voice::busyAt(std::int32_t now) {
    if (untimedMs_) {
        freeAt_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) + static_cast<std::uint32_t>(*untimedMs_));
        untimedMs_.reset();
    }
    // Modular, as every tick difference: the voice's end may lie past the counter's wrap. A
    // voice found free forgets its end, which weeks later would seem to lie ahead again.
    if (freeAt_ && elapsedMs(now, *freeAt_) > 0) return true;
    freeAt_.reset();
    return false;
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
