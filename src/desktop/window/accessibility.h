// Names that a screen reader announces for the controls whose captions do not say what they do.
#pragma once

namespace lesson {

class Form1;

void describeForAssistiveTechnology(Form1& form);

}  // namespace lesson
