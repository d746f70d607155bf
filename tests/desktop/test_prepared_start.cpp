// A lesson prepared at start, in the desktop's window: the options of a link applied through
// the lesson, a manual run opened at its minute that the class steps on from there, an
// automatic run, and the plain start that changes nothing.
#include "support/lesson_fixture.h"
#include "support/scripted_user.h"
#include "support/test_main.h"

#include "core/runs/start_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace lesson;
using namespace lesson::testing;

namespace {

StartOptions fromLink(const char* fragment) {
    const auto read = readFragment(fragment);
    if (!std::holds_alternative<StartOptions>(read)) qFatal("refused: %s", fragment);
    return std::get<StartOptions>(read);
}

}  // namespace

class PreparedStartTest : public QObject {
    Q_OBJECT
private slots:
    // The run waits at its minute, with both step buttons enabled; one Right goes on from there.
    void manualRunOpensAtItsMinute_data() {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("endsOnRight");
        QTest::newRow("a2 at 12") << "run=a2&minute=12" << 12 << false;
        QTest::newRow("abus2 at 0") << "run=abus2" << 0 << false;
        QTest::newRow("b2 at 63, its last") << "run=b2&minute=63" << 63 << true;
        QTest::newRow("ab2 at 80, its last") << "run=ab2&minute=80" << 80 << true;
    }
    void manualRunOpensAtItsMinute() {
        QFETCH(QString, fragment);
        QFETCH(int, minute);
        QFETCH(bool, endsOnRight);
        LessonFixture f;
        int preparedCalls = 0;
        int minuteWhenPrepared = -100;
        QString text1WhenPrepared;
        bool waitedWhenPrepared = false;
        ScriptedUser user(f);
        user.then([&] {
            QCOMPARE(f.form.lesson().minute, minute);  // the first wait is the prepared minute's
            f.press(Qt::Key_Right);
        });
        f.form.lesson().prepare(fromLink(qPrintable(fragment)), [&] {
            ++preparedCalls;
            minuteWhenPrepared = f.form.lesson().minute;
            text1WhenPrepared = f.form.ui().Text1->text();
            waitedWhenPrepared = f.manualRunWaits();
        });
        QCOMPARE(preparedCalls, 1);
        QCOMPARE(minuteWhenPrepared, minute);
        QCOMPARE(text1WhenPrepared, QString::number(minute).prepend(' '));
        QVERIFY(waitedWhenPrepared);
        if (endsOnRight) {
            QCOMPARE(f.form.lesson().minute, minute + 1);
            QVERIFY(user.endedByTheRuns());
            QVERIFY(!f.form.ui().tugihe->isEnabled() && !f.form.ui().modoru->isEnabled());
        } else {
            QCOMPARE(f.form.lesson().minute, minute + 1);
            QCOMPARE(f.form.ui().Text1->text(), QString::number(minute + 1).prepend(' '));
        }
    }

    // What a link prepares shows as it would after the user's own clicks and steps.
    void aLinkShowsTheSceneOfMinute12() {
        LessonFixture f;
        ScriptedUser user(f);
        user.then([&] { f.press(Qt::Key_Right); });
        f.form.lesson().prepare(fromLink("speed=250&show=iti,atai2,jikan,atai&run=a2&minute=12"));
        const Form1::Controls& ui = f.form.ui();
        QCOMPARE(ui.Combo1->currentText(), QString("250"));
        QVERIFY(ui.iti->isChecked() && ui.atai2->isChecked() && ui.jikan->isChecked() && ui.atai->isChecked());
        // A at minute 13: (174, 152), 3350 m; its position line and the time line there.
        QCOMPARE(ui.Text1->text(), QString(" 13"));
        QVERIFY(f.segmentIs({166, 148}, {174, 152}, foreground));
        QCOMPARE(describe(f.line(LineName::Line4)), QString("(0, 152)-(174, 152)"));
        QCOMPARE(f.line(LineName::Line6).x1(), 174.0f);
        QCOMPARE(ui.Text3->text(), QString(" 3350"));
        QCOMPARE(ui.Text2->text(), QString(" 13"));
    }

    void automaticRunPlaysToItsEnd() {
        LessonFixture f;
        int preparedCalls = 0;
        int minuteWhenPrepared = 0;
        f.form.lesson().prepare(fromLink("speed=0&run=ab1"), [&] {
            ++preparedCalls;
            minuteWhenPrepared = f.form.lesson().minute;
        });
        QCOMPARE(preparedCalls, 1);
        QCOMPARE(minuteWhenPrepared, 81);
        QCOMPARE(f.form.ui().Text1->text(), QString(" 80"));
        QVERIFY(f.segmentIs({702, 416}, {710, 420}, foreground));  // A's last segment
    }

    // Without options the window stays exactly as Load left it.
    void plainStartChangesNothing() {
        LessonFixture f;
        const QImage before = f.form.ui().gamen->image();
        int preparedCalls = 0;
        f.form.lesson().prepare(StartOptions{}, [&] { ++preparedCalls; });
        QCOMPARE(preparedCalls, 1);
        QCOMPARE(f.form.ui().Combo1->currentText(), QString("100"));
        QVERIFY(!f.form.ui().iti->isChecked() && !f.form.ui().atai->isChecked());
        QCOMPARE(f.form.ui().Text1->text(), QString("0"));
        QCOMPARE(f.form.lesson().minute, 5);
        QVERIFY(f.form.ui().gamen->image() == before);
        QVERIFY(f.platform.pumps.empty());
    }

    // The link of the scene shown reads back as that scene: the innermost run going on.
    void sceneLinkFollowsTheRun() {
        LessonFixture f;
        QString during;
        ScriptedUser user(f);
        user.forward(3).then([&] { during = QString::fromStdString(f.form.lesson().sceneFragment()); });
        f.form.ui().jikan->setChecked(true);
        LessonFixture::click(f.form.ui().bus2);
        QCOMPARE(during, QString("speed=100&show=jikan&run=bus2&minute=3"));
        QCOMPARE(QString::fromStdString(f.form.lesson().sceneFragment()), QString("speed=100&show=jikan"));
    }
};

int main(int argc, char** argv) { return runTests<PreparedStartTest>(argc, argv); }
#include "test_prepared_start.moc"
