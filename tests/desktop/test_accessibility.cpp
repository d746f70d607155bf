#include "support/lesson_fixture.h"
#include "support/test_main.h"

#include "support/scripted_user.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace lesson::testing;

namespace {

QString announced(QWidget* widget, QAccessible::Text what = QAccessible::Name) {
    QAccessibleInterface* accessible = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!accessible) return QStringLiteral("(no interface)");
    // On Linux Qt gives an editable combo box its text as the name and names it through the
    // label relation; what the user types into is its editable field.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && what == QAccessible::Name && combo->lineEdit())
        accessible = QAccessible::queryAccessibleInterface(combo->lineEdit());
    return accessible->text(what);
}

// The labels that name the widget through the "labelled by" relation.
QStringList labels(QWidget* widget) {
    QStringList texts;
    for (const auto& [label, relation] : QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label))
        texts << label->text(QAccessible::Name);
    return texts;
}

QString u(const char16_t* text) { return QString::fromUtf16(text); }

// What a screen reader reads as the object's text: all of it, and whether all of it is selected.
struct TextRead {
    QString text;
    bool allSelected = false;
};
TextRead textOf(QWidget* widget) {
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(widget)->textInterface();
    if (!text) return {QStringLiteral("(no text)"), false};
    int start = -1;
    int end = -1;
    if (text->selectionCount() > 0) text->selection(0, &start, &end);
    return {text->text(0, text->characterCount()), start == 0 && end == text->characterCount()};
}

bool isTabStop(const QWidget* widget) { return (static_cast<int>(widget->focusPolicy()) & Qt::TabFocus) != 0; }

