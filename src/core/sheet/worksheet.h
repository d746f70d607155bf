// The worksheet handed out with the lesson, and its answer key: the mathematics of the three
// travellers read from the lesson's own points, and the A4 page that shows it, described once
// for every front end (the desktop's PDF and print, the page's print). Links no Qt.
#pragma once

#include "core/motion/travellers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lesson::sheet {

// A reduced fraction of minutes, denominator > 0: B reaches the station at 190/3.
struct Fraction {
    int numerator, denominator = 1;
    friend bool operator==(const Fraction&, const Fraction&) = default;
};

// One straight piece of a traveller's graph: y = slope · x + intercept for from ≦ x ≦ to,
// x in minutes since Ａさん set out, y the distance to the station in metres.
struct Piece {
    Traveller who;
    int slope;      // metres per minute
    int intercept;  // metres
    Fraction from, to;
    std::u16string doing;  // what the traveller does then: 「公園から駅へ」, 「公園で止まっている」

    bool holds(int minute) const;
    int distanceAt(int minute) const { return slope * minute + intercept; }
};

// The pieces of a traveller in the order of time, taken from the lesson's points over the
// minutes its runs plot (B waiting at the park before it sets out is a piece of its own);
// consecutive pieces share their end minute.
std::vector<Piece> pieces(Traveller who);

// The traveller's distance to the station at a minute, from the piece that holds it; none
// where no piece does (B after it has reached the station).
std::optional<int> distanceAt(Traveller who, int minute);

std::u16string equationText(const Piece& piece);  // 「y = −50x + 4000」
std::u16string domainText(const Piece& piece);    // 「10 ≦ x ≦ 190/3」

// What the sheet is: 「ワークシート」, or 「解答つきワークシート」 for the answer key.
std::u16string sheetName(bool answers);

// The situation, one line of the sheet each, enough to fill the table from the sheet alone.
std::vector<std::u16string> problemLines();

// The minutes of the table's columns: 0, 10, …, 80.
std::vector<int> tableMinutes();

// The page, in tenths of a millimetre from the top-left corner of an A4 portrait sheet
// (2100 × 2970). No text wraps: every line is an item of its own, so that each front end sets
// it at the same place.
enum class Align { Left, Centre, Right };

struct Text {
    double x, y, width, height;  // the box; the text is centred vertically in it
    std::u16string text;
    double size;  // the font's pixel size (em), in tenths of a millimetre
    bool bold = false;
    Align align = Align::Left;
};

struct Rule {
    double x1, y1, x2, y2;
    double width;              // tenths of a millimetre
    std::uint32_t grey = 0;    // 0 black … 255 white: finer rulings print lighter
};

struct Box {
    double x, y, width, height;
};

struct Page {
    bool answers;
    std::u16string title;  // the document's title: 「１次関数の利用　ワークシート」
    std::vector<Text> texts;
    std::vector<Rule> rules;
    Box graph;  // where the picture of the scene goes, gamen's proportions
};

// The plain sheet, or the answer key: the same sheet with the table, each 式 and 変域 filled.
Page page(bool answers);

}  // namespace lesson::sheet
