/*
 * Pins down how the window looks and behaves before a run is started: title, size, icon, the place
 * and look of its controls, the starting values and the Tab order. Four of the tests are tables: a
 * slot ending in _data fills the rows, and Qt Test calls the slot of the same name once for each
 * row, where QFETCH reads the columns by name. Each test builds its own LessonFixture, so nothing
 * one test or row changes reaches the next. Expected positions are whole pixels, either of the
 * window or, through inGamen, of the drawing area inside it.
 */
#include "support/lesson_fixture.h"
#include "support/pixels.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace lesson::testing;

namespace {

const QColor white(255, 255, 255);
const QColor blue(0, 0, 255);
// A default-constructed QColor is invalid, and controls() compares a colour only when isValid()
// holds, so this value in a row switches off that one check.
const QColor none;  // the runtime's default: not checked

// gamen lies at (208, 64) in the window; controls inside it are placed in its pixels.
QRect inGamen(int left, int top, int width, int height) { return {208 + left, 64 + top, width, height}; }

// The casts try one widget kind after another; QAbstractButton covers both push buttons and check
// boxes. A widget of none of these kinds gives a null string, which QString treats as equal to the
// empty caption u"" of a table row.
QString captionOf(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(widget)) return frame->title();
    if (auto* box = qobject_cast<const QLineEdit*>(widget)) return box->text();
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
    return {};
}

// The control of the layout that holds the widget (an editable combo box focuses its field).
QString controlName(const lesson::Form1& form, QWidget* widget) {
    // The search starts at the widget itself and climbs through its parents. It compares pointers
    // and not just names, so an inner widget that happens to bear a name is not mistaken for a
    // control of the form. A null widget, as when nothing has the focus, skips the loop and gives
    // "(none)", which then shows up in the failed comparison.
    for (; widget; widget = widget->parentWidget())
        if (form.control(widget->objectName().toLatin1().constData()) == widget) return widget->objectName();
    return QStringLiteral("(none)");
}

}  // namespace

