// The user of a manual run as a script, and pixel comparisons for what a step back leaves.
#pragma once

#include "support/lesson_fixture.h"
#include "support/move_script.h"
#include "support/positions.h"

#include <QImage>
#include <QList>
#include <QPoint>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

namespace lesson::testing {

// One move at each pump in which a manual run waits, whatever the depth of nesting, so a
// script reads as the user's moves in order. A move that makes no request (a look, a check
// box) leaves the run waiting and the next move follows at its next pump. When the script
// runs out while a run still waits, the program is ended: the runs return and the test can
// look at what the last wait showed (a run that ends by its own loop test never gets there).
class ScriptedUser {
public:
    explicit ScriptedUser(LessonFixture& f)
        : f_(f), script_(f.platform, [&f] { return f.manualRunWaits(); }, [&f] { f.form.endProgram(); }) {}
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    ScriptedUser& then(std::function<void()> move) {
        script_.add(std::move(move));
        return *this;
    }
    ScriptedUser& forward(int times = 1) { return keys(Qt::Key_Right, times); }
    ScriptedUser& back(int times = 1) { return keys(Qt::Key_Left, times); }
    ScriptedUser& click(QAbstractButton* button) {
        return then([button] { LessonFixture::click(button); });
    }

    // The run's own loop test ended every run: the script was used up and never had to end it.
    bool endedByTheRuns() const { return script_.usedUp() && f_.platform.quits == 0; }

private:
    ScriptedUser& keys(Qt::Key key, int times) {
        for (int i = 0; i < times; ++i) then([this, key] { f_.press(key); });
        return *this;
    }

    LessonFixture& f_;
    MoveScript script_;
};

// The positions of gamen whose pixel differs between two images of it.
inline QList<QPoint> changedPixels(const QImage& before, const QImage& after) {
    const qreal ratio = before.devicePixelRatio();
    return changedPositions(
        static_cast<int>(before.width() / ratio), static_cast<int>(before.height() / ratio),
        [&](QPoint p) { return pixelAt(before, p); }, [&](QPoint p) { return pixelAt(after, p); });
}

// The positions that an erase followed by the grid repaint did not leave clean (see
// notErasedPositions).
inline QList<QPoint> notErased(const QImage& now, const QImage& emptyGraph, const QList<QPoint>& positions) {
    return notErasedPositions(positions, [&](QPoint p) { return pixelAt(now, p); },
                              [&](QPoint p) { return pixelAt(emptyGraph, p); }, background, gridGreen);
}

}  // namespace lesson::testing
