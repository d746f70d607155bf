// What a window showed at the end of the lesson, and the check that nothing moved on after it,
// for the core's and the desktop's tests of the end alike.
#pragma once

#include <QString>
#include <QTest>

#include <cstddef>
#include <cstdint>

namespace lesson::testing {

template <typename Image>
struct Snapshot {
    Image image;  // gamen
    QString minuteText;
    std::int16_t minute = 0;
    std::size_t pumps = 0;
    int tickReadings = 0;
    std::size_t strokes = 0;  // the strokes gamen was asked for, where the window records them
};

// The window shows what it showed at `then`, and no run went on waiting.
template <typename Image>
void compareShownUnchanged(const Snapshot<Image>& now, const Snapshot<Image>& then) {
    QCOMPARE(now.pumps, then.pumps);
    QCOMPARE(now.minuteText, then.minuteText);
    QVERIFY(now.image == then.image);
}

// No run carried on after `then`: no pump, no look at the clock, no drawing, no further minute.
template <typename Image>
void compareNothingMovedOn(const Snapshot<Image>& now, const Snapshot<Image>& then) {
    compareShownUnchanged(now, then);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(now.tickReadings, then.tickReadings);
    QCOMPARE(now.minute, then.minute);
    QCOMPARE(now.strokes, then.strokes);
}

}  // namespace lesson::testing
