// Every caption shows whole inside its stored box, whichever Japanese face is installed.
// CTest runs this program three times: with the system's fonts (IPAPGothic), with Noto Sans
// CJK as the only Japanese font, and with no Japanese font at all (PTS_FONT_SETUP names the
// set-up; FONTCONFIG_FILE makes it).
#include "desktop/look/caption_fit.h"
#include "desktop/look/look.h"
#include "desktop/look/lesson_style.h"
#include "support/lesson_fixture.h"
#include "support/pixels.h"
#include "support/test_main.h"
#include "core/form/layout.h"

#include <QFontInfo>
#include <QRawFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace lesson::testing;

namespace {

QString fontSetup() {
    const QString setup = qEnvironmentVariable("PTS_FONT_SETUP");
    return setup.isEmpty() ? QStringLiteral("system") : setup;
}

QString captionOf(const lesson::layout::Control& row) { return QString::fromUtf16(row.caption); }

// Every family name that the font's own name table gives, in every language: fontconfig
// reports the one of the locale (「IPA Pゴシック」 under a Japanese one), so one spelling
// would make the test depend on the machine.
QStringList familyNames(const QFont& font) {
    const QByteArray table = QRawFont::fromFont(font).fontTable("name");
    const auto word = [&table](qsizetype at) {
        return at + 2 <= table.size() ? quint16(quint8(table[at]) << 8 | quint8(table[at + 1])) : quint16(0);
    };
    const quint16 count = word(2), strings = word(4);
    QStringList names;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        const quint16 platform = word(record), nameId = word(record + 6);
        if (nameId != 1 && nameId != 16) continue;  // the family and the typographic family
        const QByteArray text = table.mid(strings + word(record + 10), word(record + 8));
        if (platform == 0 || platform == 3) {  // UTF-16, big-endian
            QString name;
            for (qsizetype at = 0; at + 1 < text.size(); at += 2)
                name += QChar(quint16(quint8(text[at]) << 8 | quint8(text[at + 1])));
            names << name;
        } else if (platform == 1) {
            names << QString::fromLatin1(text);
        }
    }
    return names;
}

}  // namespace

class CaptionsTest : public QObject {
    Q_OBJECT

    static void captionRows() {
        QTest::addColumn<QString>("name");
        using lesson::layout::Kind;
        for (const lesson::layout::Control& row : lesson::layout::controls())
            if (row.kind == Kind::Label || row.kind == Kind::CommandButton || row.kind == Kind::Frame)
                QTest::newRow(row.name) << QString(row.name);
    }

    static const lesson::layout::Control& rowNamed(const QString& name) {
        for (const lesson::layout::Control& row : lesson::layout::controls())
            if (name == row.name) return row;
        qFatal("no control %s", qPrintable(name));
    }

private slots:
    void theFontFound() {
        const QString family = QFontInfo(lesson::lessonFont(12)).family();
        const QString advice = lesson::missingJapaneseFontAdvice();
        if (fontSetup() == "none") {
            QVERIFY2(advice.contains("fonts-ipafont-gothic"), qPrintable(advice));
            QVERIFY(!advice.contains('\n'));
            return;
        }
        QCOMPARE(advice, QString());
        const QStringList names = familyNames(lesson::lessonFont(12));
        const QString expected = fontSetup() == "noto" ? QString("Noto Sans CJK JP") : QString("IPAPGothic");
        QVERIFY2(names.contains(expected), qPrintable(family + " is named " + names.join(", ")));
    }

    // No caption is wider than the room its box leaves it, and no box has been widened.
    // (Qt's advance counts the letter spacing after the last letter too: an upper bound.)
    void captionsFitTheirBoxes_data() { captionRows(); }
    void captionsFitTheirBoxes() {
        QFETCH(QString, name);
        LessonFixture f;
        QWidget* control = f.form.control(name.toLatin1().constData());
        const lesson::layout::Control& row = rowNamed(name);
        const QString caption = captionOf(row);
        QCOMPARE(control->width(), lesson::layout::pixels(row.width));
        if (row.autoSize)  // as far down as its ink reaches
            QVERIFY(control->height() >= lesson::layout::pixels(row.height));
        else
            QCOMPARE(control->height(), lesson::layout::pixels(row.height));
        const int room = qobject_cast<QPushButton*>(control) ? lesson::buttonCaptionWidth(*control) : control->width();
        const int wide = QFontMetrics(control->font()).horizontalAdvance(caption);
        QVERIFY2(wide <= room, qPrintable(QString("%1 px in %2").arg(wide).arg(room)));
        // Fitting keeps the stored size of the letters.
        QCOMPARE(control->font().pixelSize(), lesson::pointsToPixels(row.fontPoints));
    }

    // What the labels and buttons show is their whole caption: as much ink as the caption
    // has when drawn with no box around it, none of it cut at an edge.
    void wholeCaptionShows_data() {
        QTest::addColumn<QString>("name");
        using lesson::layout::Kind;
        for (const lesson::layout::Control& row : lesson::layout::controls())
            if (row.kind == Kind::Label || row.kind == Kind::CommandButton) QTest::newRow(row.name) << QString(row.name);
    }
    void wholeCaptionShows() {
        QFETCH(QString, name);
        if (fontSetup() == "none") QSKIP("no Japanese glyphs to show");
        LessonFixture f;
        QWidget* control = f.form.control(name.toLatin1().constData());
        const bool button = qobject_cast<QPushButton*>(control) != nullptr;
        if (button) control->setEnabled(true);
        const QColor ground = control->palette().color(button ? QPalette::Button : QPalette::Window);
        const QColor ink = control->palette().color(button ? QPalette::ButtonText : QPalette::WindowText);
        const QImage image = grabbed(control);
        const QRect area = button ? image.rect().adjusted(2, 2, -2, -2) : image.rect();
        const std::optional<QRect> shown = inkBox(image, inkOn(ground), area);
        QVERIFY(shown);
        const QRect whole = unclippedInk(control->font(), captionOf(rowNamed(name)), ground, ink);
        const QString sizes = QString("%1x%2 of %3x%4").arg(shown->width()).arg(shown->height())
                                  .arg(whole.width()).arg(whole.height());
        QVERIFY2(shown->width() >= whole.width() - 1 && shown->height() >= whole.height() - 1, qPrintable(sizes));
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<CaptionsTest>(argc, argv); }
#include "test_captions.moc"
