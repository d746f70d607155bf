// The controls the indicators move and write (the position lines, the time line and the value
// boxes beside them), and how the indicators' tests describe and scatter them on any window.
#pragma once

#include "core/seam/lesson_window.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lesson::testing {

struct IndicatorControl {
    const char* name;
    std::optional<LineName> line;
    std::optional<TextBox> label;
};
inline constexpr IndicatorControl indicatorControls[] = {
    {"Line3", LineName::Line3, {}}, {"Line4", LineName::Line4, {}}, {"Line5", LineName::Line5, {}},
    {"Line6", LineName::Line6, {}}, {"Text2", {}, TextBox::Text2},  {"Text3", {}, TextBox::Text3},
    {"Text4", {}, TextBox::Text4},
};

// The indicator of that name as `describe(control)` gives it.
template <typename Describe>
QString describeNamed(const Describe& describe, const QString& name) {
    for (const IndicatorControl& i : indicatorControls)
        if (name == i.name) return describe(i);
    return "no such indicator: " + name;
}

// Every indicator, one per line, with `replaced` standing in for the one named `name`.
template <typename Describe>
QString describeAll(const Describe& describe, const QString& name = {}, const QString& replaced = {}) {
    QStringList all;
    for (const IndicatorControl& i : indicatorControls)
        all << QString(i.name) + " " + (name == i.name ? replaced : describe(i));
    return all.join('\n');
}

// Puts every indicator somewhere no update would put it, with a text no update would write:
// `setLine(line, x1, y1, x2, y2)` and `setLabel(box, text, left, top)` do it on the window.
template <typename SetLine, typename SetLabel>
void scatter(const SetLine& setLine, const SetLabel& setLabel) {
    float v = 1;
    for (const IndicatorControl& i : indicatorControls) {
        if (i.line) {
            setLine(*i.line, v, v + 1, v + 2, v + 3);
            v += 4;
        } else {
            setLabel(*i.label, QString("was %1").arg(v), static_cast<int>(v), static_cast<int>(v + 1));
            v += 2;
        }
    }
}

}  // namespace lesson::testing
