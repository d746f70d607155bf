// Lesson's reset (the Click of syoki), the graph frame (drawgraph) and the grid repaint
// (redrawgrid).
#include "core/basic/conversions.h"
#include "core/runs/lesson.h"


namespace lesson {

namespace {

constexpr int parkedTop = 512;  // below the 481 visible pixels of gamen
constexpr float parkedY = 520;

// The grid lines and the two axes, counting with the counter it is given.
void drawGridAndAxes(DrawingSurface& surface, std::int16_t& k) {
    const std::int32_t green = qbColor(2);
    for (k = 0; k <= 5; ++k) {
        const auto y = static_cast<std::int16_t>(420 - 80 * k);
        surface.line(69, y, 790, y, green);
    }
    for (k = 0; k <= 9; ++k) {
        const auto x = static_cast<std::int16_t>(70 + 80 * k);
        surface.line(x, 420, x, 20, green);
    }
    surface.line(70, 421, 790, 421, green);
    surface.line(69, 421, 69, 19, green);
}


}  // namespace

void Lesson::reset() {
    if (ended_) return;  // after the end nothing is drawn any more
    drawgraph();
    step = 1;
    enableStepButton(StepButton::tugihe, false);
    enableStepButton(StepButton::modoru, false);
    for (TextBox box : {TextBox::Text2, TextBox::Text3, TextBox::Text4}) window_.setTop(box, parkedTop);
    const struct {
        LineName line;
        float x1, x2;
    } parking[] = {{LineName::Line3, 8, 32}, {LineName::Line4, 40, 64}, {LineName::Line5, 72, 96},
                   {LineName::Line6, 104, 128}};
    for (const auto& [line, x1, x2] : parking) window_.setLine(line, x1, parkedY, x2, parkedY);
}

void Lesson::drawgraph() {
    DrawingSurface& gamen = window_.gamen();
    gamen.cls();
    drawnLines_.clear();
    window_.describeGraph(drawnLines_.graphDescription());
    gamen.setDrawWidth(2);
    // The loops count with the form's `minute`, which is why a reset leaves it at 5 and a run
    // interrupted by a nested reset carries on at minute 6.
    drawGridAndAxes(gamen, minute);
    gamen.setCurrentX(50);
    gamen.setCurrentY(425);
    gamen.setFontSize(23);
    gamen.print(u"0");
    for (minute = 1; minute <= 8; ++minute) {
        gamen.setCurrentX(static_cast<float>(45 + 80 * minute));
        gamen.setCurrentY(425);
        gamen.print(numberText16(10 * minute));
    }
    gamen.setFontSize(21);
    for (minute = 1; minute <= 4; ++minute) {
        gamen.setCurrentX(0);
        gamen.setCurrentY(static_cast<float>(405 - 80 * minute));
        gamen.print(numberText16(1000 * minute));
    }
    gamen.setFontSize(20);
    gamen.setCurrentX(32);
    gamen.setCurrentY(25);
    gamen.print(u"(m)");
    gamen.setCurrentX(75);
    gamen.setCurrentY(15);
    gamen.print(u"y");
    window_.moveLabel5(750, 425);
    gamen.setCurrentX(774);
    gamen.setCurrentY(394);
    gamen.print(u"x");
    gamen.setDrawWidth(5);
}

void Lesson::redrawgrid() {
    DrawingSurface& gamen = window_.gamen();
    gamen.setDrawWidth(2);
    std::int16_t own = 0;  // its own counter: a manual run keeps its minute across a back step
    drawGridAndAxes(gamen, own);
    gamen.setDrawWidth(5);
}

}  // namespace lesson
