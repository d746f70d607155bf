#include "raw_lesson.h"

#include "core/motion/travellers.h"
#include "desktop/look/look.h"
#include "core/form/layout.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

const QColor background(0xC0, 0xFF, 0xFF);
const std::array<QColor, 2> lineColours = {QColor(0x00, 0x00, 0xFF), QColor(0x00, 0xC0, 0x00)};
constexpr int lineWidth = 3;

// The baseline takes its places from the lesson's layout table, so both draw the same areas.
const lesson::layout::Control& rowNamed(const char* name) {
    const auto rows = lesson::layout::controls();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [name](const auto& row) { return std::strcmp(row.name, name) == 0; });
    if (found == rows.end()) std::abort();
    return *found;
}

QRect placeOf(const char* name) {
    const auto& row = rowNamed(name);
    using lesson::layout::pixels;
    return {pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height)};
}

QLineEdit* textBox(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFont(lesson::lessonFont(rowNamed(name).fontPoints));
    box->setGeometry(placeOf(name));
    return box;
}

QString text(int number) { return QLatin1Char(' ') + QString::number(number); }

QRect around(QLineF line, int pad) {
    return QRectF(line.p1(), line.p2()).normalized().toAlignedRect().adjusted(-pad, -pad, pad, pad);
}

}  // namespace

RawCanvas::RawCanvas(QWidget* parent, QRect place)
    : QWidget(parent), image(place.size(), QImage::Format_RGB32), lines_{QLineF(40, 520, 64, 520), QLineF(104, 520, 128, 520)} {
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(place);
    image.fill(background);
}

void RawCanvas::moveLine(std::size_t which, QLineF to) {
    const QRect before = around(lines_[which], lineWidth);
    lines_[which] = to;
    update(before.united(around(to, lineWidth)));
}

void RawCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QPointF(0, 0), image);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        painter.setPen(QPen(lineColours[i], lineWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(lines_[i]);
    }
}

RawLesson::RawLesson() {
    setFixedSize(1023, 618);
    canvas_ = new RawCanvas(this, placeOf("gamen"));
    minuteBox_ = textBox("Text1", this);
    timeLabel_ = textBox("Text2", canvas_);
    positionLabel_ = textBox("Text3", canvas_);
}

void RawLesson::play() {
    QPainter painter(&canvas_->image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPoint previous(70, 100);
    for (std::int16_t t = 0; t <= 80; ++t) {
        minuteBox_->setText(text(t));
        const lesson::TravellerPoint p = lesson::pointOfA(t);
        const QPoint now(p.x, p.y);
        if (now == previous)
            painter.drawPoint(now);
        else
            painter.drawLine(previous, now);
        canvas_->update(around(QLineF(previous, now), 6));
        previous = now;
        canvas_->moveLine(0, QLineF(70, p.y, p.x, p.y));
        const int x = 70 + 8 * t;
        canvas_->moveLine(1, QLineF(x, p.y, x, 420));
        timeLabel_->setText(text(t));
        timeLabel_->move(x - 25, 424);
        positionLabel_->setText(text(p.value));
        positionLabel_->move(0, p.y - 15);
    }
}

}  // namespace bench
