// Names that a screen reader announces for the controls whose captions do not say what they do.
#pragma once

class QCheckBox;
class QObject;

namespace lesson {

class Form1;

void describeForAssistiveTechnology(Form1& form);

// The check box that a caption names (nullptr when the object is no check box's caption).
QCheckBox* captionedCheckBox(const QObject* watched);

}  // namespace lesson
