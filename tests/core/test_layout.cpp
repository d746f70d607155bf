// The stored layout as the front ends build their windows from it: the window, the line
// controls, the speed list, the value boxes, the fit of the form in a window of any size,
// and the order a screen reader reads the form in.
#include "core/basic/conversions.h"
#include "core/form/layout.h"
#include "support/recording_window.h"

#include <QLineF>
#include <QSizeF>
#include <QTest>

#include <map>
#include <string>

using namespace lesson;
using namespace lesson::testing;

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void window() {
        QCOMPARE(QString::fromUtf16(layout::window().caption), QString::fromUtf16(u"３.１次関数 (by Tovrin)"));
        QCOMPARE(layout::formWidth, 1023);
        QCOMPARE(layout::formHeight, 618);
        QCOMPARE(layout::window().backColor, std::uint32_t(qbColor(2)));  // the form's green
    }

    // The largest scale at which the whole form fits the window.
    void fitFactor_data() {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("scale");
        QTest::newRow("the form's own size") << QSizeF(1023, 618) << 1.0;
        QTest::newRow("twice, exactly") << QSizeF(2046, 1236) << 2.0;
        QTest::newRow("full HD: height decides") << QSizeF(1920, 1080) << 1080.0 / 618;
        QTest::newRow("tall: width decides") << QSizeF(1023, 900) << 1.0;
        QTest::newRow("small laptop") << QSizeF(1024, 600) << 600.0 / 618;
        QTest::newRow("an empty window shows nothing anyway") << QSizeF(0, 0) << 1.0;
    }
    void fitFactor() {
        QFETCH(QSizeF, window);
        QFETCH(double, scale);
        QCOMPARE(layout::fitFactor(window.width(), window.height()), scale);
    }

    // The line controls start on their stored end points, below gamen's visible area, in
    // their colours, three pixels wide.
    void lineControls_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QLineF>("ends");
        QTest::addColumn<int>("colour");  // &H00BBGGRR
        QTest::newRow("Line4: position line of A") << int(LineName::Line4) << QLineF(40, 520, 64, 520) << 0xFF0000;
        QTest::newRow("Line3: position line of B") << int(LineName::Line3) << QLineF(8, 520, 32, 520) << 0x008080;
        QTest::newRow("Line5: position line of the bus") << int(LineName::Line5) << QLineF(72, 520, 96, 520) << 0x0000FF;
        QTest::newRow("Line6: time line") << int(LineName::Line6) << QLineF(104, 520, 128, 520) << 0x00C000;
    }
    void lineControls() {
        QFETCH(int, line);
        QFETCH(QLineF, ends);
        QFETCH(int, colour);
        const LineName name = static_cast<LineName>(line);
        const layout::Line* row = nullptr;
        for (const layout::Line& each : layout::lines())
            if (std::string_view(each.name) == layout::name(name)) row = &each;
        QVERIFY(row);
        QCOMPARE(row->borderColor, std::uint32_t(colour));
        QCOMPARE(row->borderWidth, 3);
        // Where a window built from the table shows it, before and after Load.
        RecordingWindow window;
        QCOMPARE(window.line(name).line(), ends);
        RecordedLesson loaded;
        QCOMPARE(loaded.window.line(name).line(), ends);
    }

    void speedList() {
        QStringList items;
        for (const char16_t* item : layout::comboItems()) items << QString::fromUtf16(item);
        QCOMPARE(items, QStringList({"10", "50", "100", "150", "200", "250"}));
        QCOMPARE(QString::fromUtf16(layout::control("Combo1").caption), QString("100"));
    }

    // The value boxes show their numbers right-aligned; Load shows "0" in the minute box.
    void valueBoxes() {
        for (TextBox box : {TextBox::Text1, TextBox::Text2, TextBox::Text3, TextBox::Text4})
            QVERIFY2(layout::control(layout::name(box)).alignRight, layout::name(box));
        RecordedLesson l;
        QCOMPARE(l.window.textOf(TextBox::Text1), QString("0"));
    }

    // The reading order holds every control a screen reader reads once (gamen's unit label is
    // part of its picture), a holder before what it holds, and each caption just before the
    // control it names.
    void readingOrderHoldsTheForm() {
        std::map<std::string, std::size_t> at;
        const auto reading = layout::readingOrder();
        for (std::size_t i = 0; i < reading.size(); ++i) {
            QVERIFY2(at.emplace(reading[i].control, i).second, reading[i].control);
            if (const char* in = reading[i].in) {
                QVERIFY2(at.contains(in), reading[i].control);
                QVERIFY2(reading[at[in]].as != layout::ReadAs::Item, in);
            }
        }
        for (const layout::Control& c : layout::controls())
            QVERIFY2(at.contains(c.name) != (std::string_view(c.name) == "Label5"), c.name);
        QCOMPARE(at.size() + 1, layout::controls().size());
        for (const layout::Caption& caption : layout::captions())
            QVERIFY2(at[caption.label] + 1 == at[caption.control], caption.label);
        QCOMPARE(reading.front().as, layout::ReadAs::Heading);
    }

};

QTEST_APPLESS_MAIN(LayoutTest)
#include "test_layout.moc"
