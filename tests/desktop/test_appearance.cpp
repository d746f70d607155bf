// What the window looks like, read from its pixels: button faces in their own colours, the
// check boxes on the window's green, value boxes that show all their digits, and the line
// controls in their colours and widths beneath the value boxes.
#include "support/lesson_fixture.h"
#include "support/pixels.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace lesson::testing;

namespace {

const QColor arrowGreen(0, 255, 0);
const QColor arrowOrange(255, 128, 0);
const QColor gamenBack(255, 255, 192);

// Inside a button's edge and clear of its caption: the ring two pixels in from the outside.
QRect faceRing(const QWidget* button) { return QRect(QPoint(0, 0), button->size()).adjusted(2, 2, -3, -3); }

}  // namespace

class AppearanceTest : public QObject {
    Q_OBJECT

    static void buttonRows() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("face");
        const auto row = [](const char* name, QColor face) { QTest::newRow(name) << QString(name) << face; };
        row("syoki", paleGreen);
        row("end", paleGreen);
        for (const char* name : {"a1", "b1", "bus1", "ab1", "abus1"}) row(name, automaticYellow);
        for (const char* name : {"a2", "b2", "bus2", "ab2", "abus2"}) row(name, manualCyan);
        row("tugihe", arrowGreen);
        row("modoru", arrowOrange);
    }

