/*
 * Runs lesson A to its end, once automatically and once by key presses, and expects both to leave
 * the same text, minute and graph segment.
 */
#include "support/lesson_fixture.h"
#include "support/test_main.h"

#include <QLineEdit>
#include <QPushButton>

using namespace lesson::testing;

class SmokeTest : public QObject {
    Q_OBJECT
private slots:
    // The click returns after the run, when minute is 81, one past the " 80" still displayed.
    void automaticRunOfA() {
        LessonFixture f;
        f.setSpeed("100");
        LessonFixture::click(f.form.ui().a1);
        QCOMPARE(f.form.ui().Text1->text(), QString(" 80"));
        QCOMPARE(f.form.lesson().minute, 81);
        QVERIFY(f.segmentIs({70, 100}, {710, 420}, foreground));
    }
    // The hook must be set before the click, because the run pumps events inside it; each pump
    // that finds the run waiting presses Right.
    void manualRunOfAForwardToTheEnd() {
        LessonFixture f;
        f.platform.everyPump = [&] { if (f.manualRunWaits()) f.press(Qt::Key_Right); };
        LessonFixture::click(f.form.ui().a2);
        QCOMPARE(f.form.ui().Text1->text(), QString(" 80"));
        QCOMPARE(f.form.lesson().minute, 81);
        QVERIFY(!f.form.ui().tugihe->isEnabled());
        QVERIFY(f.segmentIs({70, 100}, {710, 420}, foreground));
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<SmokeTest>(argc, argv); }
#include "test_smoke.moc"