// Qt Test finds the tests by running the private slots in the order they are declared, so a helper
// that is no test must not be put among them.
class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void window() {
        LessonFixture f;
        QCOMPARE(f.form.windowTitle(), QString::fromUtf16(u"３.１次関数 (by Tovrin)"));
        QCOMPARE(f.form.size(), QSize(1023, 618));
        // Resizable: the form scales with the window (see test_scaling).
        QVERIFY(f.form.maximumSize().width() > 1023 && f.form.maximumSize().height() > 618);
        QCOMPARE(f.form.palette().color(QPalette::Window), formGreen);
    }

    // The window shows the program's own icon (the one installed for the menu entry), not
    // Qt's generic one, at the sizes task bars ask for.
    void windowIcon_data() {
        QTest::addColumn<QPoint>("place");  // in the 64-pixel drawing
        QTest::addColumn<QColor>("colour");
        QTest::newRow("transparent corner") << QPoint(0, 0) << QColor(0, 0, 0, 0);
        QTest::newRow("green rim") << QPoint(4, 32) << QColor(0, 128, 0);
        QTest::newRow("graph paper") << QPoint(56, 29) << QColor(255, 255, 192);
        QTest::newRow("the bus's stop") << QPoint(23, 14) << QColor(255, 0, 0);
    }
    void windowIcon() {
        QFETCH(QPoint, place);
        QFETCH(QColor, colour);
        LessonFixture f;
        const QIcon icon = f.form.windowIcon();
        QVERIFY(!icon.isNull());
        // QIcon can scale a pixmap down from a larger one, so asking for a pixmap would not prove
        // that a size exists; the list of available sizes does.
        for (int size : {16, 32, 64, 128}) QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // The ratio 1.0 keeps the pixmap at 64 real pixels on a high-density screen too, so that
        // the places in the table hit the same points of the drawing.
        const QImage image = icon.pixmap(QSize(64, 64), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(64, 64));
        const QColor seen = image.pixelColor(place);
        // The red, green and blue of a fully transparent pixel carry no meaning and may be lost in
        // conversion, so only its alpha is compared.
        if (colour.alpha() == 0)
            QCOMPARE(seen.alpha(), 0);
        else
            QCOMPARE(seen, colour);
    }

    // Placement and appearance, typed from the lesson's design sheet. Rectangles are in the
    // window's pixels; Label5 stands where drawgraph moves it before the window is shown.
    void controls_data() {
        // The columns must be declared with the same types and in the same order as the row lambda
        // below streams its values, and QFETCH in controls() must use the same names and types.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<QColor>("fore");
        QTest::addColumn<int>("fontPixels");  // 0: the default font
        QTest::addColumn<bool>("bold");

        // The name serves twice, as the label of the row in the test's output and as the key by
        // which controls() looks up the widget. Passing 0 for fontPixels leaves out all the font
        // checks, so bold has no effect in such a row.
        auto row = [](const char* name, QRect place, const char16_t* caption, QColor back, QColor fore,
                      int fontPixels, bool bold = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << place << QString::fromUtf16(caption) << back
                                << fore << fontPixels << bold;
        };
        row("Label6", {8, 8, 234, 35}, u"１次関数の利用", blue, white, 35);
        row("Label4", {256, 24, 116, 19}, u"公園から駅へ", blue, white, 19, true);
        row("Label1", {560, 16, 322, 27}, u"Ａさんが出発してからの時間", formGreen, white, 27);
        row("Text1", {888, 16, 73, 33}, u"0", none, none, 24);
        row("Label2", {968, 16, 27, 27}, u"分", formGreen, white, 27);
        row("syoki", {56, 64, 89, 33}, u"初期画面", paleGreen, none, 16, true);
        row("Frame1", {8, 112, 185, 161}, u"自動", QColor(192, 192, 0), QColor(128, 64, 0), 21, true);
        row("a1", {24, 136, 153, 33}, u"Ａさん", automaticYellow, none, 16, true);
        row("b1", {24, 176, 65, 33}, u"Ｂさん", automaticYellow, none, 16, true);
        row("bus1", {112, 176, 65, 33}, u"バ　ス", automaticYellow, none, 16, true);
        row("ab1", {16, 216, 81, 41}, u"Ａさん・Ｂさん", automaticYellow, none, 13);
        row("abus1", {104, 216, 81, 41}, u"Ａさん・バス", automaticYellow, none, 13);
        row("Frame2", {8, 280, 185, 193}, u"手動", QColor(0, 192, 192), QColor(0, 0, 128), 21, true);
        row("a2", {24, 304, 153, 33}, u"Ａさん", manualCyan, none, 16, true);
        row("b2", {24, 344, 65, 33}, u"Ｂさん", manualCyan, none, 16, true);
        row("bus2", {112, 344, 65, 33}, u"バ　ス", manualCyan, none, 16, true);
        row("ab2", {16, 384, 81, 41}, u"Ａさん・Ｂさん", manualCyan, none, 13);
        row("abus2", {104, 384, 81, 41}, u"Ａさん・バス", manualCyan, none, 13);
        row("modoru", {32, 432, 61, 33}, u"←", QColor(255, 128, 0), none, 24);
        row("tugihe", {104, 432, 65, 33}, u"→", QColor(0, 255, 0), none, 24);
        row("Label7", {16, 488, 70, 19}, u"位　　 置", formGreen, white, 19);
        row("iti", {96, 488, 17, 17}, u"Check1", formGreen, none, 0);
        row("Label19", {128, 488, 19, 19}, u"値", formGreen, white, 19);
        row("atai2", {160, 488, 17, 17}, u"Check4", formGreen, none, 0);
        row("Label9", {16, 528, 73, 25}, u"時　　間", formGreen, white, 21);
        row("jikan", {96, 528, 17, 17}, u"Check3", formGreen, none, 0);
        row("Label10", {128, 528, 19, 19}, u"値", formGreen, white, 19);
        row("atai", {160, 528, 17, 17}, u"Check4", formGreen, none, 0);
        row("Label3", {24, 576, 64, 16}, u"表示速度", formGreen, white, 16);
        row("Combo1", {120, 572, 49, 21}, u"100", none, none, 13);
        row("end", {904, 560, 105, 33}, u"終  了", paleGreen, none, 16, true);
        row("gamen", {208, 64, 801, 481}, u"", none, none, 0);
        // In window pixels this is (368, 576): 208 + 160 and 64 + 512. gamen ends at row 64 + 481
        // = 545, so the box is parked below its visible area.
        row("Text2", inGamen(160, 512, 41, 28), u"80", none, none, 27);
        row("Text3", inGamen(208, 512, 65, 28), u"4000", none, none, 24);
        row("Text4", inGamen(280, 512, 65, 28), u"4000", none, none, 24);
        row("Text5", inGamen(408, 520, 65, 18), u"Text5", none, none, 0);
        // This one lies inside gamen: it ends at 750 + 46 = 796 of 801 pixels across and starts at
        // 425 of 481 down.
        row("Label5", inGamen(750, 425, 46, 27), u"(分)", QColor(255, 255, 192), none, 27, true);
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        QFETCH(QColor, back);
        QFETCH(QColor, fore);
        QFETCH(int, fontPixels);
        QFETCH(bool, bold);

        LessonFixture f;
        // The byte array made by toLatin1() lives until the end of this statement, which covers
        // the call that reads its pointer.
        QWidget* widget = f.form.control(name.toLatin1().constData());
        // A failed QVERIFY returns from the slot, so the lines below never dereference a null
        // widget when a name is misspelt.
        QVERIFY(widget);
        // mapTo adds up the offsets of all the parents on the way to the form, so a control inside
        // a frame or gamen is compared in window pixels like the others.
        const QRect actual(widget->mapTo(&f.form, QPoint(0, 0)), widget->size());
        QCOMPARE(actual.topLeft(), place.topLeft());
        // A caption is fitted to its box; an auto-sized label may reach further down to show
        // the whole of its caption's ink in our font ("(分)"), never less.
        if (qobject_cast<QLabel*>(widget))
            QVERIFY2(actual.height() >= place.height(), qPrintable(QString::number(actual.height())));
        else
            QCOMPARE(actual.height(), place.height());
        QCOMPARE(actual.width(), place.width());

        QCOMPARE(captionOf(widget), caption);

        // A push button's face takes its colour from the palette's Button role, while the other
        // kinds of control are checked by the Window role.
        const auto backRole = qobject_cast<QPushButton*>(widget) ? QPalette::Button : QPalette::Window;
        if (back.isValid()) QCOMPARE(widget->palette().color(backRole), back);
        if (fore.isValid()) QCOMPARE(widget->palette().color(QPalette::WindowText), fore);

        if (fontPixels > 0) {
            const QFont font = widget->font();
            // family() gives the name that was asked for, not the font Qt found for it, so the
            // check also passes on a system without this font. pixelSize() is -1 for a font sized
            // in points, so the sizes have to be set in pixels.
            QCOMPARE(font.family(), QString::fromUtf16(u"ＭＳ Ｐゴシック"));
            QCOMPARE(font.pixelSize(), fontPixels);
            QCOMPARE(font.bold(), bold);
            QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
        }
    }

    void gamenPaintsItsBackColour() {
        LessonFixture f;
        QCOMPARE(f.form.ui().gamen->backColor(), 0xC0FFFFu);
        // With gamen 801 by 481 pixels, (800, 480) is its last pixel and (0, 0) its first, so the
        // two checks take opposite corners.
        QVERIFY(f.isBackground(800, 480));
        QVERIFY(f.isBackground(0, 0));
    }

    void startingContent() {
        LessonFixture f;
        lesson::Form1& form = f.form;
        QCOMPARE(form.ui().Text1->text(), QString("0"));
        // The alignment may hold a vertical flag as well, so only the right-hand bit is tested.
        for (QLineEdit* box : {form.ui().Text1, form.ui().Text2, form.ui().Text3, form.ui().Text4})
            QVERIFY2(box->alignment() & Qt::AlignRight, qPrintable(box->objectName()));

        QVERIFY(form.ui().Combo1->isEditable());
        QCOMPARE(form.ui().Combo1->insertPolicy(), QComboBox::NoInsert);
        QCOMPARE(form.ui().Combo1->currentText(), QString("100"));
        QStringList items;
        for (int i = 0; i < form.ui().Combo1->count(); ++i) items << form.ui().Combo1->itemText(i);
        // Comparing the whole list fixes the order of the speeds as well as their number.
        QCOMPARE(items, QStringList({"10", "50", "100", "150", "200", "250"}));

        for (QCheckBox* box : {form.ui().iti, form.ui().atai2, form.ui().jikan, form.ui().atai})
            QVERIFY2(box->checkState() == Qt::Unchecked, qPrintable(box->objectName()));

        // The two step buttons start disabled, and all the other push buttons named below start
        // enabled.
        QVERIFY(!form.ui().tugihe->isEnabled());
        QVERIFY(!form.ui().modoru->isEnabled());
        for (QPushButton* button : {form.ui().syoki, form.ui().a1, form.ui().b1, form.ui().bus1, form.ui().ab1, form.ui().abus1, form.ui().a2,
                                    form.ui().b2, form.ui().bus2, form.ui().ab2, form.ui().abus2, form.ui().end})
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    }

    // Enter in the speed box must not grow the list with the typed text.
    void typedSpeedIsNotAddedToTheList() {
        LessonFixture f;
        f.form.ui().Combo1->setFocus();
        // Selecting the text makes the typed digits replace "100" instead of being added to it.
        f.form.ui().Combo1->lineEdit()->selectAll();
        QTest::keyClicks(f.form.ui().Combo1->lineEdit(), "75");
        QTest::keyClick(f.form.ui().Combo1->lineEdit(), Qt::Key_Return);
        // Return is the moment at which an editable combo box would insert its text under another
        // insert policy. The count of 6 is that of the list in startingContent().
        QCOMPARE(f.form.ui().Combo1->count(), 6);
        QCOMPARE(f.form.ui().Combo1->currentText(), QString("75"));
    }

    // The line controls start on their stored end points, below gamen's visible area.
    void lineControls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QLineF>("ends");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Line4: position line of A") << "Line4" << QLineF(40, 520, 64, 520) << QColor(0, 0, 255);
        QTest::newRow("Line3: position line of B") << "Line3" << QLineF(8, 520, 32, 520) << QColor(128, 128, 0);
        QTest::newRow("Line5: position line of the bus") << "Line5" << QLineF(72, 520, 96, 520) << QColor(255, 0, 0);
        QTest::newRow("Line6: time line") << "Line6" << QLineF(104, 520, 128, 520) << QColor(0, 192, 0);
    }
    void lineControls() {
        QFETCH(QString, name);
        QFETCH(QLineF, ends);
        QFETCH(QColor, colour);
        LessonFixture f;
        // Whatever is not Line3, Line4 or Line5 falls through to Line6, so a row for a further
        // line needs its own branch here.
        const lesson::LineControl* line = name == "Line3"   ? f.form.ui().Line3
                                          : name == "Line4" ? f.form.ui().Line4
                                          : name == "Line5" ? f.form.ui().Line5
                                                            : f.form.ui().Line6;
        QCOMPARE(QLineF(line->x1(), line->y1(), line->x2(), line->y2()), ends);
        QCOMPARE(line->borderColor(), colour);
        QCOMPARE(line->borderWidth(), 3);
    }

    // Tab walks the controls in tab-index order; disabled step buttons and the boxes out of
    // sight below gamen (the parked value boxes, Text5) are passed over.
    void tabOrder_data() {
        QTest::addColumn<bool>("stepButtonsEnabled");
        QTest::addColumn<QStringList>("order");
        // At the start there are 10 + 9 = 19 stops. With the step buttons enabled there are 21:
        // tugihe comes between the two lists and modoru at the very end.
        const QStringList before{"gamen", "end", "a1", "Text1", "Combo1", "ab1", "syoki", "iti", "a2", "ab2"};
        const QStringList middle{"jikan", "atai", "b1", "bus1", "abus1", "b2", "bus2", "abus2", "atai2"};
        QTest::newRow("at start") << false << before + middle;
        QTest::newRow("while a manual run waits") << true << before + QStringList{"tugihe"} + middle + QStringList{"modoru"};
    }
    void tabOrder() {
        QFETCH(bool, stepButtonsEnabled);
        QFETCH(QStringList, order);
        LessonFixture f;
        // The test sets the state of the buttons directly, so the second row needs no run in
        // progress.
        f.form.ui().tugihe->setEnabled(stepButtonsEnabled);
        f.form.ui().modoru->setEnabled(stepButtonsEnabled);
        // The walk has to begin at the first name of the order, because the name of the focused
        // control is recorded before the first key press.
        f.form.ui().gamen->setFocus();
        QStringList visited{controlName(f.form, QApplication::focusWidget())};
        // One more press than there are stops: the walk comes round to the first again.
        for (qsizetype i = 0; i < order.size(); ++i) {
            f.press(Qt::Key_Tab);
            visited << controlName(f.form, QApplication::focusWidget());
        }
        // For 19 stops, 19 presses give 20 names, the last being gamen again. A control that is
        // missing, extra or out of place makes the lists differ.
        QCOMPARE(visited, order + QStringList{order.first()});
    }
};

// The .moc file is included below because a class with Q_OBJECT that is defined in a .cpp file
// needs its generated meta-object code in the same file.
int main(int argc, char** argv) { return lesson::testing::runTests<LayoutTest>(argc, argv); }
#include "test_layout.moc"
