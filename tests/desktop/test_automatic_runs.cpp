// The automatic runs on the window: the display-speed box as Qt's combo box edits, pastes and
// drops it down, a run started by Space on its focused button, and one row each that a run's
// picture, its pace and a reset clicked in its wait reach the Qt window. The runs' drawing,
// pacing and nesting are the core's (tests/core/test_automatic_runs.cpp).
#include "support/lesson_fixture.h"
#include "support/positions.h"
#include "support/run_facts.h"
#include "support/test_main.h"
#include "support/scripted_user.h"
#include "support/wait_log.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLine>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

using lesson::Form1;
using lesson::LineControl;
using namespace lesson::testing;

namespace {

constexpr int afterTheRun = -1;

// The run's waits on the fixture's platform.
WaitLog waitsOf(LessonFixture& f, std::function<void()> atEachWait = {}) {
    return WaitLog(f.platform, f.form.lesson(), [&f] { f.form.endProgram(); }, std::move(atEachWait));
}

// What gamen shows beyond the empty graph is exactly these segments (see pictureFaults).
QStringList pictureFaults(const LessonFixture& f, const QImage& emptyGraph, const QList<QLine>& segments) {
    return lesson::testing::pictureFaults(
        segments, [&](const QLine& s) { return f.segmentIs(s.p1(), s.p2(), foreground); },
        changedPixels(emptyGraph, f.form.ui().gamen->image()));
}

}  // namespace

class AutomaticRunsTest : public QObject {
    Q_OBJECT
private slots:
    // gamen at a telling minute (seen inside the wait after it) or after the run.
    void picture_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QList<QLine>>("segments");

