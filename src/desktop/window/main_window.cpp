#include "desktop/window/main_window.h"

#include "desktop/look/caption_fit.h"
#include "desktop/seam/key_codes.h"
#include "desktop/look/lesson_style.h"
#include "desktop/look/look.h"
#include "desktop/look/text_in_view.h"
#include "core/basic/conversions.h"
#include "desktop/window/accessibility.h"
#include "core/form/layout.h"
#include "desktop/window/graph_picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace lesson {

namespace {

QRect pixelRect(const layout::Control& row) {
    return {layout::pixels(row.left), layout::pixels(row.top), layout::pixels(row.width), layout::pixels(row.height)};
}

void paint(QWidget* widget, QPalette::ColorRole role, std::uint32_t bgr) {
    if (bgr == layout::defaultColour) return;
    QPalette palette = widget->palette();
    palette.setColor(role, colourFromBgr(bgr));
    widget->setPalette(palette);
}

QWidget* makeControl(const layout::Control& row, QWidget* container) {
    using layout::Kind;
    QWidget* widget = nullptr;
    switch (row.kind) {
    case Kind::Label: {
        auto* label = new QLabel(qs(row.caption), container);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAutoFillBackground(true);
        paint(label, QPalette::Window, row.backColor);
        paint(label, QPalette::WindowText, row.foreColor);
        widget = label;
        break;
    }
    case Kind::TextBox: {
        auto* box = new QLineEdit(qs(row.caption), container);
        box->setAlignment((row.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (row.alignRight) narrowTextMargins(*box);
        keepWholeTextInView(*box);
        widget = box;
        break;
    }
    case Kind::CommandButton: {
        // Graphical style: the button is painted in its BackColor.
        auto* button = new QPushButton(qs(row.caption), container);
        button->setAutoDefault(false);
        paint(button, QPalette::Button, row.backColor);
        // Fusion draws the outline from the Window colour: the button's own, not its parent's,
        // so buttons over a frame look like the frame's own.
        paint(button, QPalette::Window, row.backColor);
        widget = button;
        break;
    }
    case Kind::Frame: {
        auto* frame = new QGroupBox(qs(row.caption), container);
        frame->setAutoFillBackground(true);
        paint(frame, QPalette::Window, row.backColor);
        paint(frame, QPalette::WindowText, row.foreColor);
        widget = frame;
        break;
    }
    case Kind::CheckBox: {
        // 17 pixels square: room for the box alone; the caption stays out of sight.
        auto* box = new QCheckBox(qs(row.caption), container);
        box->setAutoFillBackground(true);
        paint(box, QPalette::Window, row.backColor);
        widget = box;
        break;
    }
    case Kind::ComboBox: {
        auto* combo = new QComboBox(container);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);  // Enter must not add the typed text
        combo->setCompleter(nullptr);  // the display speed is the text as typed, never completed
        for (const char16_t* item : layout::comboItems()) combo->addItem(qs(item));
        // The list opens on the item that the box shows.
        combo->setCurrentIndex(combo->findText(qs(row.caption)));
        combo->setEditText(qs(row.caption));
        // A pasted line break is dropped, as the page's single-line field does.
        QLineEdit* field = combo->lineEdit();
        keepWholeTextInView(*field);
        QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
            const auto oneLine = [](const QString& s) {
                return qs(singleLine({reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())}));
            };
            const QString line = oneLine(text);
            if (line.size() == text.size()) return;
            const qsizetype caret = oneLine(text.left(field->cursorPosition())).size();
            field->setText(line);
            field->setCursorPosition(static_cast<int>(caret));
        });
        widget = combo;
        break;
    }
    case Kind::PictureBox:
        widget = new Surface(container, pixelRect(row).size(), row.backColor);
        break;
    }
    widget->setObjectName(QString::fromLatin1(row.name));
    if (row.fontPoints > 0) widget->setFont(lessonFont(row.fontPoints, row.bold));
    return widget;
}

}  // namespace

QWidget* Form1::makeLike(const QWidget& control, QWidget* container) {
    const QByteArray name = control.objectName().toLatin1();
    for (const layout::Control& row : layout::controls())
        if (name == row.name) return makeControl(row, container);
    return nullptr;
}

