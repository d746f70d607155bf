// The program's own icon, for the window's frame and task bars.
#pragma once

#include <QIcon>

namespace lesson {

// Rendered from the icon that is installed with the program, built into the executable.
QIcon applicationIcon();

}  // namespace lesson
