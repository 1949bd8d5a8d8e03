#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// A candidate's picture, from its stored bytes to an image of at most box
// pixels, its proportions kept. A picture that is no JPEG or PNG, is damaged,
// or claims more than MaxPixels gives a null image: it is never decoded whole,
// so no picture costs more than a moment or a few hundred pixels.
namespace Portrait {

constexpr qint64 MaxPixels = 4096LL * 4096;

QImage decode(const QByteArray& bytes, const QSize& box);

// The size of an image of size fitted into box, its proportions kept.
QSize fitted(const QSize& size, const QSize& box);

} // namespace Portrait
