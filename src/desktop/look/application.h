// The look every start shares, in the program, the tests and the benchmarks.
#pragma once

class QApplication;

namespace lesson {

// The lesson's style over Fusion (the same everywhere), the program's icon and the lesson's
// fonts; says on standard error which package to install when no Japanese font is found.
void configureApplication(QApplication& app);

}  // namespace lesson
