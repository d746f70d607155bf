#include "desktop/window/graph_picture.h"

#include "core/form/graph_menu.h"
#include "core/sheet/worksheet.h"
#include "desktop/look/lesson_style.h"
#include "desktop/seam/qt_values.h"
#include "desktop/window/file_writing.h"
#include "desktop/window/main_window.h"
#include "desktop/window/worksheet.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace lesson {

namespace {

// The lesson keeps no settings, but Qt's own file dialog writes its history and view to
// ~/.config/QtProject.conf when it goes. User settings in a folder that can never be made
// (/dev/null is a file) leave that state in the dialog, for this run only.
void keepFileDialogStateInMemory() {
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

// A failure's details: the file it concerns and why.
QString whereAndWhy(const QString& path, const QString& reason) {
    return QStringLiteral("保存先：%1\n理由：%2").arg(QDir::toNativeSeparators(path), reason);
}

// A text box counts only where the user can see it: every run gives the focus to Text5, which
// lies out of sight inside gamen, and the parked indicator values lie out of sight too.
QLineEdit* visibleTextField(QWidget* widget) {
    auto* field = qobject_cast<QLineEdit*>(widget);
    return field && !field->visibleRegion().isEmpty() ? field : nullptr;
}

}  // namespace

GraphPicture::GraphPicture(QWidget& window, QWidget& gamen) : QObject(&window), window_(window), gamen_(gamen) {
    setObjectName(QStringLiteral("graphPicture"));
    gamen_.setContextMenuPolicy(Qt::CustomContextMenu);
    // popup(), not exec(): no loop of its own, the run below goes on pumping.
    connect(&gamen_, &QWidget::customContextMenuRequested, this, [this](const QPoint& where) {
        // A window of its own, the menu takes no font from the window: its captions are given
        // the window's scale here, as every control's are.
        QFont font = QApplication::font(&menu());
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * formScaleOf(&gamen_)))));
        menu().setFont(font);
        menu().popup(gamen_.mapToGlobal(where));
    });
    qApp->installEventFilter(this);
}

GraphPicture::~GraphPicture() {
    delete printDialog_;  // before the printer it works on
    delete printer_;
}

QMenu& GraphPicture::menu() {
    if (menu_) return *menu_;
    menu_ = new QMenu(&gamen_);
    copyAction_ = menu_->addAction(QString::fromUtf16(layout::graph_menu::copy), this, &GraphPicture::copy);
    // Shown in the menu only: Ctrl+C itself is served by the event filter, wherever the focus is.
    copyAction_->setShortcut(QKeySequence::Copy);
    copyAction_->setShortcutContext(Qt::WidgetShortcut);
    copyAction_->setShortcutVisibleInContextMenu(true);
    saveAction_ = menu_->addAction(QString::fromUtf16(layout::graph_menu::save), this, &GraphPicture::saveAs);
    printAction_ = menu_->addAction(QString::fromUtf16(layout::graph_menu::print), this, &GraphPicture::printWorksheet);
    printAction_->setShortcut(QKeySequence::Print);
    printAction_->setShortcutContext(Qt::WidgetShortcut);
    printAction_->setShortcutVisibleInContextMenu(true);
    printAnswersAction_ =
        menu_->addAction(QString::fromUtf16(layout::graph_menu::printAnswers), this, [this] { printWorksheet(true); });
    return *menu_;
}

QImage GraphPicture::picture() const {
    // grab() renders gamen and its children at gamen's device pixel ratio.
    return gamen_.grab().toImage();
}

void GraphPicture::copy() { QGuiApplication::clipboard()->setImage(picture()); }

void GraphPicture::saveAs() {
    if (!fileDialog_) {
        keepFileDialogStateInMemory();
        fileDialog_ = new QFileDialog(&window_, QStringLiteral("グラフを画像として保存"));
        fileDialog_->setAcceptMode(QFileDialog::AcceptSave);
        fileDialog_->setNameFilter(QStringLiteral("PNG 画像 (*.png)"));
        fileDialog_->setDefaultSuffix(QStringLiteral("png"));
        QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
        fileDialog_->setDirectory(folder);
        fileDialog_->selectFile(QStringLiteral("グラフ.png"));
        connect(fileDialog_, &QFileDialog::fileSelected, this, &GraphPicture::save);
    }
    fileDialog_->open();
}

