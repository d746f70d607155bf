#include "core/sheet/worksheet.h"

#include "core/form/layout.h"
#include "core/runs/scenarios.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <span>

namespace lesson::sheet {

namespace {

using enum Traveller;

constexpr Traveller travellers[] = {A, B, Bus};

std::u16string number(int value) {
    std::u16string text;
    const bool negative = value < 0;
    unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    if (negative) text.insert(text.begin(), u'−');
    return text;
}

std::u16string fractionText(Fraction f) {
    return f.denominator == 1 ? number(f.numerator) : number(f.numerator) + u'/' + number(f.denominator);
}

Fraction reduced(int numerator, int denominator) {
    if (denominator < 0) numerator = -numerator, denominator = -denominator;
    const int divisor = std::gcd(numerator, denominator);
    return {numerator / divisor, denominator / divisor};
}

struct MinuteRange {
    int first = 1, last = 0;  // empty
    bool empty() const { return last < first; }
};

// The minutes in which that run makes an update of the traveller.
MinuteRange minutesOf(Traveller who, Update what) {
    MinuteRange range;
    for (const Phase& phase : aloneRun(who).phases)
        for (const MinuteUpdate& update : phase.updates) {
            if (update.what != what || update.who != who) continue;
            const int first = std::max<int>(phase.first, update.when.from);
            const int last = std::min<int>(phase.last, update.when.to);
            if (last < first) continue;
            range = range.empty() ? MinuteRange{first, last}
                                  : MinuteRange{std::min(range.first, first), std::max(range.last, last)};
        }
    return range;
}

int distance(Traveller who, int minute) { return pointOf(who, static_cast<std::int16_t>(minute))->value; }

// The road's two ends: the park, where Ａさん sets out, and the station, where Ａさん arrives.
int parkDistance() { return distance(A, minutesOf(A, Update::Plot).first); }

std::u16string place(int metres) {
    if (metres == 0) return u"駅";
    if (metres == parkDistance()) return u"公園";
    return number(metres) + u"mの地点";
}

std::u16string destination(int slope) { return slope < 0 ? u"駅" : u"公園"; }

std::u16string doing(const Piece& piece, bool first) {
    const int start = piece.distanceAt(piece.from.numerator / piece.from.denominator);
    if (piece.slope == 0) return place(start) + (first ? u"を出発する前" : u"で止まっている");
    return place(start) + u"から" + destination(piece.slope) + u"へ";
}

}  // namespace

bool Piece::holds(int minute) const {
    return from.numerator <= minute * from.denominator && minute * to.denominator <= to.numerator;
}

std::vector<Piece> pieces(Traveller who) {
    std::vector<Piece> out;
    const MinuteRange plotted = minutesOf(who, Update::Plot);
    if (plotted.empty()) return out;
    // B waits at the park, where its label stands, until it sets out.
    const MinuteRange waiting = minutesOf(who, Update::WaitingLabel);
    if (!waiting.empty() && waiting.last + 1 == plotted.first)
        out.push_back({who, 0, distance(who, plotted.first), {waiting.first}, {plotted.first}, {}});
    // Straight pieces: the minutes over which the distance changes by the same step.
    int from = plotted.first;
    for (int t = plotted.first + 1; t <= plotted.last; ++t) {
        const int slope = distance(who, t) - distance(who, t - 1);
        const bool ends = t == plotted.last || distance(who, t + 1) - distance(who, t) != slope;
        if (!ends) continue;
        out.push_back({who, slope, distance(who, from) - slope * from, {from}, {t}, {}});
        from = t;
    }
    // A last run of minutes that stops short of the road's end goes on to it: B's last point is
    // 25 m before the station, which it reaches at 190/3 minutes.
    Piece& last = out.back();
    const int end = last.distanceAt(last.to.numerator);
    if (last.slope != 0 && end != 0 && end != parkDistance())
        last.to = reduced((last.slope < 0 ? 0 : parkDistance()) - last.intercept, last.slope);
    for (std::size_t i = 0; i < out.size(); ++i) out[i].doing = doing(out[i], i == 0);
    // The same way twice (the bus out to the park again): the second time is said.
    for (std::size_t i = 0; i < out.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (out[j].doing == out[i].doing) {
                out[i].doing += u"（2回目）";
                break;
            }
    return out;
}

std::optional<int> distanceAt(Traveller who, int minute) {
    for (const Piece& piece : pieces(who))
        if (piece.holds(minute)) return piece.distanceAt(minute);
    return std::nullopt;
}

std::u16string equationText(const Piece& piece) {
    std::u16string text = u"y = ";
    if (piece.slope == 0) return text + number(piece.intercept);
    if (piece.slope == -1) text += u"−";
    else if (piece.slope != 1) text += number(piece.slope);
    text += u"x";
    if (piece.intercept > 0) text += u" + " + number(piece.intercept);
    if (piece.intercept < 0) text += u" − " + number(-piece.intercept);
    return text;
}

std::u16string domainText(const Piece& piece) {
    return fractionText(piece.from) + u" ≦ x ≦ " + fractionText(piece.to);
}

std::vector<std::u16string> problemLines() {
    const std::u16string first = travellerName(A);
    std::vector<std::u16string> lines;
    lines.push_back(u"公園から駅までの道のりは" + number(parkDistance()) + u"mです。");
    for (Traveller who : travellers) {
        const std::vector<Piece> own = pieces(who);
        if (own.empty()) continue;
        const auto speed = [](const Piece& p) {
            return u"分速" + number(p.slope < 0 ? -p.slope : p.slope) + u"mで" + destination(p.slope) + u"に向かいます。";
        };
        std::size_t i = 0;
        std::u16string line = travellerName(who) + u"は、";
        const Piece& start = own[0];
        if (start.slope == 0 && own.size() > 1) {
            line += first + u"が出発してから" + fractionText(start.to) + u"分後に" + place(start.intercept) +
                    u"を出発して、" + speed(own[1]);
            i = 2;
        } else {
            line += (who == A ? u"" : first + u"と同時に") + place(start.intercept) + u"を出発して、" + speed(start);
            i = 1;
        }
        lines.push_back(line);
        // Each stop and the way on after it, on a line of its own.
        for (; i < own.size(); ++i) {
            const Piece& stop = own[i];
            if (stop.slope != 0) {  // a change of speed without a stop
                lines.push_back(u"　そのあと" + speed(stop));
                continue;
            }
            const int minutes = stop.to.numerator / stop.to.denominator - stop.from.numerator / stop.from.denominator;
            std::u16string after = u"　" + place(stop.intercept) + u"で" + number(minutes) + u"分間止まり";
            if (i + 1 < own.size()) {
                after += u"、そのあと" + speed(own[++i]);
            } else {
                after += u"ます。";
            }
            lines.push_back(after);
        }
    }
    lines.push_back(first + u"が公園を出発してから x 分後の、駅までの道のりを y m とします。");
    return lines;
}

std::vector<int> tableMinutes() {
    std::vector<int> minutes;
    const MinuteRange all = minutesOf(A, Update::Plot);
    for (int t = all.first; t <= all.last; t += 10) minutes.push_back(t);
    return minutes;
}

namespace {

// The sheet's measures, in tenths of a millimetre.
constexpr double pageWidth = 2100;
constexpr double margin = 150;
constexpr double right = pageWidth - margin;
constexpr double contentWidth = right - margin;

struct Builder {
    Page page;

    void text(double x, double y, double width, double height, std::u16string text, double size,
              Align align = Align::Left, bool bold = false) {
        page.texts.push_back({x, y, width, height, std::move(text), size, bold, align});
    }
    void rule(double x1, double y1, double x2, double y2, double width = 3, std::uint32_t grey = 0) {
        page.rules.push_back({x1, y1, x2, y2, width, grey});
    }
    void box(double x, double y, double width, double height, double line = 3) {
        rule(x, y, x + width, y, line);
        rule(x, y + height, x + width, y + height, line);
        rule(x, y, x, y + height, line);
        rule(x + width, y, x + width, y + height, line);
    }
};

// An empty grid with the graph's axes in gamen's proportions, for the pupil's own graph: a
// line every 5 minutes and every 500 m, the graph's own every 10 minutes and 1000 m darker.
void pupilsGrid(Builder& b, Box at) {
    const layout::Control& gamen = layout::control("gamen");
    const double scale = at.width / layout::pixels(gamen.width);
    const auto x = [&](int minute) { return at.x + scale * minuteX(static_cast<std::int16_t>(minute)); };
    // The graph's scale of distances: 80 pixels a kilometre, 0 m on Y 420 (Ａさん's last point).
    const TravellerPoint station = pointOfA(80);
    const auto y = [&](int metres) { return at.y + scale * (station.y - metres * 2 / 25.0); };
    b.box(at.x, at.y, at.width, at.height);
    for (int minute = 5; minute <= 90; minute += 5)
        b.rule(x(minute), y(0), x(minute), y(5000), minute % 10 ? 1.5 : 3, minute % 10 ? 150 : 60);
    for (int metres = 500; metres <= 5000; metres += 500)
        b.rule(x(0), y(metres), x(90), y(metres), metres % 1000 ? 1.5 : 3, metres % 1000 ? 150 : 60);
    b.rule(x(0), y(0), x(90), y(0), 5);
    b.rule(x(0), y(0), x(0), y(5000), 5);
    const double size = 26;
    for (int minute = 0; minute <= 80; minute += 10)
        b.text(x(minute) - 60, y(0) + 8, 120, 36, number(minute), size, Align::Centre);
    for (int metres = 1000; metres <= 4000; metres += 1000)
        b.text(at.x + 4, y(metres) - 18, x(0) - at.x - 10, 36, number(metres), size, Align::Right);
    // Where the graph has them: y and its unit left of the axis's top, x and its unit under the
    // axis beyond the last minute.
    b.text(at.x + 4, y(5000) - 6, x(0) - at.x - 10, 36, u"y（m）", size, Align::Right);
    b.text(x(82), y(0) + 8, x(90) - x(82) + 10, 36, u"x（分）", size, Align::Right);
}

}  // namespace

std::u16string sheetName(bool answers) { return answers ? u"解答つきワークシート" : u"ワークシート"; }

Page page(bool answers) {
    Builder b;
    b.page.answers = answers;
    const std::u16string heading = layout::control("Label6").caption;
    const std::u16string kind = sheetName(answers);
    b.page.title = heading + u"　" + kind;

    // Heading, sub-heading and what this sheet is.
    double y = margin;
    b.text(margin, y, 700, 110, heading, 80, Align::Left, true);
    b.text(margin + 660, y + 20, 600, 90, layout::control("Label4").caption, 55, Align::Left, true);
    b.text(right - 620, y + 20, 600, 90, kind, 45, Align::Right, answers);
    if (answers) b.box(right - 500, y + 25, 500, 80, 5);
    y += 140;

    // Who fills it in.
    const double nameY = y;
    b.rule(margin + 560, nameY + 70, right, nameY + 70, 2);
    const struct {
        double at;
        const char16_t* what;
    } blanks[] = {{760, u"年"}, {960, u"組"}, {1160, u"番"}, {1250, u"名前"}};
    for (const auto& blank : blanks) b.text(margin + blank.at, nameY, 120, 70, blank.what, 38);
    y += 110;

    // The problem.
    b.text(margin, y, 300, 55, u"問題", 40, Align::Left, true);
    y += 60;
    const double lineHeight = 52;
    for (const std::u16string& line : problemLines()) {
        b.text(margin + 40, y, contentWidth - 40, lineHeight, line, 34);
        y += lineHeight;
    }
    y += 30;

    // The scene's graph as the lesson shows it, and an empty grid beside it.
    const layout::Control& gamen = layout::control("gamen");
    const double graphWidth = (contentWidth - 40) / 2;
    const double graphHeight = graphWidth * layout::pixels(gamen.height) / layout::pixels(gamen.width);
    b.text(margin, y, graphWidth, 50, u"画面のグラフ", 32);
    b.text(margin + graphWidth + 40, y, graphWidth, 50, u"自分でグラフをかいてみよう", 32);
    y += 55;
    b.page.graph = {margin, y, graphWidth, graphHeight};
    b.box(margin, y, graphWidth, graphHeight);
    pupilsGrid(b, {margin + graphWidth + 40, y, graphWidth, graphHeight});
    y += graphHeight + 45;

    // The table: the minutes, then each traveller's distance to the station.
    b.text(margin, y, contentWidth, 50, u"表　x と y の値", 36, Align::Left, true);
    y += 55;
    const std::vector<int> minutes = tableMinutes();
    const double label = 540, cell = (contentWidth - label) / minutes.size(), row = 88;
    const auto tableRow = [&](double top, const std::u16string& heading, auto&& value) {
        b.text(margin + 20, top, label - 30, row, heading, 30);
        for (std::size_t c = 0; c < minutes.size(); ++c)
            b.text(margin + label + c * cell, top, cell, row, value(minutes[c]), 34, Align::Centre);
    };
    const double tableTop = y;
    tableRow(y, u"時間 x（分）", [](int minute) { return number(minute); });
    y += row;
    bool outside = false;
    for (Traveller who : travellers) {
        tableRow(y, travellerName(who) + u"の駅までの道のり y（m）", [&](int minute) -> std::u16string {
            if (!answers) return {};
            if (const auto metres = distanceAt(who, minute)) return number(*metres);
            outside = true;
            return u"―";
        });
        y += row;
    }
    b.box(margin, tableTop, contentWidth, y - tableTop);
    for (double line = tableTop + row; line < y - 1; line += row) b.rule(margin, line, right, line);
    for (std::size_t c = 0; c < minutes.size(); ++c)
        b.rule(margin + label + c * cell, tableTop, margin + label + c * cell, y);
    if (outside) b.text(margin, y + 5, contentWidth, 45, u"― は変域の外（Ｂさんはもう駅に着いています）", 28);
    y += 65;

    // 式 and 変域 for each piece of each traveller's way.
    b.text(margin, y, contentWidth, 50, u"式と変域", 36, Align::Left, true);
    y += 55;
    const double whoWidth = 220, doingWidth = 480, equationWidth = 600, pieceRow = 92, headRow = 55;
    const double columnsAt[] = {margin, margin + whoWidth, margin + whoWidth + doingWidth,
                                margin + whoWidth + doingWidth + equationWidth, right};
    const double top = y;
    b.text(columnsAt[1], y, doingWidth, headRow, u"ようす", 30, Align::Centre);
    b.text(columnsAt[2], y, equationWidth, headRow, u"式", 30, Align::Centre);
    b.text(columnsAt[3], y, right - columnsAt[3], headRow, u"変域", 30, Align::Centre);
    y += headRow;
    b.rule(margin, y, right, y);
    for (Traveller who : travellers) {
        const std::vector<Piece> own = pieces(who);
        const double whoTop = y;
        for (const Piece& piece : own) {
            b.text(columnsAt[1] + 20, y, doingWidth - 30, pieceRow, piece.doing, 30);
            if (answers) {
                b.text(columnsAt[2] + 30, y, equationWidth - 40, pieceRow, equationText(piece), 34);
                b.text(columnsAt[3] + 30, y, right - columnsAt[3] - 40, pieceRow, domainText(piece), 34);
            }
            y += pieceRow;
            b.rule(columnsAt[1], y, right, y, 1.5);
        }
        b.text(margin, whoTop, whoWidth, y - whoTop, travellerName(who), 34, Align::Centre);
        b.rule(margin, y, right, y);
    }
    b.box(margin, top, contentWidth, y - top);
    for (int c = 1; c < 4; ++c) b.rule(columnsAt[c], top, columnsAt[c], y);
    return b.page;
}

}  // namespace lesson::sheet
