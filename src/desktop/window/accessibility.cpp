#include "desktop/window/accessibility.h"

#include "core/form/layout.h"
#include "desktop/look/look.h"
#include "desktop/window/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace lesson {

void describeForAssistiveTechnology(Form1& form) {
    for (const layout::Accessible& row : layout::accessibleTexts()) {
        QWidget* control = form.control(row.name);
        if (row.accessibleName) control->setAccessibleName(qs(row.accessibleName));
        if (row.description) control->setAccessibleDescription(qs(row.description));
    }
    const Form1::Controls& ui = form.ui();
    // On Linux Qt reads an editable combo box's text as its name; the field it edits and the
    // label relation carry the name instead.
    if (QLineEdit* field = ui.Combo1->lineEdit()) field->setAccessibleName(ui.Combo1->accessibleName());
    // The labels that name a control are its buddies.
    for (const layout::Caption& caption : layout::captions())
        qobject_cast<QLabel*>(form.control(caption.label))->setBuddy(form.control(caption.control));
}

QCheckBox* captionedCheckBox(const QObject* watched) {
    const auto* label = qobject_cast<const QLabel*>(watched);
    return label ? qobject_cast<QCheckBox*>(label->buddy()) : nullptr;
}

}  // namespace lesson
