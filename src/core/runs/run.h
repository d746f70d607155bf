// The two loops that play a scenario row; Lesson::run picks one by the row's pace.
#pragma once

#include "core/runs/scenarios.h"

namespace lesson {

class Lesson;

void playAutomatically(Lesson& lesson, const Scenario& scenario);
void playManually(Lesson& lesson, const Scenario& scenario);

}  // namespace lesson
