// The graph as a picture: what Ctrl+C puts on the clipboard and what the menu saves is gamen
// as it shows, line controls and text boxes included, at the device pixel ratio; neither
// disturbs a run. Runs at scale 1 and, as test_graph_picture_hidpi, at QT_SCALE_FACTOR=2.
#include "support/lesson_fixture.h"
#include "support/test_main.h"
#include "desktop/window/graph_picture.h"
#include "desktop/seam/qt_translations.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTranslator>

#include "core/runs/start_options.h"

#include <sys/stat.h>

using namespace lesson::testing;

namespace {

lesson::GraphPicture& graphPicture(const lesson::Form1& form) {
    auto* found = form.findChild<lesson::GraphPicture*>();
    if (!found) qFatal("the window has no graph picture");
    return *found;
}

QImage clipboardImage() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage() ? QGuiApplication::clipboard()->image() : QImage();
}

void clearClipboard() { QGuiApplication::clipboard()->clear(); }

qreal ratio() { return qGuiApp->devicePixelRatio(); }

QRgb pictureAt(const QImage& picture, QPoint gamenPixel) {
    return picture.pixel(static_cast<int>(gamenPixel.x() * ratio()), static_cast<int>(gamenPixel.y() * ratio()));
}

void tickAllIndicators(lesson::Form1& form) {
    for (QCheckBox* box : {form.ui().iti, form.ui().atai2, form.ui().jikan, form.ui().atai}) box->setChecked(true);
}

// Where something lies over gamen's image: its visible child widgets and its line controls.
QList<QRect> covered(const lesson::Form1& form) {
    QList<QRect> rects;
    for (QWidget* child : form.ui().gamen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) rects << child->geometry();
    for (const lesson::LineControl* line : {form.ui().Line3, form.ui().Line4, form.ui().Line5, form.ui().Line6}) {
        const int pen = line->borderWidth();
        rects << QRectF(QPointF(line->x1(), line->y1()), QPointF(line->x2(), line->y2()))
                     .normalized()
                     .toAlignedRect()
                     .adjusted(-pen, -pen, pen, pen);
    }
    return rects;
}

