#include "window/accessibility.h"

#include "window/main_window.h"

namespace lesson {

void describeForAssistiveTechnology(Form1& /*form*/) {}

}  // namespace lesson
