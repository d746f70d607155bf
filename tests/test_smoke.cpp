#include "support/lesson_fixture.h"
#include "support/test_main.h"

#include <QLineEdit>
#include <QPushButton>

using namespace lesson::testing;

class SmokeTest : public QObject {
    Q_OBJECT
private slots:
    void automaticRunOfA() {
        LessonFixture f;
        f.setSpeed("100");
        LessonFixture::click(f.form.a1);
        QCOMPARE(f.form.Text1->text(), QString(" 80"));
        QCOMPARE(f.form.minute, 81);
        QVERIFY(f.segmentIs({70, 100}, {710, 420}, foreground));
    }
    void manualRunOfAForwardToTheEnd() {
        LessonFixture f;
        f.platform.everyPump = [&] { if (f.manualRunWaits()) f.press(Qt::Key_Right); };
        LessonFixture::click(f.form.a2);
        QCOMPARE(f.form.Text1->text(), QString(" 80"));
        QCOMPARE(f.form.minute, 81);
        QVERIFY(!f.form.tugihe->isEnabled());
        QVERIFY(f.segmentIs({70, 100}, {710, 420}, foreground));
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<SmokeTest>(argc, argv); }
#include "test_smoke.moc"
