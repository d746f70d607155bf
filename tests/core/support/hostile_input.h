// Display-speed texts that a restless class or a pasted clipboard can leave in Combo1, and a
// way to show any of them in a failure message.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace lesson::testing {

// A text as it can stand in a message: control characters escaped, long texts cut.
inline QString printable(const QString& text) {
    QString shown;
    for (QChar c : text.left(12))
        shown += c.isPrint() ? QString(c) : QString("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
    return text.size() > 12 ? shown + "..." : shown;
}

inline const QStringList& hostileTexts() {
    static const QStringList texts = {
        "", " ", "   ", "abc", "1e999", "-1e999", "nan", "inf", "-inf", "&H7FFFFFFF", "&H80000000",
        QString::fromUtf16(u"１２０"), QString::fromUtf16(u"\u3000－３"), QString::fromUtf16(u"\u2212" "10"),
        QString(10'000, QChar('9')), QString("\t7\n"), QString(QChar(1)) + QChar(27) + "5", QString(QChar(0)) + "9",
        QString::fromUtf16(u"\U0001F600"), QString::fromUtf16(u"3\U0001F68C"), QString(QChar(0xD800)) + "4",
        "2.5", "-100", "0", "1e-999", "2147483647.5", "-2147483648.5",
        // Ordinary list items, so that runs also pause and take nested clicks.
        "10", "50", "100", "250",
    };
    return texts;
}

}  // namespace lesson::testing