private slots:
    // Graphical buttons: the face flat in BackColor, at rest, held down and with the focus
    // that Tab gives; the caption in the middle of it.
    void buttonFaces_data() { buttonRows(); }
    void buttonFaces() {
        QFETCH(QString, name);
        QFETCH(QColor, face);
        LessonFixture f;
        auto* button = qobject_cast<QPushButton*>(f.form.control(name.toLatin1().constData()));
        QVERIFY(button);
        button->setEnabled(true);  // the step buttons start disabled

        const QImage atRest = grabbed(button);
        QCOMPARE(ringMismatches(atRest, faceRing(button), face), 0);
        // Everything inside the edge that is not caption is face.
        const QRect inside = faceRing(button);
        const std::optional<QRect> caption = inkBox(atRest, inkOn(face), inside);
        QVERIFY(caption);
        QVERIFY(inside.adjusted(1, 1, -1, -1).contains(*caption));
        const int captionArea = caption->width() * caption->height();
        QVERIFY(countOf(atRest, inside, face) >= inside.width() * inside.height() - captionArea);

        button->setDown(true);
        QCOMPARE(ringMismatches(grabbed(button), faceRing(button), face), 0);
        button->setDown(false);

        f.form.setAttribute(Qt::WA_KeyboardFocusChange);
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(button->hasFocus());
        QCOMPARE(ringMismatches(grabbed(button), faceRing(button), face), 0);
    }

    // A disabled step button keeps its face and greys its caption.
    void disabledStepButtons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("face");
        QTest::newRow("tugihe") << "tugihe" << arrowGreen;
        QTest::newRow("modoru") << "modoru" << arrowOrange;
    }
    void disabledStepButtons() {
        QFETCH(QString, name);
        QFETCH(QColor, face);
        LessonFixture f;
        auto* button = qobject_cast<QPushButton*>(f.form.control(name.toLatin1().constData()));
        QVERIFY(!button->isEnabled());
        const QImage image = grabbed(button);
        QCOMPARE(ringMismatches(image, faceRing(button), face), 0);
        const QRect inside = faceRing(button);
        QVERIFY2(inkBox(image, [](QColor c) { return c == QColor(128, 128, 128); }, inside), "no grey caption");
        QVERIFY(!inkBox(image, [](QColor c) { return qGray(c.rgb()) < 100; }, inside));  // nothing black
    }

    // The four 17 x 17 check boxes: the box in the middle, the window's green all round it.
    void checkBoxesOnGreen_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"iti", "atai2", "jikan", "atai"}) QTest::newRow(name) << QString(name);
    }
    void checkBoxesOnGreen() {
        QFETCH(QString, name);
        LessonFixture f;
        auto* box = qobject_cast<QCheckBox*>(f.form.control(name.toLatin1().constData()));
        QVERIFY(box);
        for (bool ticked : {false, true}) {
            box->setChecked(ticked);
            const QImage image = grabbed(box);
            QCOMPARE(image.size(), QSize(17, 17));
            QCOMPARE(ringMismatches(image, image.rect(), formGreen), 0);
            QVERIFY(countOf(image, image.rect(), formGreen) < 17 * 17 / 2);  // and a box inside
        }
    }

    // A value box shows every digit of its number whole, with air on both sides: every
    // position label from 0 to 4000 m (steps of 25) and every minute from 0 to 80.
    void valueBoxesShowAllDigits_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("stride");
        QTest::newRow("Text3, metres") << "Text3" << 4000 << 25;
        QTest::newRow("Text4, metres") << "Text4" << 4000 << 25;
        QTest::newRow("Text2, minutes") << "Text2" << 80 << 1;
        QTest::newRow("Text1, minutes") << "Text1" << 80 << 1;
    }
    void valueBoxesShowAllDigits() {
        QFETCH(QString, name);
        QFETCH(int, last);
        QFETCH(int, stride);
        LessonFixture f;
        auto* box = qobject_cast<QLineEdit*>(f.form.control(name.toLatin1().constData()));
        QVERIFY(box);
        // Inside the frame (its rounded corners left out): the box's base colour, then the digits.
        const QRect inside = QRect(QPoint(0, 0), box->size()).adjusted(1, 2, -2, -3);
        const QColor base = box->palette().color(QPalette::Base);
        const auto ink = inkOn(base);
        for (int value = 0; value <= last; value += stride) {
            const QString shown = QString(" %1").arg(value);
            box->setText(shown);
            const QImage image = grabbed(box);
            const std::optional<QRect> digits = inkBox(image, ink, inside);
            QVERIFY(digits);
            // The digits stop short of the frame (an antialiased edge may just tint the air).
            bool clear = digits->left() > inside.left() && digits->right() < inside.right();
            for (int y = digits->top(); y <= digits->bottom(); ++y)
                for (int x : {inside.left(), inside.right()}) clear = clear && !ink(colourAt(image, x, y));
            // As wide as the digits drawn whole in the box's font.
            const int whole = unclippedInk(box->font(), shown, base, box->palette().color(QPalette::Text)).width();
            QVERIFY2(clear && digits->width() >= whole - 1,
                     qPrintable(QString("\"%1\": digits from x %2 to %3, %4 of %5 px")
                                    .arg(shown).arg(digits->left()).arg(digits->right())
                                    .arg(digits->width()).arg(whole)));
        }
    }

    // The line controls over gamen: in their colours and three pixels wide, and beneath the
    // value boxes (the position labels sit on their lines at the left edge).
    void lineControlsUnderTheValueBoxes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Line4") << "Line4" << QColor(0, 0, 255);
        QTest::newRow("Line3") << "Line3" << QColor(128, 128, 0);
        QTest::newRow("Line5") << "Line5" << QColor(255, 0, 0);
        QTest::newRow("Line6") << "Line6" << QColor(0, 192, 0);
    }
    void lineControlsUnderTheValueBoxes() {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        LessonFixture f;
        lesson::LineControl* line = name == "Line3"   ? f.form.ui().Line3
                                    : name == "Line4" ? f.form.ui().Line4
                                    : name == "Line5" ? f.form.ui().Line5
                                                      : f.form.ui().Line6;
        // Between grid lines, in a cell of the empty graph.
        constexpr int y = 130;
        line->setX1(0);
        line->setY1(y);
        line->setX2(140);
        line->setY2(y);
        f.form.ui().Text3->setText(" 4000");
        f.form.ui().Text3->move(0, y - 15);

        const QImage image = grabbed(f.form.ui().gamen);
        for (int x : {100, 120}) {
            for (int dy = -1; dy <= 1; ++dy) QCOMPARE(colourAt(image, x, y + dy), colour);
            QCOMPARE(colourAt(image, x, y - 2), gamenBack);
            QCOMPARE(colourAt(image, x, y + 2), gamenBack);
        }
        // Under Text3, which covers the line from the left edge to X 64.
        for (int x : {10, 40, 60})
            for (int dy = -1; dy <= 1; ++dy) QVERIFY(colourAt(image, x, y + dy) != colour);
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<AppearanceTest>(argc, argv); }
#include "test_appearance.moc"
