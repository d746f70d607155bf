// The two loops that play a scenario row; Form1::run picks one by the row's pace.
#pragma once

#include "runs/scenarios.h"

namespace lesson {

class Form1;

void playAutomatically(Form1& form, const Scenario& scenario);
void playManually(Form1& form, const Scenario& scenario);

}  // namespace lesson
