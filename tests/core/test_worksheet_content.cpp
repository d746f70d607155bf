// What the worksheet and its answer key say, against the lesson's own points: each 式 gives
// the distances and pixels the runs plot, the key's table is the travellers' table, and the
// page stays on its sheet.
#include "core/motion/travellers.h"
#include "core/runs/scenarios.h"
#include "core/sheet/worksheet.h"

#include <QTest>

#include <algorithm>

using lesson::Traveller;
using namespace lesson::sheet;

Q_DECLARE_METATYPE(lesson::Traveller)

namespace {

QString q(const std::u16string& text) { return QString::fromStdU16String(text); }

// The minutes in which the runs plot each traveller.
struct Plotted {
    Traveller who;
    int first, last;
};
constexpr Plotted plotted[] = {{Traveller::A, 0, 80}, {Traveller::B, 10, 63}, {Traveller::Bus, 0, 80}};

bool keyHas(const Page& page, const QString& text) {
    return std::any_of(page.texts.begin(), page.texts.end(), [&](const Text& t) { return q(t.text) == text; });
}

}  // namespace

class WorksheetContentTest : public QObject {
    Q_OBJECT

private slots:
    void piecesOfEachWay_data() {
        QTest::addColumn<Traveller>("who");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("slope");
        QTest::addColumn<int>("intercept");
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("doing");
        using enum Traveller;
        QTest::newRow("A") << A << 0 << -50 << 4000 << u"y = −50x + 4000"_qs << u"0 ≦ x ≦ 80"_qs << u"公園から駅へ"_qs;
        QTest::newRow("B before setting out") << B << 0 << 0 << 4000 << u"y = 4000"_qs << u"0 ≦ x ≦ 10"_qs
                                              << u"公園を出発する前"_qs;
        // B's last point is 25 m short of the station: the piece goes on to it.
        QTest::newRow("B on its way") << B << 1 << -75 << 4750 << u"y = −75x + 4750"_qs << u"10 ≦ x ≦ 190/3"_qs
                                      << u"公園から駅へ"_qs;
        QTest::newRow("bus out") << Bus << 0 << 200 << 0 << u"y = 200x"_qs << u"0 ≦ x ≦ 20"_qs << u"駅から公園へ"_qs;
        QTest::newRow("bus at the park") << Bus << 1 << 0 << 4000 << u"y = 4000"_qs << u"20 ≦ x ≦ 30"_qs
                                         << u"公園で止まっている"_qs;
        QTest::newRow("bus back") << Bus << 2 << -200 << 10000 << u"y = −200x + 10000"_qs << u"30 ≦ x ≦ 50"_qs
                                  << u"公園から駅へ"_qs;
        QTest::newRow("bus at the station") << Bus << 3 << 0 << 0 << u"y = 0"_qs << u"50 ≦ x ≦ 60"_qs
                                            << u"駅で止まっている"_qs;
        QTest::newRow("bus out again") << Bus << 4 << 200 << -12000 << u"y = 200x − 12000"_qs << u"60 ≦ x ≦ 80"_qs
                                       << u"駅から公園へ（2回目）"_qs;
    }
    void piecesOfEachWay() {
        QFETCH(Traveller, who);
        QFETCH(int, index);
        const std::vector<Piece> own = pieces(who);
        QCOMPARE(int(own.size()), who == Traveller::A ? 1 : who == Traveller::B ? 2 : 5);
        const Piece& piece = own[index];
        QTEST(piece.slope, "slope");
        QTEST(piece.intercept, "intercept");
        QTEST(q(equationText(piece)), "equation");
        QTEST(q(domainText(piece)), "domain");
        QTEST(q(piece.doing), "doing");
    }

    // Every minute a run plots gives, by the 式 of the piece that holds it, the distance and
    // the pixel the lesson draws there: Y = 420 − 0.08 y.
    void equationsGiveTheLessonsPoints_data() {
        QTest::addColumn<Traveller>("who");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        for (const Plotted& p : plotted)
            QTest::newRow(q(travellerName(p.who)).toUtf8()) << p.who << p.first << p.last;
    }
    void equationsGiveTheLessonsPoints() {
        QFETCH(Traveller, who);
        QFETCH(int, first);
        QFETCH(int, last);
        const std::vector<Piece> own = pieces(who);
        for (int t = first; t <= last; ++t) {
            const auto point = lesson::pointOf(who, static_cast<std::int16_t>(t));
            QVERIFY(point);
            int holding = 0;
            for (const Piece& piece : own) {
                if (!piece.holds(t)) continue;
                ++holding;
                QCOMPARE(piece.distanceAt(t), int(point->value));
                QCOMPARE(420 - piece.distanceAt(t) * 2 / 25, int(point->y));
            }
            // One piece, or two where they meet.
            QVERIFY2(holding == 1 || holding == 2, qPrintable(QString::number(t)));
        }
        // The pieces follow one another without a gap.
        for (std::size_t i = 1; i < own.size(); ++i) QCOMPARE(own[i].from, own[i - 1].to);
    }

