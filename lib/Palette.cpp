/*
 * Recolours one palette role of a widget and leaves its other roles as they were.
 */
#include "lib/Palette.h"

#include <QWidget>

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour,
               QPalette::ColorGroup group) {
    QPalette pal = widget->palette();
    pal.setColor(group, role, colour);
    widget->setPalette(pal);
}