void GraphPicture::printWorksheet(bool answers) {
    printAnswers_ = answers;
    if (!printDialog_) {
        printDialog_ = new QPrintDialog(&printer(), &window_);
        connect(printDialog_, &QDialog::accepted, this, &GraphPicture::print);
    }
    const QString title = qs(sheet::sheetName(answers));
    printDialog_->setWindowTitle(title + QStringLiteral("を印刷"));
    printer_->setDocName(title);
    printDialog_->open();
}

void GraphPicture::print() {
    auto* form = dynamic_cast<Form1*>(&window_);
    if (!form) return;
    // The scene when 印刷 is pressed: a run may have gone on while the dialog was open.
    const QImage graph = worksheetGraph(*form);
    const QString file = printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : QString();
    if (!file.isEmpty()) {
        // Printed to a file, the PDF is made here and written whole or not at all, as the
        // program's own files are: Qt's PDF printer leaves a cut file on a full disk and
        // tells nobody.
        const QString reason = writeWorksheetPdf(graph, file, printAnswers_);
        if (!reason.isEmpty())
            fail(QStringLiteral("ワークシートを PDF ファイルに保存できませんでした。"),
                 whereAndWhy(file, reason));
        return;
    }
    if (!paintWorksheet(*printer_, graph, printAnswers_))
        fail(QStringLiteral("ワークシートを印刷できませんでした。"),
             QStringLiteral("プリンター：%1\nプリンターの設定と接続を確かめてください。").arg(printer_->printerName()));
}

QPrinter& GraphPicture::printer() {
    if (!printer_) {
        printer_ = new QPrinter(QPrinter::HighResolution);
        printer_->setPageSize(QPageSize(QPageSize::A4));
        printer_->setPageOrientation(QPageLayout::Portrait);
        printer_->setFullPage(true);
        printer_->setDocName(qs(sheet::sheetName(false)));
    }
    return *printer_;
}

void GraphPicture::fail(const QString& what, const QString& details) {
    if (!failure_) failure_ = new QMessageBox(QMessageBox::Warning, QString(), QString(), QMessageBox::Ok, &window_);
    failure_->setWindowTitle(what.startsWith(QStringLiteral("ワークシート")) ? QStringLiteral("ワークシートの印刷")
                                                                          : QStringLiteral("グラフの保存"));
    failure_->setText(what);
    failure_->setInformativeText(details);
    failure_->open();
}

void GraphPicture::save(const QString& path) {
    // The graph when 保存 is pressed, not when the dialog opened.
    const QString reason = savePng(picture(), path);
    if (reason.isEmpty()) return;
    fail(QStringLiteral("グラフを画像として保存できませんでした。"),
         whereAndWhy(path, reason));
}

bool GraphPicture::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Print)) {
        // Once, for the key's first receiver in this window; a dialog of its own ignores it.
        QWidget* target = QApplication::focusWidget();
        if (!target) target = &window_;
        if (watched == target && target->window() == &window_) printWorksheet();
        return false;
    }
    if (!key->matches(QKeySequence::Copy)) return false;
    // An open menu takes the keys: Ctrl+C there is its copy entry, shown beside it.
    if (menu_ && watched == menu_) {
        menu_->close();
        copyAction_->trigger();
        return true;
    }
    // Qt offers a key press to the focus widget, then to its parents: act on the first only.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = &window_;
    if (watched != target || target->window() != &window_ || visibleTextField(target)) return false;
    copy();
    // An out-of-sight text box would copy its selection over the picture.
    if (auto* hidden = qobject_cast<QLineEdit*>(target)) hidden->deselect();
    return false;  // the key goes on: the key preview and the focus widget see it as usual
}

QString savePng(const QImage& picture, const QString& path) {
    // Encoded first, so that a fault of the picture is not taken for one of the disk.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (QImageWriter writer(&buffer, "png"); !writer.write(picture))
        return QStringLiteral("画像を PNG にできませんでした（%1）").arg(writer.errorString());
    return writeWholeFile(png, path);
}

}  // namespace lesson
