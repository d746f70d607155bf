#include "desktop/window/graph_picture.h"

#include "desktop/look/lesson_style.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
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

QMenu& GraphPicture::menu() {
    if (menu_) return *menu_;
    menu_ = new QMenu(&gamen_);
    copyAction_ = menu_->addAction(QStringLiteral("グラフをコピー"), this, &GraphPicture::copy);
    // Shown in the menu only: Ctrl+C itself is served by the event filter, wherever the focus is.
    copyAction_->setShortcut(QKeySequence::Copy);
    copyAction_->setShortcutContext(Qt::WidgetShortcut);
    copyAction_->setShortcutVisibleInContextMenu(true);
    saveAction_ = menu_->addAction(QStringLiteral("グラフを画像として保存…"), this, &GraphPicture::saveAs);
    return *menu_;
}

QImage GraphPicture::picture() const {
    // grab() renders gamen and its children at gamen's device pixel ratio.
    return gamen_.grab().toImage();
}

void GraphPicture::copy() { QGuiApplication::clipboard()->setImage(picture()); }

void GraphPicture::saveAs() {
    toSave_ = picture();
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

void GraphPicture::save(const QString& path) {
    const QString reason = savePng(toSave_, path);
    if (reason.isEmpty()) return;
    if (!failure_) {
        failure_ = new QMessageBox(QMessageBox::Warning, QStringLiteral("グラフの保存"),
                                   QStringLiteral("グラフを画像として保存できませんでした。"), QMessageBox::Ok,
                                   &window_);
    }
    failure_->setInformativeText(QStringLiteral("保存先：%1\n理由：%2").arg(QDir::toNativeSeparators(path), reason));
    failure_->open();
}

bool GraphPicture::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
        return false;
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    QImageWriter writer(&file, "png");
    if (!writer.write(picture)) {
        file.cancelWriting();
        return writer.errorString();
    }
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace lesson