        QTest::newRow("abus1 after") << "abus1" << afterTheRun << QList<QLine>{courseOfA} + legsOfTheBus;
    }
    void picture() {
        QFETCH(QString, button);
        QFETCH(int, minute);
        QFETCH(QList<QLine>, segments);
        LessonFixture f;
        const QImage emptyGraph = f.form.ui().gamen->image();
        QStringList faults{"never looked"};
        if (minute == afterTheRun) {
            f.setSpeed("0");
        } else {
            f.setSpeed("1");
            f.platform.at([&] { return f.form.lesson().minute == minute; },
                          [&] { faults = pictureFaults(f, emptyGraph, segments); });
        }
        LessonFixture::click(buttonNamed(f.form, button));
        if (minute == afterTheRun) faults = pictureFaults(f, emptyGraph, segments);
        QCOMPARE(faults, QStringList{});
    }

    // The text of Combo1 read as milliseconds; at 0 or less the run never pumps, so nothing
    // scheduled for a wait (here a reset) is handled before it ends.
    void displaySpeedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("list item") << "100" << 100;
    }
    void displaySpeedText() {
        QFETCH(QString, text);
        QFETCH(int, milliseconds);
        LessonFixture f;
        f.setSpeed(text);
        WaitLog log = waitsOf(f);
        if (milliseconds <= 0) f.platform.next([&] { LessonFixture::click(f.form.ui().syoki); });
        LessonFixture::click(f.form.ui().a1);

        QCOMPARE(f.form.lesson().minute, 81);
        QCOMPARE(f.form.ui().Text1->text(), shown(80));
        if (milliseconds <= 0) {
            QVERIFY(f.platform.pumps.empty());
            QVERIFY(!f.platform.allActionsDone());
        } else {
            QCOMPARE(log.lengths(), QList<int>(81, milliseconds));
        }
    }

    // Typed into the box, a beginning of a list item stays what was typed: the box completes
    // nothing, also when Enter is pressed.
    void typedSpeedIsNotCompleted_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("20 of 200") << "20" << 20;
        QTest::newRow("5 of 50") << "5" << 5;
        QTest::newRow("1 of 10") << "1" << 1;
        QTest::newRow("15 of 150") << "15" << 15;
        QTest::newRow("a list item") << "250" << 250;
    }
    void typedSpeedIsNotCompleted() {
        QFETCH(QString, typed);
        QFETCH(int, milliseconds);
        LessonFixture f;
        QLineEdit* field = f.form.ui().Combo1->lineEdit();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        QCOMPARE(f.form.ui().Combo1->currentText(), typed);
        QCOMPARE(f.form.lesson().displaySpeed(), milliseconds);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(f.form.ui().Combo1->currentText(), typed);
        QCOMPARE(f.form.lesson().displaySpeed(), milliseconds);
    }

    // Pasted with a line break, the speed is one line, as in the page's box: the box shows
    // it without the break and the run reads the whole number. The caret stays after the
    // pasted text.
    void pastedSpeedLosesItsLineBreaks_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("CR") << "3\r0" << "30" << 30;
        QTest::newRow("CR LF") << "3\r\n0" << "30" << 30;
        QTest::newRow("LF at the end") << "150\n" << "150" << 150;
        QTest::newRow("line separator") << QString("2") + QChar(0x2028) + "5" << "25" << 25;
        QTest::newRow("no break") << "42" << "42" << 42;
    }
    void pastedSpeedLosesItsLineBreaks() {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(int, milliseconds);
        LessonFixture f;
        QLineEdit* field = f.form.ui().Combo1->lineEdit();
        field->setFocus();
        field->selectAll();
        QApplication::clipboard()->setText(pasted);
        field->paste();
        QCOMPARE(f.form.ui().Combo1->currentText(), shown);
        QCOMPARE(field->cursorPosition(), shown.size());
        QCOMPARE(f.form.lesson().displaySpeed(), milliseconds);
    }

    // Dropped down, the list marks the box's text, "100"; Enter takes it.
    void speedListOpensOnTheBoxText() {
        LessonFixture f;
        f.form.ui().Combo1->showPopup();
        QAbstractItemView* list = f.form.ui().Combo1->view();
        QVERIFY(list->isVisible());
        QCOMPARE(list->currentIndex().data().toString(), QString("100"));
        f.press(Qt::Key_Return);
        QVERIFY(!list->isVisible());
        QCOMPARE(f.form.ui().Combo1->currentText(), QString("100"));
        QCOMPARE(f.form.lesson().displaySpeed(), 100);
    }

    // A run takes the focus to Text5, out of sight: Space and Return, which would click the
    // run's button, reach the text box and start nothing. The run was started from the
    // keyboard, Space on its focused button.
    void runTakesTheFocusToText5_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("waits");
        QTest::newRow("a1") << "a1" << minutes({{0, 80}});
        QTest::newRow("b1") << "b1" << minutes({{0, 9}, {10, 63}});
        QTest::newRow("bus1") << "bus1" << minutes({{0, 80}});
        QTest::newRow("ab1") << "ab1" << minutes({{0, 80}});
        QTest::newRow("abus1") << "abus1" << minutes({{0, 80}});
    }
    void runTakesTheFocusToText5() {
        QFETCH(QString, button);
        QFETCH(QList<int>, waits);
        LessonFixture f;
        f.setSpeed("10");
        WaitLog log = waitsOf(f);
        QWidget* focusInTheWait = nullptr;
        f.platform.at([&] { return f.form.lesson().minute == 3; },
                      [&] {
                          focusInTheWait = QApplication::focusWidget();
                          f.press(Qt::Key_Space);
                          f.press(Qt::Key_Return);
                      });
        buttonNamed(f.form, button)->setFocus(Qt::TabFocusReason);
        f.press(Qt::Key_Space);

        QVERIFY(f.platform.allActionsDone());
        QCOMPARE(focusInTheWait, f.form.ui().Text5);
        QCOMPARE(log.minutes(), waits);
    }

    // Reset leaves minute at 5: the run goes on at 6 on the cleared graph, its first new
    // segment joining its point at the interrupted minute to its minute-6 point. Seen in the
    // wait after that minute 6.
    void resetDuringAWait_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("interrupted");
        QTest::addColumn<QList<int>>("waits");
        QTest::addColumn<QList<QLine>>("drawnAtSix");
        QTest::newRow("a1 at 30") << "a1" << 30 << minutes({{0, 30}, {6, 80}})
                                  << QList<QLine>{{310, 220, 118, 124}};
    }
    void resetDuringAWait() {
        QFETCH(QString, button);
        QFETCH(int, interrupted);
        QFETCH(QList<int>, waits);
        QFETCH(QList<QLine>, drawnAtSix);
        LessonFixture f;
        f.setSpeed("10");
        const QImage emptyGraph = f.form.ui().gamen->image();
        WaitLog log = waitsOf(f);
        bool resetDone = false;
        QStringList faults{"never looked"};
        QString shownAtSix;
        f.platform.at([&] { return f.form.lesson().minute == interrupted; },
                      [&] {
                          LessonFixture::click(f.form.ui().syoki);
                          resetDone = true;
                      });
        f.platform.at([&] { return resetDone && f.form.lesson().minute == 6; },
                      [&] {
                          faults = pictureFaults(f, emptyGraph, drawnAtSix);
                          shownAtSix = f.form.ui().Text1->text();
                      });
        LessonFixture::click(buttonNamed(f.form, button));

        QCOMPARE(log.minutes(), waits);
        QCOMPARE(shownAtSix, shown(6));
        QCOMPARE(faults, QStringList{});
        QCOMPARE(f.form.ui().Text1->text(), shown(waits.last()));
    }

};

int main(int argc, char** argv) { return lesson::testing::runTests<AutomaticRunsTest>(argc, argv); }
#include "test_automatic_runs.moc"
