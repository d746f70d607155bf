#include "desktop/window/accessibility.h"

#include "core/form/layout.h"
#include "desktop/look/look.h"
#include "desktop/window/main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRect>

#include <algorithm>

namespace lesson {

namespace {

// Where a caption keeps the check box it names. Not a buddy: Qt turns a buddy into a
// "labelled by" relation, and Orca then reads the caption 「値」 instead of the box's name.
constexpr const char* captionedBoxProperty = "pts-captioned-box";
// What the box with the focus during a run says, and the mark that it speaks at all.
constexpr const char* sentenceProperty = "pts-spoken-sentence";

// The focused object of a run, as a screen reader sees it: its text is the last sentence, not
// the box's own "Text5", and that text is all selected.
//
// Why selected: Orca 43 speaks text inserted into the object with the focus only when it can
// tell a cause, and text that is inserted already selected is one (the same as a selection
// restored). A change of the name, which Orca would read, does not reach it from Qt 6.4: the
// name-change event carries the object instead of the new name. With the whole text selected,
// the caret that an arrow key moves in the hidden box says nothing either: Orca reads the
// selection, which has not changed. The role Client has Orca say the name and nothing else.
class RunSpeech final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit RunSpeech(QWidget* box) : QAccessibleWidget(box, QAccessible::Client) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface: the sentence, read-only and wholly selected.
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    QString text(int start, int end) const override {
        const QString all = sentence();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(sentence().size()); }
    int selectionCount() const override { return sentence().isEmpty() ? 0 : 1; }
    void selection(int index, int* start, int* end) const override {
        *start = 0;
        *end = index == 0 ? characterCount() : 0;
    }
    int cursorPosition() const override { return 0; }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    // Nothing of it can be changed from outside: the text is the lesson's.
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

private:
    QString sentence() const { return widget()->property(sentenceProperty).toString(); }
};

QAccessibleInterface* runSpeechFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->property(sentenceProperty).isValid()) return new RunSpeech(widget);
    return nullptr;
}

}  // namespace

void describeForAssistiveTechnology(Form1& form) {
    const Form1::Controls& ui = form.ui();
    static const bool factoryInstalled = (QAccessible::installFactory(runSpeechFactory), true);
    (void)factoryInstalled;
    // The factory picks the box by this property. An interface that Qt made for the box before
    // (when a screen reader already listened as the window was built) goes, and ours replaces it.
    ui.Text5->setProperty(sentenceProperty, QString());
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(ui.Text5); !dynamic_cast<RunSpeech*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    // Text5 takes the focus from the runs only: out of sight, it is no Tab stop, but keeps its
    // place in the focus chain, so that Tab goes on from it in the form's order.
    ui.Text5->setFocusPolicy(Qt::ClickFocus);

    for (const layout::Accessible& row : layout::accessibleTexts()) {
        QWidget* control = form.control(row.name);
        if (row.accessibleName) control->setAccessibleName(qs(row.accessibleName));
        if (row.description) control->setAccessibleDescription(qs(row.description));
    }
    // On Linux Qt reads an editable combo box's text as its name; the field it edits and the
    // label relation carry the name instead.
    if (QLineEdit* field = ui.Combo1->lineEdit()) field->setAccessibleName(ui.Combo1->accessibleName());
    // The labels that name a control are its buddies, but for a check box: its own name says
    // both the row and the column, which its one caption cannot.
    for (const layout::Caption& caption : layout::captions()) {
        auto* label = qobject_cast<QLabel*>(form.control(caption.label));
        QWidget* control = form.control(caption.control);
        if (auto* box = qobject_cast<QCheckBox*>(control))
            label->setProperty(captionedBoxProperty, QVariant::fromValue<QObject*>(box));
        else
            label->setBuddy(control);
    }
}

QCheckBox* captionedCheckBox(const QObject* watched) {
    return watched ? qobject_cast<QCheckBox*>(watched->property(captionedBoxProperty).value<QObject*>()) : nullptr;
}

void speakThrough(QLineEdit& box, const QString& sentence) {
    box.setProperty(sentenceProperty, sentence);
    // An insertion alone, without the removal of the last sentence: Orca would say
    // "Selection deleted" for that.
    QAccessibleTextInsertEvent inserted(&box, 0, sentence);
    QAccessible::updateAccessibility(&inserted);
}

void keepTabStopInSight(QLineEdit& box, QPoint formPos) {
    const layout::Control& row = layout::control(box.objectName().toStdString());
    const layout::Control& gamen = layout::control("gamen");
    const QRect shown(formPos, QSize(layout::pixels(row.width), layout::pixels(row.height)));
    const bool inSight = shown.intersects(QRect(0, 0, layout::pixels(gamen.width), layout::pixels(gamen.height)));
    box.setFocusPolicy(inSight ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace lesson
