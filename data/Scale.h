#pragma once

#include <QString>
#include <QtGlobal>

// The scale of every weight and score: a whole number from Min to Max. The
// pages take no other number, the ranking's marks and explanations are worked
// out on it.
namespace Scale {

constexpr int Min = 0;
constexpr int Max = 20;

constexpr bool holds(qint64 value) {
    return value >= Min && value <= Max;
}

// Text with the Persian and Arabic-Indic digits as ASCII ones, as typed
// numbers are read.
inline QString asciiDigits(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return text;
}

// What a page says when a number off the scale is typed, weight or score.
inline QString refusal() {
    return QStringLiteral("وزن وارد شده باید بین صفر تا %1 باشد.").arg(Max);
}

// What a page says when what is typed is not a whole number at all: a
// fraction, a letter, a sign of another script.
inline QString notWhole() {
    return QStringLiteral("وزن وارد شده باید عددی صحیح بین صفر تا %1 باشد.").arg(Max);
}

} // namespace Scale