Form1::Form1(Platform& platform) : lesson_(*this, platform) {
    setObjectName(QStringLiteral("Form1"));
    buildFromLayout();
    describeForAssistiveTechnology(*this);
    bindEvents();
    // Load: key preview on (every key press reaches keyDown before the focused control), then
    // the lesson's own part. Both scale modes are pixels by construction.
    qApp->installEventFilter(this);
    // One press, one action: a held key comes as presses alone, its release at the end.
    askForDetectableAutoRepeat();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) keyPresses_.forgetAll();
    });
    lesson_.load();
    new GraphPicture(*this, *ui_.gamen);  // Ctrl+C and gamen's menu; a child of the window
}

Form1::~Form1() = default;

void Form1::buildFromLayout() {
    const layout::Window& form = layout::window();
    setWindowTitle(qs(form.caption));
    resize(layout::pixels(form.clientWidth), layout::pixels(form.clientHeight));
    // Smaller than half the form, its captions would be too small to read.
    setMinimumSize(FormScale::formSize / 2);
    setAutoFillBackground(true);
    paint(this, QPalette::Window, form.backColor);

    controls_["Form1"] = this;
    std::vector<std::pair<int, QWidget*>> focusOrder;
    for (const layout::Control& row : layout::controls()) {
        QWidget* container = controls_.at(row.container);
        QWidget* widget = makeControl(row, container);
        const CaptionFit fit = row.kind == layout::Kind::Label && row.autoSize ? CaptionFit::AutoSizedBox
                               : row.kind == layout::Kind::Label || row.kind == layout::Kind::Frame ? CaptionFit::Box
                               : row.kind == layout::Kind::CommandButton ? CaptionFit::ButtonFace
                                                                         : CaptionFit::None;
        place(widget, container, pixelRect(row), qs(row.caption), fit);
        controls_[row.name] = widget;
        if (widget->focusPolicy() != Qt::NoFocus) focusOrder.emplace_back(row.tabIndex, widget);
    }
    std::sort(focusOrder.begin(), focusOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1].second, focusOrder[i].second);

    ui_.Label6 = find<QLabel>("Label6");
    ui_.Label4 = find<QLabel>("Label4");
    ui_.Label1 = find<QLabel>("Label1");
    ui_.Label2 = find<QLabel>("Label2");
    ui_.Label7 = find<QLabel>("Label7");
    ui_.Label19 = find<QLabel>("Label19");
    ui_.Label9 = find<QLabel>("Label9");
    ui_.Label10 = find<QLabel>("Label10");
    ui_.Label3 = find<QLabel>("Label3");
    ui_.Label5 = find<QLabel>("Label5");
    ui_.Text1 = find<QLineEdit>("Text1");
    ui_.Text2 = find<QLineEdit>("Text2");
    ui_.Text3 = find<QLineEdit>("Text3");
    ui_.Text4 = find<QLineEdit>("Text4");
    ui_.Text5 = find<QLineEdit>("Text5");
    ui_.syoki = find<QPushButton>("syoki");
    ui_.a1 = find<QPushButton>("a1");
    ui_.b1 = find<QPushButton>("b1");
    ui_.bus1 = find<QPushButton>("bus1");
    ui_.ab1 = find<QPushButton>("ab1");
    ui_.abus1 = find<QPushButton>("abus1");
    ui_.a2 = find<QPushButton>("a2");
    ui_.b2 = find<QPushButton>("b2");
    ui_.bus2 = find<QPushButton>("bus2");
    ui_.ab2 = find<QPushButton>("ab2");
    ui_.abus2 = find<QPushButton>("abus2");
    ui_.modoru = find<QPushButton>("modoru");
    ui_.tugihe = find<QPushButton>("tugihe");
    ui_.end = find<QPushButton>("end");
    ui_.Frame1 = find<QGroupBox>("Frame1");
    ui_.Frame2 = find<QGroupBox>("Frame2");
    ui_.iti = find<QCheckBox>("iti");
    ui_.atai2 = find<QCheckBox>("atai2");
    ui_.jikan = find<QCheckBox>("jikan");
    ui_.atai = find<QCheckBox>("atai");
    ui_.Combo1 = find<QComboBox>("Combo1");
    ui_.gamen = find<Surface>("gamen");

    for (const layout::Line& row : layout::lines()) {
        LineControl& line = ui_.gamen->addLineControl(row.borderColor, row.borderWidth, layout::pixels(row.x1),
                                                  layout::pixels(row.y1), layout::pixels(row.x2),
                                                  layout::pixels(row.y2));
        lineControlsByName_[row.name] = &line;
    }
    ui_.Line3 = lineControlsByName_.at("Line3");
    ui_.Line4 = lineControlsByName_.at("Line4");
    ui_.Line5 = lineControlsByName_.at("Line5");
    ui_.Line6 = lineControlsByName_.at("Line6");
    findLessonControls();
}

