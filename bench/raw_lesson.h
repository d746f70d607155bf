// The baseline of the drawing benchmark: what a full automatic run of A alone with all four
// indicators on has to do, written with raw Qt calls. One QPainter on a QImage draws the 81
// segments; the two line controls of the run (position line, time line) are plain end
// points repainted by one update each; the three text boxes of the run get their texts and
// places. No table of updates, no platform seam, no per-stroke painter.
#pragma once

#include <QImage>
#include <QLineF>
#include <QWidget>

#include <array>

class QLineEdit;

namespace bench {

class RawCanvas final : public QWidget {
public:
    RawCanvas(QWidget* parent, QRect place);
    QImage image;
    // Moves one of the two line controls and repaints its old and new place.
    void moveLine(std::size_t which, QLineF to);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QLineF, 2> lines_;
};

class RawLesson final : public QWidget {
public:
    RawLesson();
    void play();

private:
    RawCanvas* canvas_;
    QLineEdit* minuteBox_;
    QLineEdit* timeLabel_;
    QLineEdit* positionLabel_;
};

}  // namespace bench
