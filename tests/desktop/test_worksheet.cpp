// The worksheet as a PDF, read back with poppler's tools: its text holds the title, the
// problem, the headings and the table, and the answer key the core's values; its one image is
// the graph as the window shows it, pixel for pixel, at print resolution.
#include "support/lesson_fixture.h"
#include "support/test_main.h"

#include "core/runs/start_options.h"
#include "core/sheet/worksheet.h"
#include "desktop/window/graph_picture.h"
#include "desktop/window/worksheet.h"

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

using namespace lesson;
using namespace lesson::testing;

namespace {

QString runTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Looks at the window while manual run a2 waits at minute 12 with every indicator on, as a
// link opens it; then the program ends.
void atMinute12(LessonFixture& f, const std::function<void()>& look) {
    f.form.lesson().prepare(std::get<StartOptions>(readFragment("show=iti,atai2,jikan,atai&run=a2&minute=12")),
                            [&] {
                                look();
                                f.form.endProgram();
                            });
}

}  // namespace

class WorksheetTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;

private slots:
    void textHoldsTheHeadingsAndTheTable() {
        LessonFixture f;
        const QString path = scratch_.filePath("text.pdf");
        QString reason = "not written";
        atMinute12(f, [&] { reason = writeWorksheetPdf(worksheetGraph(f.form), path); });
        QCOMPARE(reason, QString());
        const QString text = runTool("pdftotext", {"-layout", path, "-"});
        for (const char* heading : {"１次関数の利用", "公園から駅へ", "ワークシート", "年", "組", "番", "名前", "問題",
                                    "時間 x（分）", "Ａさんの駅までの道のり y（m）", "Ｂさんの駅までの道のり y（m）",
                                    "バスの駅までの道のり y（m）", "式と変域", "自分でグラフをかいてみよう"})
            QVERIFY2(text.contains(QString::fromUtf8(heading)), heading);
        QVERIFY(!text.contains(QString::fromUtf8("解答")));
        for (const std::u16string& line : sheet::problemLines())
            QVERIFY2(text.contains(QString::fromStdU16String(line).trimmed()), qPrintable(QString::fromStdU16String(line)));
        // The minutes in one row, after their heading; the travellers' rows are empty.
        QVERIFY2(text.contains(QRegularExpression(
                     QString::fromUtf8("時間 x（分）\\s+0\\s+10\\s+20\\s+30\\s+40\\s+50\\s+60\\s+70\\s+80\\n"))),
                 qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression(QString::fromUtf8("Ｂさんの駅までの道のり y（m）\\s*\\n"))), qPrintable(text));
        // Each piece's row names what the traveller does, and leaves 式 and 変域 to the pupil.
        for (Traveller who : {Traveller::A, Traveller::B, Traveller::Bus})
            for (const sheet::Piece& piece : sheet::pieces(who)) {
                QVERIFY2(text.contains(QRegularExpression(QRegularExpression::escape(QString::fromStdU16String(piece.doing)) + "\\s*\\n")),
                         qPrintable(QString::fromStdU16String(piece.doing)));
                QVERIFY(!text.contains(QString::fromStdU16String(sheet::equationText(piece))));
            }
        // One A4 portrait page.
        const QString info = runTool("pdfinfo", {path});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")), qPrintable(info));
    }

    // The key: the table filled from the travellers' table and each piece's 式 and 変域 on its
    // row, as pdftotext reads them from the page.
    void keyHoldsTheAnswers() {
        LessonFixture f;
        const QString path = scratch_.filePath("key.pdf");
        QString reason = "not written";
        atMinute12(f, [&] { reason = writeWorksheetPdf(worksheetGraph(f.form), path, true); });
        QCOMPARE(reason, QString());
        const QString text = runTool("pdftotext", {"-layout", path, "-"});
        QVERIFY(text.contains(QString::fromUtf8("解答つきワークシート")));
        for (Traveller who : {Traveller::A, Traveller::B, Traveller::Bus}) {
            QString row = QRegularExpression::escape(QString::fromStdU16String(travellerName(who)) +
                                                     QString::fromUtf8("の駅までの道のり y（m）"));
            for (int minute : sheet::tableMinutes()) {
                const auto metres = sheet::distanceAt(who, minute);
                row += "\\s+" + (metres ? QString::number(*metres) : QString::fromUtf8("[―—]"));
            }
            QVERIFY2(text.contains(QRegularExpression(row + "\\n")), qPrintable(row + "\n" + text));
            for (const sheet::Piece& piece : sheet::pieces(who)) {
                const QString line = QRegularExpression::escape(QString::fromStdU16String(piece.doing)) + "\\s+" +
                                     QRegularExpression::escape(QString::fromStdU16String(sheet::equationText(piece)))
                                         .replace(" ", " ?") +
                                     "\\s+" +
                                     QRegularExpression::escape(QString::fromStdU16String(sheet::domainText(piece)));
                QVERIFY2(text.contains(QRegularExpression(line)), qPrintable(line));
            }
        }
        const QString info = runTool("pdfinfo", {path});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        QVERIFY2(info.contains(QString::fromUtf8("解答つきワークシート")), qPrintable(info));
    }

    // The time value box is left out: under it the axis's numbers read as they are drawn.
    void timeValueBoxIsLeftOut() {
        LessonFixture f;
        QImage graph, drawing;
        QRect box;
        atMinute12(f, [&] {
            Surface& gamen = *f.form.ui().gamen;
            graph = worksheetGraph(f.form).convertToFormat(QImage::Format_RGB32);
            drawing = gamen.pictureAt(worksheetGraphScale).convertToFormat(QImage::Format_RGB32);
            QWidget* text2 = gamen.findChild<QWidget*>("Text2");
            QVERIFY(text2 && text2->isVisibleTo(&gamen));
            const double toSheet = worksheetGraphScale / gamen.scale();
            box = QRect((QPointF(text2->geometry().topLeft()) * toSheet).toPoint(),
                        (QSizeF(text2->size()) * toSheet).toSize()).intersected(graph.rect());
        });
        QVERIFY(!box.isEmpty());
        QVERIFY(graph.copy(box) == drawing.copy(box));
    }

    void graphIsThePixelsShown() {
        LessonFixture f;
        QImage graph;
        atMinute12(f, [&] { graph = worksheetGraph(f.form); });
        const QString path = scratch_.filePath("graph.pdf");
        QCOMPARE(writeWorksheetPdf(graph, path), QString());

        // One image, stored losslessly, at no less than 300 dpi.
        const QStringList list = runTool("pdfimages", {"-list", path}).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(list.size(), 3);  // two heading lines and the image
        const QStringList columns = list[2].split(' ', Qt::SkipEmptyParts);
        QCOMPARE(columns[3].toInt(), 801 * 4);
        QCOMPARE(columns[4].toInt(), 481 * 4);
        QVERIFY2(columns[8] != "jpeg", qPrintable(list[2]));
        QVERIFY2(columns[12].toInt() >= 300, qPrintable(list[2]));

        runTool("pdfimages", {"-png", path, scratch_.filePath("graph")});
        const QImage extracted(scratch_.filePath("graph-000.png"));
        QCOMPARE(extracted.size(), graph.size());
        QVERIFY(extracted.convertToFormat(QImage::Format_RGB32) == graph.convertToFormat(QImage::Format_RGB32));
        // The scene at minute 12: A's line reaches (166, 148) and goes no further.
        const auto at = [&](int x, int y) { return extracted.pixel(x * 4 + 2, y * 4 + 2) | 0xFF000000; };
        QCOMPARE(at(86, 108), foreground);   // minute 2
        QCOMPARE(at(158, 144), foreground);  // minute 11
        QCOMPARE(at(182, 156), background);  // minute 14 is not drawn yet
    }

    // The sheet's graph is what the window shows at the sheet's scale, pixel for pixel, the
    // value boxes but the time's and "(分)" included, whatever the size of the window it is printed from.
    void graphIsTheWindowAtTheSheetsScale_data() {
        QTest::addColumn<double>("windowScale");
        for (double scale : {0.75, 1.0, 1.5, 2.37}) QTest::addRow("window at %g", scale) << scale;
    }
    void graphIsTheWindowAtTheSheetsScale() {
        QFETCH(double, windowScale);
        LessonFixture f;
        f.form.resize(FormScale::of(windowScale).windowSize());
        Surface& gamen = *f.form.ui().gamen;
        QImage graph, shown;
        atMinute12(f, [&] {
            QVERIFY(qAbs(gamen.scale() - windowScale) < 0.01);
            graph = worksheetGraph(f.form);
            f.form.resize(FormScale::of(worksheetGraphScale).windowSize());
            // The sheet leaves the time value box out; the window shows it.
            QWidget* text2 = gamen.findChild<QWidget*>("Text2");
            QVERIFY(text2 && text2->isVisibleTo(&gamen));
            text2->hide();
            shown = gamen.grab().toImage().convertToFormat(QImage::Format_RGB32);
        });
        QCOMPARE(gamen.scale(), worksheetGraphScale);
        QCOMPARE(shown.size(), graph.size());
        int differing = 0;
        const QImage sheet = graph.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != sheet.pixel(x, y)) ++differing;
        QCOMPARE(differing, 0);
    }

    // The print dialog opened during an automatic run, 印刷 pressed after it ended: the sheet shows the graph
    // at the press, the run's end, not at minute 31 when the dialog opened.
    void printedSheetShowsTheGraphWhenPrintIsPressed() {
        LessonFixture f;
        f.setSpeed("10");
        auto& picture = *f.form.findChild<GraphPicture*>();
        const QString path = scratch_.filePath("printed.pdf");
        picture.printer().setOutputFileName(path);  // the dialog's print to file
        QImage atMinute31;
        f.platform.at([&] { return f.form.lesson().minute == 31; }, [&] {
            atMinute31 = worksheetGraph(f.form);
            picture.printAction().trigger();
        });
        LessonFixture::click(f.form.ui().a1);
        QVERIFY(!atMinute31.isNull());
        QPrintDialog* dialog = picture.printDialog();
        QVERIFY(dialog && dialog->isVisible());
        const QImage atTheEnd = worksheetGraph(f.form);
        QVERIFY(atTheEnd != atMinute31);
        dialog->accept();
        QVERIFY(!picture.failureMessage());

        runTool("pdfimages", {"-png", path, scratch_.filePath("printed")});
        const QImage printed = QImage(scratch_.filePath("printed-000.png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(printed == atTheEnd.convertToFormat(QImage::Format_RGB32));
    }

    void unwritablePlaceGivesTheReason() {
        LessonFixture f;
        const QString reason = writeWorksheetPdf(worksheetGraph(f.form), "/nonexistent/folder/sheet.pdf");
        QVERIFY(!reason.isEmpty());
        QVERIFY(!QFile::exists("/nonexistent/folder/sheet.pdf"));
    }
};

int main(int argc, char** argv) { return runTests<WorksheetTest>(argc, argv); }
#include "test_worksheet.moc"
