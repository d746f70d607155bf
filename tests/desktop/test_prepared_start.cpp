// A lesson prepared at start in the desktop's window: the speed box, the check boxes, gamen and
// the indicators show the scene of a link. What a prepared start does is the core's
// (tests/core/test_prepared_start.cpp).
#include "support/lesson_fixture.h"
#include "support/run_facts.h"
#include "support/scripted_user.h"
#include "support/test_main.h"

#include "core/runs/start_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace lesson;
using namespace lesson::testing;

class PreparedStartTest : public QObject {
    Q_OBJECT
private slots:
    // What a link prepares shows in Qt's widgets as it would after the user's own clicks and steps.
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

};

int main(int argc, char** argv) { return runTests<PreparedStartTest>(argc, argv); }
#include "test_prepared_start.moc"
