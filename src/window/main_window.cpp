#include "window/main_window.h"

#include "platform/key_codes.h"
#include "runs/scenarios.h"
#include "window/accessibility.h"
#include "window/graph_picture.h"
#include "window/layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace lesson {

namespace {

QString qs(const char16_t* text) { return QString::fromUtf16(text); }

QRect pixelRect(const layout::Control& row) {
    return {layout::pixels(row.left), layout::pixels(row.top), layout::pixels(row.width), layout::pixels(row.height)};
}

void paint(QWidget* widget, QPalette::ColorRole role, std::uint32_t bgr) {
    if (bgr == layout::defaultColour) return;
    QPalette palette = widget->palette();
    palette.setColor(role, colourFromBgr(bgr));
    widget->setPalette(palette);
}

// A label's caption must fit its stored box. Our font's ideographic blank is wider than the
// original's, so a caption spaced with blanks ("位　　 置") is closed up to its box (Qt applies
// no word spacing to U+3000, so the letter spacing does it); a caption that still does not fit
// widens its label rather than being cut off.
void fitCaption(QWidget& label, const QString& caption, QRect& place) {
    const bool spaced = caption.contains(u' ') || caption.contains(u'\u3000');
    int width = label.fontMetrics().horizontalAdvance(caption);
    if (width > place.width() && spaced) {
        QFont font = label.font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, static_cast<qreal>(place.width() - width) / caption.size());
        label.setFont(font);
        width = label.fontMetrics().horizontalAdvance(caption);
    }
    place.setWidth(std::max(place.width(), width));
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
        for (const char16_t* item : layout::comboItems()) combo->addItem(qs(item));
        combo->setEditText(qs(row.caption));
        widget = combo;
        break;
    }
    case Kind::PictureBox:
        widget = new Surface(container, pixelRect(row).size(), row.backColor);
        break;
    }
    widget->setObjectName(QString::fromLatin1(row.name));
    if (row.fontPoints > 0) widget->setFont(lessonFont(row.fontPoints, row.bold));
    QRect place = pixelRect(row);
    if (row.kind == layout::Kind::Label) fitCaption(*widget, qs(row.caption), place);
    widget->setGeometry(place);
    return widget;
}

}  // namespace

Form1::Form1(Platform& platform) : platform_(platform) {
    setObjectName(QStringLiteral("Form1"));
    buildFromLayout();
    describeForAssistiveTechnology(*this);
    bindEvents();
    load();
    new GraphPicture(*this, *gamen);  // Ctrl+C and gamen's menu; a child of the window
}

Form1::~Form1() = default;

void Form1::buildFromLayout() {
    const layout::Window& form = layout::window();
    setWindowTitle(qs(form.caption));
    setFixedSize(layout::pixels(form.clientWidth), layout::pixels(form.clientHeight));
    setAutoFillBackground(true);
    paint(this, QPalette::Window, form.backColor);

    controls_["Form1"] = this;
    std::vector<std::pair<int, QWidget*>> focusOrder;
    for (const layout::Control& row : layout::controls()) {
        QWidget* widget = makeControl(row, controls_.at(row.container));
        controls_[row.name] = widget;
        if (widget->focusPolicy() != Qt::NoFocus) focusOrder.emplace_back(row.tabIndex, widget);
    }
    std::sort(focusOrder.begin(), focusOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1].second, focusOrder[i].second);

    Label6 = find<QLabel>("Label6");
    Label4 = find<QLabel>("Label4");
    Label1 = find<QLabel>("Label1");
    Label2 = find<QLabel>("Label2");
    Label7 = find<QLabel>("Label7");
    Label19 = find<QLabel>("Label19");
    Label9 = find<QLabel>("Label9");
    Label10 = find<QLabel>("Label10");
    Label3 = find<QLabel>("Label3");
    Label5 = find<QLabel>("Label5");
    Text1 = find<QLineEdit>("Text1");
    Text2 = find<QLineEdit>("Text2");
    Text3 = find<QLineEdit>("Text3");
    Text4 = find<QLineEdit>("Text4");
    Text5 = find<QLineEdit>("Text5");
    syoki = find<QPushButton>("syoki");
    a1 = find<QPushButton>("a1");
    b1 = find<QPushButton>("b1");
    bus1 = find<QPushButton>("bus1");
    ab1 = find<QPushButton>("ab1");
    abus1 = find<QPushButton>("abus1");
    a2 = find<QPushButton>("a2");
    b2 = find<QPushButton>("b2");
    bus2 = find<QPushButton>("bus2");
    ab2 = find<QPushButton>("ab2");
    abus2 = find<QPushButton>("abus2");
    modoru = find<QPushButton>("modoru");
    tugihe = find<QPushButton>("tugihe");
    end = find<QPushButton>("end");
    Frame1 = find<QGroupBox>("Frame1");
    Frame2 = find<QGroupBox>("Frame2");
    iti = find<QCheckBox>("iti");
    atai2 = find<QCheckBox>("atai2");
    jikan = find<QCheckBox>("jikan");
    atai = find<QCheckBox>("atai");
    Combo1 = find<QComboBox>("Combo1");
    gamen = find<Surface>("gamen");

    for (const layout::Line& row : layout::lines()) {
        LineControl& line = gamen->addLineControl(row.borderColor, row.borderWidth, layout::pixels(row.x1),
                                                  layout::pixels(row.y1), layout::pixels(row.x2),
                                                  layout::pixels(row.y2));
        lineControls_[row.name] = &line;
    }
    Line3 = lineControls_.at("Line3");
    Line4 = lineControls_.at("Line4");
    Line5 = lineControls_.at("Line5");
    Line6 = lineControls_.at("Line6");
}

template <typename T>
T* Form1::find(const char* name) const {
    T* widget = qobject_cast<T*>(controls_.at(name));
    if (!widget) std::abort();  // the layout and the window disagree: a programming error
    return widget;
}

QWidget* Form1::control(const char* name) const {
    const auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : found->second;
}

LineControl& Form1::positionLine(Traveller who) const {
    switch (who) {
    case Traveller::A: return *Line4;
    case Traveller::B: return *Line3;
    case Traveller::Bus: break;
    }
    return *Line5;
}

void Form1::bindEvents() {
    for (const Scenario& scenario : scenarios())
        connect(find<QPushButton>(scenario.button), &QPushButton::clicked, this, [this, &scenario] { run(scenario); });
    connect(syoki, &QPushButton::clicked, this, &Form1::reset);
    connect(tugihe, &QPushButton::clicked, this, &Form1::tugiheClick);
    connect(modoru, &QPushButton::clicked, this, &Form1::modoruClick);
    connect(end, &QPushButton::clicked, this, &Form1::endProgram);
}

void Form1::load() {
    // Both scale modes are pixels by construction: every position here is a pixel.
    keyPreview_ = true;
    qApp->installEventFilter(this);
    Text1->setText(QStringLiteral("0"));
    reset();
}

void Form1::endProgram() {
    if (ended_) return;
    ended_ = true;
    platform_.quit();
    close();
}

void Form1::closeEvent(QCloseEvent* event) {
    endProgram();
    event->accept();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Key preview: the window sees each key press once, before the control with the focus,
    // which still receives it. Qt offers a press to the focus widget first, then its parents.
    if (keyPreview_ && !ended_ && event->type() == QEvent::KeyPress) {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = this;
        if (watched == target && target->window() == this) {
            const auto* key = static_cast<QKeyEvent*>(event);
            keyDown(windowsKeyCode(key->key()), shiftState(key->modifiers()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace lesson
