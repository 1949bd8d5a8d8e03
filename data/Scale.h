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