// The picture shows gamen: its image wherever nothing lies over it, and over that the line
// controls in their colours and the text boxes as they paint themselves.
void verifyShowsGamen(const LessonFixture& f, const QImage& picture) {
    const lesson::Form1& form = f.form;
    QCOMPARE(picture.size(), form.ui().gamen->size() * ratio());
    const QList<QRect> over = covered(form);
    int compared = 0;
    for (int y = 0; y < form.ui().gamen->height(); y += 3)
        for (int x = 0; x < form.ui().gamen->width(); x += 3) {
            const QPoint p(x, y);
            if (std::any_of(over.begin(), over.end(), [p](const QRect& r) { return r.contains(p); })) continue;
            if (pictureAt(picture, p) != f.pixel(x, y))
                QFAIL(qPrintable(QString("gamen (%1, %2) differs from its image").arg(x).arg(y)));
            ++compared;
        }
    QVERIFY(compared > 30'000);
    for (const lesson::LineControl* line : {form.ui().Line3, form.ui().Line4, form.ui().Line5, form.ui().Line6}) {
        const QPoint middle((line->x1() + line->x2()) / 2, (line->y1() + line->y2()) / 2);
        if (!form.ui().gamen->rect().contains(middle)) continue;  // parked
        QCOMPARE(QColor(pictureAt(picture, middle)), line->borderColor());
    }
    for (QLineEdit* box : {form.ui().Text2, form.ui().Text3, form.ui().Text4}) {
        if (!form.ui().gamen->rect().intersects(box->geometry())) continue;
        const QImage shown = box->grab().toImage();
        const QPoint inside(box->width() / 4, box->height() / 2);  // left of the right-aligned digits
        QCOMPARE(QColor(pictureAt(picture, box->geometry().topLeft() + inside)),
                 QColor(shown.pixel(inside * ratio())));
    }
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

class GraphPictureTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(ratio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    void init() { clearClipboard(); }

    // Ctrl+C wherever the focus is but in a text box the user can see.
    void ctrlCCopiesTheGraph_data() {
        QTest::addColumn<bool>("afterRun");
        QTest::newRow("empty graph, focus on the graph") << false;
        QTest::newRow("after a run of A and B with every indicator, focus on the hidden Text5") << true;
    }
    void ctrlCCopiesTheGraph() {
        QFETCH(bool, afterRun);
        LessonFixture f;
        if (afterRun) {
            f.setSpeed("0");
            tickAllIndicators(f.form);
            LessonFixture::click(f.form.ui().ab1);
            QCOMPARE(QApplication::focusWidget(), f.form.ui().Text5);
        } else {
            QCOMPARE(QApplication::focusWidget(), f.form.ui().gamen);
        }
        f.press(Qt::Key_C, Qt::ControlModifier);
        const QImage copied = clipboardImage();
        QVERIFY(!copied.isNull());
        verifyShowsGamen(f, copied);
        if (afterRun) {
            QCOMPARE(pictureAt(copied, {110, 120}), foreground);  // A at minute 5
            QVERIFY(QApplication::focusWidget() == f.form.ui().Text5);
        }
    }

    // In a text box Ctrl+C copies its text, as in any program.
    void ctrlCInATextBoxCopiesText_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("display speed") << "Combo1";
        QTest::newRow("minutes") << "Text1";
    }
    void ctrlCInATextBoxCopiesText() {
        QFETCH(QString, box);
        LessonFixture f;
        QWidget* control = f.form.control(box.toLatin1().constData());
        auto* field = box == "Combo1" ? f.form.ui().Combo1->lineEdit() : qobject_cast<QLineEdit*>(control);
        field->setFocus();
        field->selectAll();
        f.press(Qt::Key_C, Qt::ControlModifier);
        QVERIFY(clipboardImage().isNull());
        QCOMPARE(QGuiApplication::clipboard()->text(), field->text());
    }

    // A copy in the middle of an automatic run takes the picture of that minute; the run
    // pumps, reads the clock and draws exactly as a run without the copy.
    void copyDuringAnAutomaticRunLeavesItsPace() {
        LessonFixture plain;
        LessonFixture::click(plain.form.ui().a1);
        const std::vector<int> plainPumps = plain.platform.pumps;
        const QImage plainEnd = plain.form.ui().gamen->image();
        plain.owned.reset();

        LessonFixture f;
        QImage copied;
        f.platform.at([&] { return f.form.lesson().minute == 30; }, [&] {
            f.press(Qt::Key_C, Qt::ControlModifier);
            copied = clipboardImage();
        });
        LessonFixture::click(f.form.ui().a1);
        QVERIFY(!copied.isNull());
        QCOMPARE(pictureAt(copied, {70 + 8 * 29, 100 + 4 * 29}), foreground);  // minute 29 was drawn
        QCOMPARE(pictureAt(copied, {70 + 8 * 45, 100 + 4 * 45}), background);  // minute 45 was not
        QCOMPARE(f.platform.pumps, plainPumps);
        QCOMPARE(f.form.ui().Text1->text(), QString(" 80"));
        QVERIFY(f.form.ui().gamen->image() == plainEnd);
    }

    // During a manual wait: Ctrl+C makes no step request, the menu opens without a loop of its
    // own, its copy takes the picture, and the run still waits for the user's step.
    void menuDuringAManualWaitLeavesItWaiting() {
        LessonFixture f;
        lesson::GraphPicture& picture = graphPicture(f.form);
        enum { Step, Copy, RightClick, MenuShown, PickCopy, AfterMenu, Done } stage = Step;
        int waitingPumps = 0;
        QImage byKey, byMenu;
        f.platform.everyPump = [&] {
            if (!f.manualRunWaits()) return;
            switch (stage) {
            case Step:  // to minute 3
                if (f.form.lesson().minute < 3) f.press(Qt::Key_Right); else stage = Copy;
                break;
            case Copy:
                f.press(Qt::Key_C, Qt::ControlModifier);
                byKey = clipboardImage();
                clearClipboard();
                stage = RightClick;
                break;
            case RightClick: {
                // What a right-click makes of itself on its way through the window system.
                const QPoint at(400, 200);
                QContextMenuEvent click(QContextMenuEvent::Mouse, at, f.form.ui().gamen->mapToGlobal(at));
                QApplication::sendEvent(f.form.ui().gamen, &click);
                stage = MenuShown;
                break;
            }
            case MenuShown:  // the wait goes on pumping with the menu open
                if (!picture.menu().isVisible()) {
                    f.form.endProgram();  // the menu did not open: fail below
                    stage = Done;
                } else if (++waitingPumps == 5) {
                    stage = PickCopy;
                }
                break;
            case PickCopy:
                QTest::mouseClick(&picture.menu(), Qt::LeftButton, {},
                                  picture.menu().actionGeometry(&picture.copyAction()).center());
                byMenu = clipboardImage();
                stage = AfterMenu;
                break;
            case AfterMenu:
                QVERIFY(!picture.menu().isVisible());
                f.form.endProgram();
                stage = Done;
                break;
            case Done: break;
            }
        };
        LessonFixture::click(f.form.ui().a2);
        QCOMPARE(stage, Done);
        QCOMPARE(waitingPumps, 5);
        QCOMPARE(f.form.lesson().minute, qint16(3));  // neither Ctrl+C nor the menu stepped
        QVERIFY(!byKey.isNull());
        QVERIFY(!byMenu.isNull());
        QCOMPARE(pictureAt(byMenu, {70 + 8 * 3, 100 + 4 * 3}), foreground);
        QVERIFY(byMenu == byKey);
    }

    // The menu shows Ctrl+C beside its copy entry: with the menu open, the key copies too, and
    // closes the menu as picking the entry does.
    void ctrlCWithTheMenuOpenCopies() {
        LessonFixture f;
        f.setSpeed("0");
        LessonFixture::click(f.form.ui().a1);
        lesson::GraphPicture& picture = graphPicture(f.form);
        const QPoint at(400, 200);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, f.form.ui().gamen->mapToGlobal(at));
        QApplication::sendEvent(f.form.ui().gamen, &click);
        QVERIFY(picture.menu().isVisible());
        QTest::keyClick(&picture.menu(), Qt::Key_C, Qt::ControlModifier);
        const QImage copied = clipboardImage();
        QVERIFY(!copied.isNull());
        verifyShowsGamen(f, copied);
        QVERIFY(!picture.menu().isVisible());
    }

    // Ctrl+P during a manual wait opens the print dialog without a loop of its own; printing
    // to a PDF file gives the sheet of that moment, and the run still waits at its minute.
    void ctrlPPrintsTheWorksheet() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath("sheet.pdf");
        LessonFixture f;
        lesson::GraphPicture& picture = graphPicture(f.form);
        QCOMPARE(picture.printAction().text(), QString("ワークシートを印刷…"));
        QCOMPARE(picture.printAction().shortcut(), QKeySequence(QKeySequence::Print));
        // As a print to file chosen earlier: the dialog offers it again.
        picture.printer().setOutputFileName(path);
        bool dialogOpened = false;
        int minuteWhenPrinted = -1;
        f.form.lesson().prepare(std::get<lesson::StartOptions>(lesson::readFragment("run=a2&minute=12")), [&] {
            f.press(Qt::Key_P, Qt::ControlModifier);
            QPrintDialog* dialog = picture.printDialog();
            dialogOpened = dialog && dialog->isVisible();
            if (dialogOpened) {
                dialog->accept();
                minuteWhenPrinted = f.form.lesson().minute;
            }
            f.form.endProgram();
        });
        QVERIFY(dialogOpened);
        QCOMPARE(minuteWhenPrinted, 12);
        QFile sheet(path);
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        QVERIFY(sheet.read(5) == "%PDF-");
    }

    // The menu's second print entry gives the answer key; the next plain print is the plain
    // sheet again, though the dialog and the printer are the same.
    void menuPrintsTheKeyThenTheSheet() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("needs poppler-utils");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        LessonFixture f;
        lesson::GraphPicture& picture = graphPicture(f.form);
        QCOMPARE(picture.printAnswersAction().text(), QString("解答つきワークシートを印刷…"));
        QVERIFY(picture.menu().actions().contains(&picture.printAnswersAction()));
        const auto printed = [&](QAction& entry, const QString& name) {
            const QString path = folder.filePath(name);
            picture.printer().setOutputFileName(path);
            entry.trigger();
            QPrintDialog* dialog = picture.printDialog();
            if (!dialog || !dialog->isVisible()) return QString("no dialog");
            const QString title = dialog->windowTitle();
            dialog->accept();
            // The dialog, kept for the next print, offers its own last file again.
            QProcess text;
            text.start("pdftotext", {picture.printer().outputFileName(), "-"});
            text.waitForFinished(60000);
            return title + '\n' + QString::fromUtf8(text.readAllStandardOutput());
        };
        const QString key = printed(picture.printAnswersAction(), "key.pdf");
        QVERIFY2(key.startsWith("解答つきワークシートを印刷\n"), qPrintable(key));
        QVERIFY2(key.contains("y = −50x + 4000"), qPrintable(key));
        const QString sheet = printed(picture.printAction(), "sheet.pdf");
        QVERIFY2(sheet.startsWith("ワークシートを印刷\n"), qPrintable(sheet));
        QVERIFY2(!sheet.contains("解答") && !sheet.contains("y = −50x"), qPrintable(sheet));
        QVERIFY2(sheet.contains("式と変域"), qPrintable(sheet));
    }

    // Saved through the menu's dialog: the PNG holds the picture of the moment 保存 is
    // pressed, not of the moment the dialog opened.
    void saveWritesThePicture() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        LessonFixture f;
        f.setSpeed("0");
        tickAllIndicators(f.form);
        LessonFixture::click(f.form.ui().abus1);
        lesson::GraphPicture& picture = graphPicture(f.form);
        const QImage whenOpened = picture.picture();
        picture.saveAction().trigger();
        QFileDialog* dialog = picture.fileDialog();
        QVERIFY(dialog && dialog->isVisible());
        LessonFixture::click(f.form.ui().syoki);  // the graph changes while the dialog is open
        const QImage shown = picture.picture();
        QVERIFY(shown != whenOpened);
        const QString path = folder.filePath("graph.png");
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");  // as its Save button does
        QVERIFY(!picture.failureMessage());
        QCOMPARE(entries(folder.path()), QStringList{"graph.png"});
        const QImage saved(path);
        QCOMPARE(saved.size(), shown.size());
        QVERIFY(saved.convertToFormat(QImage::Format_RGB32) == shown.convertToFormat(QImage::Format_RGB32));
        verifyShowsGamen(f, picture.picture());  // and the run's picture is still gamen's
    }

    // A place that cannot be written: a clear message, and no file or temporary left there.
    void unwritablePlaceShowsAMessage_data() {
        QTest::addColumn<QString>("place");  // relative to a scratch folder, or absolute
        QTest::newRow("folder that does not exist") << "missing/graph.png";
        QTest::newRow("a folder in the way") << "taken.png";
        QTest::newRow("a named pipe in the way") << "pipe.png";
        QTest::newRow("the kernel's process file system") << "/proc/park-to-station-graph.png";
    }
    void unwritablePlaceShowsAMessage() {
        QFETCH(QString, place);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("taken.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath("pipe.png")).constData(), 0600), 0);
        const QStringList before = entries(folder.path());
        const QString path = QDir::isAbsolutePath(place) ? place : folder.filePath(place);

        LessonFixture f;
        lesson::GraphPicture& picture = graphPicture(f.form);
        picture.saveAs();
        emit picture.fileDialog()->fileSelected(path);
        QMessageBox* message = picture.failureMessage();
        QVERIFY(message && message->isVisible());
        QCOMPARE(message->text(), QString("グラフを画像として保存できませんでした。"));
        QVERIFY(message->informativeText().contains(QDir::toNativeSeparators(path)));
        QCOMPARE(entries(folder.path()), before);
        if (place.startsWith('/')) QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QFileInfo(folder.filePath("taken.png")).isDir());
        struct stat pipe {};
        QVERIFY(::stat(QFile::encodeName(folder.filePath("pipe.png")).constData(), &pipe) == 0 && S_ISFIFO(pipe.st_mode));
    }

    // Under a Japanese locale Qt's own texts are Japanese too: the file dialog's buttons and
    // the failure message's.
    void qtsOwnTextsInJapanese() {
        QTranslator* translator = lesson::installQtTranslations(*qApp, QLocale(QLocale::Japanese, QLocale::Japan));
        QVERIFY2(translator, "no Japanese translation of Qt: scripts/setup installs qt6-translations-l10n");
        LessonFixture f;
        lesson::GraphPicture& picture = graphPicture(f.form);
        picture.saveAs();
        QFileDialog* dialog = picture.fileDialog();
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        const auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QStringList captions;
        for (const QAbstractButton* button : buttons->buttons()) captions << button->text();
        QVERIFY2(captions.contains("キャンセル"), qPrintable(captions.join(", ")));
        QVERIFY2(std::any_of(captions.begin(), captions.end(), [](const QString& c) { return c.startsWith("保存"); }),
                 qPrintable(captions.join(", ")));
        dialog->reject();
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }

    // A failed save keeps the file that was there.
    void failedSaveKeepsTheOldFile() {
        QTemporaryDir folder;
        const QString path = folder.filePath("graph.png");
        QVERIFY(lesson::savePng(QImage(4, 4, QImage::Format_RGB32), path).isEmpty());
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray content = old.readAll();
        old.close();
        // A null picture cannot be written: the save fails before anything reaches the disk.
        QVERIFY(!lesson::savePng(QImage(), path).isEmpty());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), content);
        QCOMPARE(entries(folder.path()), QStringList{"graph.png"});
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<GraphPictureTest>(argc, argv); }
#include "test_graph_picture.moc"
