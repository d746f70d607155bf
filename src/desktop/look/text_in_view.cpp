#include "desktop/look/text_in_view.h"

#include "desktop/seam/outline_text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyleOptionFrame>

#include <cmath>

namespace lesson {

namespace {

class WholeTextInView final : public QObject {
public:
    WholeTextInView(QLineEdit& box) : QObject(&box), box_(box), base_(box.textMargins()) { box.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &box_ && event->type() == QEvent::Paint) {
            fitRoom();
            clearOutlineOffset(box_.font(), box_.devicePixelRatioF());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fitRoom() {
        // QLineEdit keeps two pixels of its own inside the contents on each side.
        constexpr int qtTextMargin = 2;
        QStyleOptionFrame panel;
        panel.initFrom(&box_);
        panel.lineWidth = box_.hasFrame() ? box_.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &box_) : 0;
        const int contents = box_.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &box_).width();
        const int room = contents - base_.left() - base_.right() - 2 * qtTextMargin;
        // As Qt measures the text when it decides whether to scroll.
        const int used = static_cast<int>(std::lround(QFontMetricsF(box_.font()).horizontalAdvance(box_.displayText()))) + 1;
        QMargins wanted = base_;
        // With the cursor elsewhere (someone editing a long entry), Qt scrolls to show it.
        const bool cursorAtEnd = box_.cursorPosition() == box_.text().size();
        if (const int lacking = used - room; lacking > 0 && cursorAtEnd) {
            // Where Qt's scroll to the end puts the text: its end at the room's right edge,
            // where right-aligned text that fits ends a pixel short of it.
            const int right = box_.alignment() & Qt::AlignRight ? 1 : 0;
            wanted.setLeft(base_.left() - (lacking - right));
            wanted.setRight(base_.right() - right);
        }
        if (wanted != box_.textMargins()) box_.setTextMargins(wanted);  // only on a change: it repaints
    }

    QLineEdit& box_;
    const QMargins base_;
};

}  // namespace

void keepWholeTextInView(QLineEdit& box) { new WholeTextInView(box); }

}  // namespace lesson