// A run's sentence for a minute with the distances it gives, whatever its other words.
bool tellsMinute(const QString& sentence, int minute, const QStringList& numbers) {
    if (!sentence.startsWith(QString::number(minute) + u(u"分"))) return false;
    return std::all_of(numbers.begin(), numbers.end(), [&](const QString& n) { return sentence.contains(n); });
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    // What a screen reader says for a control, read through Qt's accessibility interface.
    void names_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");  // empty: not checked
        // The check boxes' captions ("Check1", "Check4") are never shown and must not be read out.
        QTest::newRow("iti") << "iti" << u(u"位置の線を表示") << QString();
        QTest::newRow("atai2") << "atai2" << u(u"位置の値を表示") << QString();
        QTest::newRow("jikan") << "jikan" << u(u"時間の線を表示") << QString();
        QTest::newRow("atai") << "atai" << u(u"時間の値を表示") << QString();
        QTest::newRow("tugihe") << "tugihe" << u(u"1分進める") << QString();
        QTest::newRow("modoru") << "modoru" << u(u"1分戻す") << QString();
        QTest::newRow("Text1") << "Text1" << u(u"Ａさんが出発してからの時間、分") << QString();
        QTest::newRow("Combo1") << "Combo1" << u(u"表示速度、ミリ秒") << QString();
        QTest::newRow("gamen") << "gamen" << u(u"グラフ") << QString();
        // Same captions in both groups: the description tells automatic from manual.
        QTest::newRow("a1") << "a1" << u(u"Ａさん") << u(u"自動：Ａさん");
        QTest::newRow("abus1") << "abus1" << u(u"Ａさん・バス") << u(u"自動：Ａさん・バス");
        QTest::newRow("a2") << "a2" << u(u"Ａさん") << u(u"手動：Ａさん");
        QTest::newRow("bus2") << "bus2" << u(u"バ　ス") << u(u"手動：バス");
        QTest::newRow("ab2") << "ab2" << u(u"Ａさん・Ｂさん") << u(u"手動：Ａさん・Ｂさん");
    }
    void names() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        LessonFixture f;
        QWidget* widget = f.form.control(control.toLatin1().constData());
        QVERIFY(widget);
        QCOMPARE(announced(widget), name);
        if (!description.isEmpty()) QCOMPARE(announced(widget, QAccessible::Description), description);
    }

    // The labels beside the speed box and the minute display name them for a screen reader
    // too. A check box is named by its own name alone: its caption says only its row or its
    // column (both 「値」 boxes would be heard as 「値」).
    void labelRelations_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("Combo1") << "Combo1" << QStringList{u(u"表示速度")};
        QTest::newRow("Text1") << "Text1" << QStringList{u(u"Ａさんが出発してからの時間")};
        QTest::newRow("iti") << "iti" << QStringList{};
        QTest::newRow("atai2") << "atai2" << QStringList{};
        QTest::newRow("jikan") << "jikan" << QStringList{};
        QTest::newRow("atai") << "atai" << QStringList{};
    }
    void labelRelations() {
        QFETCH(QString, control);
        QFETCH(QStringList, labels);
        LessonFixture f;
        QCOMPARE(::labels(f.form.control(control.toLatin1().constData())), labels);
    }

    // During a run the focus is on Text5, out of sight. Each minute is inserted there as its
    // text, all of it selected, in the numbers the value boxes show (Orca speaks such an
    // insertion); its name stays what the box is, and its own text "Text5" is never read.
    // gamen's description tells what is drawn so far.
    void stepIsSpoken() {
        LessonFixture f;
        QWidget* text5 = f.form.ui().Text5;
        QCOMPARE(textOf(text5).text, QString());
        QList<TextRead> read;
        QString graph, keys;
        ScriptedUser user(f);
        bool onText5 = false;
        user.then([&] {
                onText5 = QApplication::focusWidget() == text5;
                read << textOf(text5);
                keys = announced(text5, QAccessible::Description);
            })
            .forward(12)
            .then([&] {
                read << textOf(text5);
                graph = announced(f.form.ui().gamen, QAccessible::Description);
            })
            .back(1)
            .then([&] { read << textOf(text5); });
        LessonFixture::click(f.form.ui().ab2);
        QVERIFY(onText5);
        QCOMPARE(read.size(), 3);
        QCOMPARE(read[0].text, u(u"0分：Ａさん 4000 メートル、Ｂさん 4000 メートル 出発前"));
        QCOMPARE(read[1].text, u(u"12分：Ａさん 3400 メートル、Ｂさん 3850 メートル"));
        QVERIFY2(tellsMinute(read[2].text, 11, QStringList{"3450", "3925"}), qPrintable(read[2].text));
        for (const TextRead& each : read) QVERIFY2(each.allSelected, qPrintable(each.text));
        // The name stays what the box is.
        QCOMPARE(announced(text5), u(u"グラフの実行中"));
        QCOMPARE(keys, u(u"右矢印キーで1分進め、左矢印キーで1分戻す"));
        QVERIFY2(graph.endsWith(u(u"Ａさん 0分 4000 メートル から 12分 3400 メートル まで、Ｂさん 10分 4000 メートル から 12分 3850 メートル まで")),
                 qPrintable(graph));
        // What the window shows is untouched.
        QCOMPARE(qobject_cast<QLineEdit*>(text5)->text(), QString("Text5"));
    }

    // An automatic run's last sentence, its end, stays in the focused box to be read again.
    void automaticRunEndIsKept() {
        LessonFixture f;
        f.setSpeed("0");
        LessonFixture::click(f.form.ui().a1);
        const TextRead last = textOf(f.form.ui().Text5);
        QVERIFY2(tellsMinute(last.text, 80, QStringList{"0"}), qPrintable(last.text));
        QVERIFY2(last.text.endsWith(u(u"グラフの実行が終わりました")), qPrintable(last.text));
        QVERIFY(last.allSelected);
    }

    // Return and Enter press a focused button, once for each press.
    void returnPressesAFocusedButton_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Return") << Qt::Key_Return;
        QTest::newRow("Enter (keypad)") << Qt::Key_Enter;
    }
    void returnPressesAFocusedButton() {
        QFETCH(Qt::Key, key);
        LessonFixture f;
        int clicks = 0;
        QObject::connect(f.form.ui().syoki, &QPushButton::clicked, [&] { ++clicks; });
        f.form.ui().syoki->setFocus(Qt::TabFocusReason);
        f.press(key);
        QCOMPARE(clicks, 1);
        // A held key repeats its press: the button is not clicked again.
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(f.form.ui().syoki, &repeat);
        QCOMPARE(clicks, 1);
        QTest::keyRelease(f.form.ui().syoki, key);  // let go at last
        // A run button starts its run.
        bool waited = false;
        ScriptedUser user(f);
        user.then([&] { waited = f.manualRunWaits(); });
        f.form.ui().a2->setFocus(Qt::TabFocusReason);
        f.press(key);
        QVERIFY(waited);
    }

    // A click or tap on a check box's caption toggles the box, as one on the box does.
    void captionTogglesItsBox_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("box");
        QTest::newRow("位　　 置") << "Label7" << "iti";
        QTest::newRow("値 of the position") << "Label19" << "atai2";
        QTest::newRow("時　　間") << "Label9" << "jikan";
        QTest::newRow("値 of the time") << "Label10" << "atai";
    }
    void captionTogglesItsBox() {
        QFETCH(QString, caption);
        QFETCH(QString, box);
        LessonFixture f;
        QWidget* label = f.form.control(caption.toLatin1().constData());
        auto* checkBox = qobject_cast<QCheckBox*>(f.form.control(box.toLatin1().constData()));
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        QVERIFY(checkBox->isChecked());
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(1, 1));
        QVERIFY(!checkBox->isChecked());
        // The other captions name other boxes: nothing else changed.
        int ticked = 0;
        for (QCheckBox* each : {f.form.ui().iti, f.form.ui().atai2, f.form.ui().jikan, f.form.ui().atai})
            ticked += each->isChecked();
        QCOMPARE(ticked, 0);
        // A label that names no check box toggles nothing.
        QTest::mouseClick(f.form.control("Label3"), Qt::LeftButton);
        QVERIFY(!checkBox->isChecked());
    }

    void graphHasADescription() {
        LessonFixture f;
        QVERIFY(announced(f.form.ui().gamen, QAccessible::Description).contains(u(u"時間")));
    }

    // Names are for assistive technology only: what the window shows stays as laid out.
    void captionsUnchanged() {
        LessonFixture f;
        QCOMPARE(f.form.ui().iti->text(), QString("Check1"));
        QCOMPARE(f.form.ui().atai->text(), QString("Check4"));
        QCOMPARE(f.form.ui().tugihe->text(), u(u"→"));
        QCOMPARE(f.form.ui().Combo1->currentText(), QString("100"));
    }

    // With the keyboard alone: the window opens on the first control, Tab (or Shift+Tab) walks
    // the stops in tab-index order past the disabled step buttons and the boxes parked out of
    // sight, and each stop is announced by a name that says what it is.
    void tabWalk_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("names");
        const QStringList forward{
            u(u"グラフ"), u(u"終  了"), u(u"Ａさん"), u(u"Ａさんが出発してからの時間、分"), u(u"表示速度、ミリ秒"),
            u(u"Ａさん・Ｂさん"), u(u"初期画面"), u(u"位置の線を表示"), u(u"Ａさん"),
            u(u"Ａさん・Ｂさん"), u(u"時間の線を表示"), u(u"時間の値を表示"),
            u(u"Ｂさん"), u(u"バ　ス"), u(u"Ａさん・バス"), u(u"Ｂさん"),
            u(u"バ　ス"), u(u"Ａさん・バス"), u(u"位置の値を表示")};
        QStringList backward{forward.first()};
        for (auto it = forward.crbegin(); it != forward.crend() - 1; ++it) backward << *it;
        QTest::newRow("Tab") << Qt::KeyboardModifiers(Qt::NoModifier) << forward;
        QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier) << backward;
    }
    void tabWalk() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, names);
        LessonFixture f;
        QCOMPARE(QApplication::focusWidget(), f.form.ui().gamen);
        QStringList heard{announced(QApplication::focusWidget())};
        for (qsizetype i = 1; i <= names.size(); ++i) {
            f.press(Qt::Key_Tab, modifiers);
            heard << announced(QApplication::focusWidget());
        }
        QCOMPARE(heard, names + QStringList{names.first()});
    }

    // A value box that a run brings into sight is a Tab stop in its place of the order; parked
    // again, it is none.
    void valueBoxInSightIsATabStop_data() {
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("checkBox");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");  // the Tab stop before the box
        QTest::newRow("time label") << "a2" << "atai" << "Text2" << "jikan";
        QTest::newRow("position label") << "a2" << "atai2" << "Text3" << "atai2";
        QTest::newRow("second position label") << "ab2" << "atai2" << "Text4" << "Text3";
    }
    void valueBoxInSightIsATabStop() {
        QFETCH(QString, run);
        QFETCH(QString, checkBox);
        QFETCH(QString, box);
        QFETCH(QString, before);
        LessonFixture f;
        QWidget* valueBox = f.form.control(box.toLatin1().constData());
        QWidget* previous = f.form.control(before.toLatin1().constData());
        qobject_cast<QCheckBox*>(f.form.control(checkBox.toLatin1().constData()))->setChecked(true);
        QVERIFY(!isTabStop(valueBox));
        QWidget* reached = nullptr;
        ScriptedUser user(f);
        user.forward(12).then([&] {
            previous->setFocus(Qt::TabFocusReason);
            f.press(Qt::Key_Tab);
            reached = QApplication::focusWidget();
        });
        LessonFixture::click(buttonNamed(f.form, run));
        QCOMPARE(reached, valueBox);
        // Parked again by a reset (here after an automatic run, which leaves it in sight).
        LessonFixture again;
        QWidget* parked = again.form.control(box.toLatin1().constData());
        qobject_cast<QCheckBox*>(again.form.control(checkBox.toLatin1().constData()))->setChecked(true);
        again.setSpeed("0");
        LessonFixture::click(buttonNamed(again.form, run.left(run.size() - 1) + "1"));
        QVERIFY(isTabStop(parked));
        LessonFixture::click(again.form.ui().syoki);
        QVERIFY(!isTabStop(parked));
    }

    // From Text5, where a run leaves the focus, Tab goes on in the form's order: forward to
    // the first control, back to the last one in sight (a manual run's "←").
    void tabFromTheRunsFocus_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("reached");
        QTest::newRow("Tab") << Qt::KeyboardModifiers(Qt::NoModifier) << "gamen";
        QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier) << "modoru";
    }
    void tabFromTheRunsFocus() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, reached);
        LessonFixture f;
        QWidget* focused = nullptr;
        ScriptedUser user(f);
        user.then([&] {
            QCOMPARE(QApplication::focusWidget(), f.form.ui().Text5);
            f.press(Qt::Key_Tab, modifiers);
            focused = QApplication::focusWidget();
        });
        LessonFixture::click(f.form.ui().a2);
        QCOMPARE(focused, f.form.control(reached.toLatin1().constData()));
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<AccessibilityTest>(argc, argv); }
#include "test_accessibility.moc"
