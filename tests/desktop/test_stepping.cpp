// Step requests as Qt delivers them: keys through the window's key preview (with modifiers,
// popups and dialogs open, held, Space / Return / Enter on a focused button) and a click on a
// step button. What a request does to the run is the core's (tests/core/test_stepping.cpp).
#include "support/lesson_fixture.h"
#include "support/run_facts.h"
#include "support/test_main.h"
#include "support/scripted_user.h"


#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lesson::testing;

namespace {

RequestSeen requestAtMinute3(LessonFixture& f, const std::function<void()>& request) {
    RequestSeen seen;
    ScriptedUser user(f);
    user.forward(3).then([&] {
        request();
        seen.step = f.form.lesson().step;
        seen.tugiheEnabled = f.form.ui().tugihe->isEnabled();
        seen.modoruEnabled = f.form.ui().modoru->isEnabled();
    });
    LessonFixture::click(f.form.ui().a2);
    // The script ended the program at the wait that followed the request.
    seen.minuteOfNextWait = f.form.lesson().minute;
    seen.text1OfNextWait = f.form.ui().Text1->text();
    seen.bothEnabledAtNextWait = f.form.ui().tugihe->isEnabled() && f.form.ui().modoru->isEnabled();
    return seen;
}

}  // namespace

class SteppingTest : public QObject {
    Q_OBJECT

    // The keys, what request each makes, and what the focused line edit, holding "ab cd" with
    // the cursor after "ab", makes of it: the key always reaches it.
    static void keyRows() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        const auto none = Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("Left") << Qt::Key_Left << none << -1 << "ab cd" << 1;
        QTest::newRow("Right") << Qt::Key_Right << none << 1 << "ab cd" << 3;
        QTest::newRow("Shift+Left") << Qt::Key_Left << Qt::KeyboardModifiers(Qt::ShiftModifier) << -1 << "ab cd" << 1;
        QTest::newRow("Ctrl+Right") << Qt::Key_Right << Qt::KeyboardModifiers(Qt::ControlModifier) << 1 << "ab cd"
                                    << 3;
        QTest::newRow("Alt+Left") << Qt::Key_Left << Qt::KeyboardModifiers(Qt::AltModifier) << -1 << "ab cd" << 2;
        // What presenter clickers send.
        QTest::newRow("PageUp") << Qt::Key_PageUp << none << -1 << "ab cd" << 2;
        QTest::newRow("PageDown") << Qt::Key_PageDown << none << 1 << "ab cd" << 2;
        QTest::newRow("Up") << Qt::Key_Up << none << 0 << "ab cd" << 2;
        QTest::newRow("Down") << Qt::Key_Down << none << 0 << "ab cd" << 2;
        // Qt's values of these two are the arrow keys' codes; they type characters instead.
        QTest::newRow("%") << Qt::Key_Percent << none << 0 << "ab% cd" << 3;
        QTest::newRow("'") << Qt::Key_Apostrophe << none << 0 << "ab' cd" << 3;
        QTest::newRow("Home") << Qt::Key_Home << none << 0 << "ab cd" << 0;
        QTest::newRow("letter") << Qt::Key_Q << none << 0 << "abq cd" << 3;
    }

    // The current row of keyRows().
    struct KeyRow {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int request;
        QString text;
        int cursor;
        static KeyRow fetched() {
            QFETCH(Qt::Key, key);
            QFETCH(Qt::KeyboardModifiers, modifiers);
            QFETCH(int, request);
            QFETCH(QString, text);
            QFETCH(int, cursor);
            return {key, modifiers, request, text, cursor};
        }
    };

    static void typeInto(QLineEdit* box) {
        box->setText(QStringLiteral("ab cd"));
        box->setCursorPosition(2);
        box->setFocus();
    }