    // The key's table is the travellers' table; B stands at the park, where its label shows
    // 4000, before it sets out, and has no distance once at the station.
    void tableOfTheKey_data() {
        QTest::addColumn<Traveller>("who");
        QTest::addColumn<QList<int>>("distances");  // -1: no distance
        QTest::newRow("A") << Traveller::A << QList<int>{4000, 3500, 3000, 2500, 2000, 1500, 1000, 500, 0};
        QTest::newRow("B") << Traveller::B << QList<int>{4000, 4000, 3250, 2500, 1750, 1000, 250, -1, -1};
        QTest::newRow("bus") << Traveller::Bus << QList<int>{0, 2000, 4000, 4000, 2000, 0, 0, 2000, 4000};
    }
    void tableOfTheKey() {
        QFETCH(Traveller, who);
        QFETCH(QList<int>, distances);
        const std::vector<int> minutes = tableMinutes();
        QCOMPARE(minutes, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80}));
        for (std::size_t c = 0; c < minutes.size(); ++c) {
            const auto shown = distanceAt(who, minutes[c]);
            QCOMPARE(shown.value_or(-1), distances[int(c)]);
            const auto point = lesson::pointOf(who, static_cast<std::int16_t>(minutes[c]));
            if (shown && (who != Traveller::B || minutes[c] >= 10)) QCOMPARE(*shown, int(point->value));
        }
    }

    void problemTellsTheSituation() {
        const std::vector<std::u16string> lines = problemLines();
        const QStringList expected = {
            u"公園から駅までの道のりは4000mです。"_qs,
            u"Ａさんは、公園を出発して、分速50mで駅に向かいます。"_qs,
            u"Ｂさんは、Ａさんが出発してから10分後に公園を出発して、分速75mで駅に向かいます。"_qs,
            u"バスは、Ａさんと同時に駅を出発して、分速200mで公園に向かいます。"_qs,
            u"　公園で10分間止まり、そのあと分速200mで駅に向かいます。"_qs,
            u"　駅で10分間止まり、そのあと分速200mで公園に向かいます。"_qs,
            u"Ａさんが公園を出発してから x 分後の、駅までの道のりを y m とします。"_qs,
        };
        QStringList got;
        for (const auto& line : lines) got << q(line);
        QCOMPARE(got, expected);
    }

    // The key has every answer and the plain sheet none; both stay inside the margins.
    void sheetAndKey_data() {
        QTest::addColumn<bool>("answers");
        QTest::newRow("sheet") << false;
        QTest::newRow("key") << true;
    }
    void sheetAndKey() {
        QFETCH(bool, answers);
        const Page sheet = page(answers);
        QCOMPARE(sheet.answers, answers);
        QCOMPARE(keyHas(sheet, u"解答つきワークシート"_qs), answers);
        for (Traveller who : {Traveller::A, Traveller::B, Traveller::Bus}) {
            QVERIFY(keyHas(sheet, q(travellerName(who)) + u"の駅までの道のり y（m）"_qs));
            for (const Piece& piece : pieces(who)) {
                QVERIFY(keyHas(sheet, q(piece.doing)));
                QCOMPARE(keyHas(sheet, q(equationText(piece))), answers);
                QCOMPARE(keyHas(sheet, q(domainText(piece))), answers);
            }
        }
        QCOMPARE(keyHas(sheet, u"3250"_qs), answers);  // B at minute 20
        for (const std::u16string& line : problemLines()) QVERIFY(keyHas(sheet, q(line)));

        const auto inside = [](double x, double y) { return 150 <= x && x <= 1950 && 150 <= y && y <= 2820; };
        for (const Text& t : sheet.texts)
            QVERIFY2(inside(t.x, t.y) && inside(t.x + t.width, t.y + t.height), qPrintable(q(t.text)));
        for (const Rule& r : sheet.rules) QVERIFY(inside(r.x1, r.y1) && inside(r.x2, r.y2));
        QVERIFY(inside(sheet.graph.x, sheet.graph.y) &&
                inside(sheet.graph.x + sheet.graph.width, sheet.graph.y + sheet.graph.height));
        // gamen's proportions, 801 × 481.
        QCOMPARE(qRound(sheet.graph.width / sheet.graph.height * 481), 801);
    }
};

QTEST_APPLESS_MAIN(WorksheetContentTest)
#include "test_worksheet_content.moc"