QWidget* Form1::control(const char* name) const {
    const auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : found->second;
}

void Form1::bindEvents() {
    for (const layout::Control& row : layout::controls())
        if (row.kind == layout::Kind::CommandButton)
            connect(find<QPushButton>(row.name), &QPushButton::clicked, this, [this, &row] { click(row.name); });
}

void Form1::click(const char* control) {
    lesson_.click(control);
    // `end` ended the lesson, here or in a handler nested in this one: the window closes once.
    if (lesson_.ended() && isVisible()) close();
}

void Form1::endProgram() {
    if (lesson_.ended()) return;
    lesson_.end();
    close();
}

void Form1::closeEvent(QCloseEvent* event) {
    endProgram();
    event->accept();
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // Escape comes here only when nothing took it on its way: an open list, a menu or a
    // dialog closes on it, a button held down lets go, an input method drops its text.
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        showNormal();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace {

// Where Qt delivers a key event first: the keyboard grabber, else the focus widget of the open
// popup (or the popup itself), else the focus widget; its parents are offered it after it.
QWidget* keyReceiver() {
    if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// The widget belongs to this window, or to a popup that one of its controls opened: its
// chain of parents leads to the window.
bool leadsTo(const QWidget* widget, const QWidget* window) {
    for (; widget; widget = widget->parentWidget())
        if (widget == window) return true;
    return false;
}

}  // namespace

bool Form1::servesKeysOf(const QWidget* receiver) const {
    // The speed list, dropped down, is a window of its own, but the user sees the box open:
    // a presenter's clicker still steps. A dialog or a menu keeps its keys to itself.
    const QWidget* window = receiver->window();
    return window == this || window->parentWidget() == ui_.Combo1;
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // A release wherever it goes (the focus may have moved since the press), in any of the
    // program's windows: seen more than once, it is still one release.
    if (event->type() == QEvent::KeyRelease) keyPresses_.released(*static_cast<QKeyEvent*>(event));
    // Each press once, at its first receiver, in any of the program's windows.
    if (event->type() == QEvent::KeyPress) {
        QWidget* first = keyReceiver();
        if (first ? watched != first : !watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
            return QWidget::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool repeated = keyPresses_.repeats(*key);
        // Key preview: the window sees each key press before the control with the focus,
        // which still receives it.
        if (!lesson_.ended() && servesKeysOf(static_cast<QWidget*>(watched))) {
            lesson_.keyDown(windowsKeyCode(key->key()), shiftState(key->modifiers()));
            // For the projector: F11 toggles full screen (Escape leaves it: keyPressEvent).
            if (key->key() == Qt::Key_F11 && !repeated) toggleFullScreen();
            // Return and Enter press a focused button, as a teacher expects; Space still does
            // too. Once per press: a held key does not repeat the click.
            auto* button = qobject_cast<QPushButton*>(watched);
            if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                if (!repeated) button->click();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    // A click or tap on a check box's caption toggles the box.
    if (event->type() == QEvent::MouseButtonRelease && !lesson_.ended()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (QCheckBox* box = captionedCheckBox(watched);
            box && leadsTo(box, this) && mouse->button() == Qt::LeftButton &&
            static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint()))
            box->click();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace lesson