private slots:
    void keysWithNoRunActive_data() { keyRows(); }
    void keysWithNoRunActive() {
        const auto [key, modifiers, request, text, cursor] = KeyRow::fetched();
        LessonFixture f;
        const QImage emptyGraph = f.form.ui().gamen->image();
        typeInto(f.form.ui().Text1);
        f.form.lesson().step = 0;  // as a run leaves it, so that a request of 1 shows too

        f.press(key, modifiers);

        QCOMPARE(f.form.lesson().step, request);
        QVERIFY(!f.form.ui().tugihe->isEnabled());
        QVERIFY(!f.form.ui().modoru->isEnabled());
        QCOMPARE(f.form.lesson().minute, 5);
        QVERIFY(f.form.ui().gamen->image() == emptyGraph);
        QCOMPARE(f.form.ui().Text1->text(), text);
        QCOMPARE(f.form.ui().Text1->cursorPosition(), cursor);
        QVERIFY(f.platform.pumps.empty());
    }

    void keysDuringAWait_data() { keyRows(); }
    void keysDuringAWait() {
        const auto [key, modifiers, request, text, cursor] = KeyRow::fetched();
        LessonFixture f;
        const RequestSeen seen = requestAtMinute3(f, [&] {
            QCOMPARE(QApplication::focusWidget(), f.form.ui().Text5);
            typeInto(f.form.ui().Text5);
            f.press(key, modifiers);
        });

        compareRequestSeen(seen, request);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(f.form.ui().Text5->text(), text);
        QCOMPARE(f.form.ui().Text5->cursorPosition(), cursor);
    }

    // A mouse click on a step button reaches the lesson's click entry.
    void stepButtonDuringAWait() {
        LessonFixture f;
        const RequestSeen seen = requestAtMinute3(f, [&] { LessonFixture::click(f.form.ui().tugihe); });

        compareRequestSeen(seen, 1);
    }

    // The window previews the keys of the speed list dropped down: a presenter's clicker
    // steps with the list open. A menu or a dialog keeps its keys: moving the cursor in the
    // file name of 「グラフを画像として保存…」 is no step. Each popup or dialog keeps the key.
    void keysWhileAPopupOrDialogIsOpen_data() {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("request");
        for (const char* opened : {"speed list", "context menu", "graph's menu", "save dialog", "print dialog"}) {
            const bool previewed = QByteArray(opened) == "speed list";
            QTest::addRow("%s, Right", opened) << opened << Qt::Key_Right << (previewed ? 1 : 0);
            QTest::addRow("%s, Left", opened) << opened << Qt::Key_Left << (previewed ? -1 : 0);
            QTest::addRow("%s, Up", opened) << opened << Qt::Key_Up << 0;
            QTest::addRow("%s, PageDown", opened) << opened << Qt::Key_PageDown << (previewed ? 1 : 0);
            QTest::addRow("%s, PageUp", opened) << opened << Qt::Key_PageUp << (previewed ? -1 : 0);
        }
    }
    void keysWhileAPopupOrDialogIsOpen() {
        QFETCH(QString, opened);
        QFETCH(Qt::Key, key);
        QFETCH(int, request);
        LessonFixture f;
        QWidget* shown = nullptr;
        bool hasTheKeyboard = false;
        bool stillShown = false;
        QString fileNameBefore;
        QString fileNameAfter;
        const RequestSeen seen = requestAtMinute3(f, [&] {
            f.openOver(opened);
            shown = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeWindow();
            if (shown == &f.form) shown = nullptr;
            QWidget* receiver = LessonFixture::keyboardTarget();
            hasTheKeyboard = shown && receiver && receiver->window() == shown;
            auto* field = qobject_cast<QLineEdit*>(receiver);
            if (field) fileNameBefore = field->text().insert(field->cursorPosition(), u'|');
            f.press(key);
            if (field) fileNameAfter = field->text().insert(field->cursorPosition(), u'|');
            stillShown = shown && shown->isVisible();
            if (QWidget* open = QApplication::activePopupWidget()) open->close();
            if (auto* dialog = qobject_cast<QDialog*>(shown)) dialog->reject();
        });

        QVERIFY(shown);  // it may be gone now: a text box's context menu goes when it closes
        QVERIFY2(hasTheKeyboard, qPrintable(opened + " does not have the keyboard"));
        QVERIFY(stillShown);
        if (opened == "save dialog" && key == Qt::Key_Left)  // the name ends at the cursor
            QVERIFY2(fileNameAfter != fileNameBefore, qPrintable(fileNameBefore + " stayed as it was"));
        QCOMPARE(seen.step, request);
        if (request == 0) return;  // no request: the run still waits at minute 3
        QCOMPARE(seen.minuteOfNextWait, 3 + request);
    }

    // Space, Return or Enter on a focused step button steps, and the focus comes back to the
    // button when the run waits again (disabling it had moved the focus on to the next
    // control), so the key goes on stepping instead of ticking a check box.
    void keyOnAStepButtonKeepsStepping_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("request");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("→ Space") << "tugihe" << 1 << Qt::Key_Space;
        QTest::newRow("← Space") << "modoru" << -1 << Qt::Key_Space;
        QTest::newRow("→ Return") << "tugihe" << 1 << Qt::Key_Return;
        QTest::newRow("← Enter") << "modoru" << -1 << Qt::Key_Enter;
    }
    void keyOnAStepButtonKeepsStepping() {
        QFETCH(QString, button);
        QFETCH(int, request);
        QFETCH(Qt::Key, key);
        LessonFixture f;
        auto* stepButton = qobject_cast<QPushButton*>(f.form.control(button.toLatin1().constData()));
        QList<QWidget*> focusAtWaits;
        int minuteAtTheEnd = -99;
        ScriptedUser user(f);
        const auto space = [&] {
            focusAtWaits << QApplication::focusWidget();
            f.press(key);
        };
        user.forward(5)
            .then([&] {
                f.form.setAttribute(Qt::WA_KeyboardFocusChange);
                stepButton->setFocus(Qt::TabFocusReason);
                f.press(key);
            })
            .then(space)
            .then(space)
            .then([&] {
                focusAtWaits << QApplication::focusWidget();
                minuteAtTheEnd = f.form.lesson().minute;
            });
        LessonFixture::click(f.form.ui().a2);

        QCOMPARE(minuteAtTheEnd, 5 + 3 * request);
        QCOMPARE(focusAtWaits, QList<QWidget*>(3, stepButton));
        for (QCheckBox* box : {f.form.ui().iti, f.form.ui().atai2, f.form.ui().jikan, f.form.ui().atai}) QVERIFY(!box->isChecked());
    }

    // A key held on a focused step button, as the keyboard holds it: presses without a
    // release, and the release at the end. Return, Enter and Space press the button once;
    // the arrow keys step at every press, held or not, as the window's key handler is told.
    void heldKeyOnAStepButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("minuteAtTheEnd");
        QTest::newRow("→ Return") << "tugihe" << Qt::Key_Return << 6;
        QTest::newRow("← Enter") << "modoru" << Qt::Key_Enter << 4;
        QTest::newRow("→ Space") << "tugihe" << Qt::Key_Space << 6;
        QTest::newRow("→ Right") << "tugihe" << Qt::Key_Right << 8;
        QTest::newRow("← Left") << "modoru" << Qt::Key_Left << 2;
    }
    void heldKeyOnAStepButton() {
        QFETCH(QString, button);
        QFETCH(Qt::Key, key);
        QFETCH(int, minuteAtTheEnd);
        LessonFixture f;
        auto* stepButton = qobject_cast<QPushButton*>(f.form.control(button.toLatin1().constData()));
        int minute = -99;
        ScriptedUser user(f);
        const auto pressAgain = [&] { QTest::keyPress(LessonFixture::keyboardTarget(), key); };
        user.forward(5)
            .then([&] {
                f.form.setAttribute(Qt::WA_KeyboardFocusChange);
                stepButton->setFocus(Qt::TabFocusReason);
                QTest::keyPress(stepButton, key);
            })
            .then(pressAgain)
            .then(pressAgain)
            .then([&] { QTest::keyRelease(LessonFixture::keyboardTarget(), key); })
            .then([&] { minute = f.form.lesson().minute; });
        LessonFixture::click(f.form.ui().a2);
        QCOMPARE(minute, minuteAtTheEnd);
    }

    // A key held when another program takes the keyboard is let go there, out of the
    // lesson's sight: back in the lesson, the next press of it is a press, not a repeat.
    void keyLetGoInAnotherProgram() {
        LessonFixture f;
        int clicks = 0;
        QObject::connect(f.form.ui().syoki, &QPushButton::clicked, [&] { ++clicks; });
        f.form.ui().syoki->setFocus(Qt::TabFocusReason);
        QTest::keyPress(f.form.ui().syoki, Qt::Key_Return);
        QCOMPARE(clicks, 1);
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QTest::keyPress(f.form.ui().syoki, Qt::Key_Return);
        QCOMPARE(clicks, 2);
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<SteppingTest>(argc, argv); }
#include "test_stepping.moc"
