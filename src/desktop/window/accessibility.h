// What a screen reader hears of the window: names for the controls whose captions do not say
// what they do, the sentences of a run, and Tab stops only where a control can be seen.
#pragma once

#include <QString>

class QCheckBox;
class QLineEdit;
class QObject;
class QPoint;

namespace lesson {

class Form1;

void describeForAssistiveTechnology(Form1& form);

// The check box that a caption names (nullptr when the object is no check box's caption).
QCheckBox* captionedCheckBox(const QObject* watched);

// Says a run's sentence through `box`, the object with the focus during a run. The box's own
// text stays as it is: a screen reader reads the sentence instead of it.
void speakThrough(QLineEdit& box, const QString& sentence);

// A text box inside gamen is a Tab stop only while it lies in sight: Tab never takes the
// focus to a box parked below the graph.
void keepTabStopInSight(QLineEdit& box, QPoint formPos);

}  // namespace lesson
