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
        QTest::newRow("Text1") << "Text1" << u(u"Ａさんが出発してからの時間（分）") << QString();
        QTest::newRow("Combo1") << "Combo1" << u(u"表示速度（ミリ秒）") << QString();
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

    // The labels beside a control name it for a screen reader too.
    void labelRelations_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("label");
        QTest::newRow("Combo1") << "Combo1" << u(u"表示速度");
        QTest::newRow("Text1") << "Text1" << u(u"Ａさんが出発してからの時間");
        QTest::newRow("jikan") << "jikan" << u(u"時　　間");
    }
    void labelRelations() {
        QFETCH(QString, control);
        QFETCH(QString, label);
        LessonFixture f;
        QCOMPARE(labels(f.form.control(control.toLatin1().constData())), QStringList{label});
    }

    // During a run the focus is on Text5, out of sight: its name tells each minute, in the
    // numbers the value boxes show, and gamen's description tells what is drawn so far.
    void stepIsAnnounced() {
        LessonFixture f;
        QWidget* text5 = f.form.ui().Text5;
        QStringList heard;
        QString graph;
        ScriptedUser user(f);
        bool onText5 = false;
        user.then([&] {
                onText5 = QApplication::focusWidget() == text5;
                heard << announced(QApplication::focusWidget());
            })
            .forward(12)
            .then([&] {
                heard << announced(QApplication::focusWidget());
                graph = announced(f.form.ui().gamen, QAccessible::Description);
            });
        LessonFixture::click(f.form.ui().ab2);
        QVERIFY(onText5);
        QCOMPARE(heard, (QStringList{u(u"0分：Ａさん 4000 m、Ｂさん 4000 m（出発前）"), u(u"12分：Ａさん 3400 m、Ｂさん 3850 m")}));
        QVERIFY2(graph.endsWith(u(u"Ａさん 0分 4000 m から 12分 3400 m まで、Ｂさん 10分 4000 m から 12分 3850 m まで")),
                 qPrintable(graph));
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
    // the stops in tab-index order past the disabled step buttons, and each stop is announced
    // by a name that says what it is.
    void tabWalk_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("names");
        const QStringList forward{
            u(u"グラフ"), u(u"終  了"), u(u"Ａさん"), u(u"Ａさんが出発してからの時間（分）"), u(u"表示速度（ミリ秒）"),
            u(u"Ａさん・Ｂさん"), u(u"初期画面"), u(u"位置の線を表示"), u(u"Ａさん"),
            u(u"Ａさん・Ｂさん"), u(u"時間の線を表示"), u(u"時間の値（分）"), u(u"時間の値を表示"),
            u(u"Ｂさん"), u(u"バ　ス"), u(u"Ａさん・バス"), u(u"Ｂさん"),
            u(u"バ　ス"), u(u"Ａさん・バス"), u(u"位置の値を表示"), u(u"位置の値（m）"),
            u(u"二つ目の位置の値（m）"), u(u"グラフの実行中")};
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
};

int main(int argc, char** argv) { return lesson::testing::runTests<AccessibilityTest>(argc, argv); }
#include "test_accessibility.moc"
