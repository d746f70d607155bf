/*
 * Runs the real form for the desktop tests and drives it as a user would. The fixture creates the
 * window and makes it active, then sends clicks and keys to its widgets, opens menus and dialogs
 * over it, and reads back pixels, text and run state. Key presses depend on which widget holds the
 * keyboard at that moment, so anything opened earlier changes where they land.
 */
#include "support/lesson_fixture.h"

#include "support/positions.h"

#include "desktop/window/graph_picture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace lesson::testing {

// An unknown name and a control that is no push button both end in qFatal, so callers never
// receive null.
QPushButton* buttonNamed(const Form1& form, const QString& name) {
    auto* found = qobject_cast<QPushButton*>(form.control(name.toLatin1().constData()));
    if (!found) qFatal("no button %s", qPrintable(name));
    return found;
}

QString describe(const LineControl& line) {
    return QString("(%1, %2)-(%3, %4)").arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2());
}

QString describe(const QLineEdit& box) {
    return QString("\"%1\" at (%2, %3)").arg(box.text()).arg(box.x()).arg(box.y());
}

LessonFixture::LessonFixture() : owned(std::make_unique<Form1>(platform)), form(*owned) {
    form.show();
    form.activateWindow();
    // activateWindow() only asks the window system. This tells Qt directly, and focusWidget()
    // needs an active window to give an answer.
    QApplication::setActiveWindow(&form);
}

LessonFixture::~LessonFixture() = default;

void LessonFixture::click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// The order matters: a grabber takes keys ahead of an open popup, and a popup ahead of the focus
// widget. The result is null when none of them exists.
QWidget* LessonFixture::keyboardTarget() {
    if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

QWidget* LessonFixture::openOver(const QString& what) {
    auto* picture = form.findChild<GraphPicture*>();
    if (what == "speed list") {
        form.ui().Combo1->showPopup();
    } else if (what == "context menu") {
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), form.ui().Text1->mapToGlobal(QPoint(5, 5)));
        // sendEvent delivers before it returns, so the popup can be looked up right afterwards.
        QApplication::sendEvent(form.ui().Text1, &menuKey);
    } else if (what == "graph's menu") {
        picture->menu().popup(form.ui().gamen->mapToGlobal(QPoint(100, 100)));
    } else if (what == "save dialog" || what == "print dialog") {
        QDialog* dialog = nullptr;
        if (what == "save dialog") {
            picture->saveAs();
            dialog = picture->fileDialog();
        } else {
            picture->printWorksheet();
            dialog = picture->printDialog();
        }
        QApplication::setActiveWindow(dialog);
        // Returned directly because a dialog is not a popup and activePopupWidget() would not find
        // it.
        return dialog;
    }
    return QApplication::activePopupWidget();
}

void LessonFixture::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = keyboardTarget();
    QTest::keyClick(target ? target : &form, key, modifiers);
}

// Sets the editable text rather than choosing an entry, so a speed that is not in the list can be
// tried too.
void LessonFixture::setSpeed(const QString& text) { form.ui().Combo1->setEditText(text); }

QRgb LessonFixture::pixel(int x, int y) const { return pixelAt(form.ui().gamen->image(), {x, y}); }

bool LessonFixture::segmentIs(QPoint p, QPoint q, QRgb colour) const {
    return segmentHas(p, q, colour, [this](int x, int y) { return pixel(x, y); });
}

// The enumerator's value is the index, so the array must keep LineName's order: value 2 gives
// Line5.
LineControl& lineOf(const Form1& form, LineName name) {
    const Form1::Controls& ui = form.ui();
    LineControl* const lines[] = {ui.Line3, ui.Line4, ui.Line5, ui.Line6};
    return *lines[static_cast<int>(name)];
}

QLineEdit& boxOf(const Form1& form, TextBox box) {
    const Form1::Controls& ui = form.ui();
    QLineEdit* const boxes[] = {ui.Text1, ui.Text2, ui.Text3, ui.Text4};
    return *boxes[static_cast<int>(box)];
}

LineControl& LessonFixture::line(LineName name) const { return lineOf(form, name); }

// A step of 0 is not enough, since it can also be 0 with no run active; the enabled buttons mark
// the wait.
bool LessonFixture::manualRunWaits() const {
    return form.lesson().step == 0 && form.ui().tugihe->isEnabled() && form.ui().modoru->isEnabled();
}

Snapshot<QImage> snapshot(const LessonFixture& f) {
    return {f.form.ui().gamen->image(), f.form.ui().Text1->text(), f.form.lesson().minute, f.platform.pumps.size(),
            f.platform.tickReadings};
}

}  // namespace lesson::testing
