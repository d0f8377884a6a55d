/*
 * Paints a bevel as a one-pixel outline in the palette's Dark and Light colours. Setting the shape
 * or the style stores the value and schedules a repaint through update().
 */
#include "TBevel.h"

#include <QPainter>

TBevel::TBevel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TBevel::setShape(TBevelShape shape)
{
    shape_ = shape;
    update();
}

void TBevel::setStyle(TBevelStyle style)
{
    style_ = style;
    update();
}

void TBevel::paintEvent(QPaintEvent*)
{
    // Lowered: shadow on the top and left edges, light on the bottom and right.
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    // Any style other than bsLowered swaps the two colours.
    const QColor& topLeft = style_ == bsLowered ? shadow : light;
    const QColor& bottomRight = style_ == bsLowered ? light : shadow;
    QPainter painter(this);
    // These are the last pixel column and row: for a width of 10, right is 9.
    const int right = width() - 1;
    const int bottom = height() - 1;
    painter.setPen(topLeft);
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(bottomRight);
    painter.drawLine(right, 0, right, bottom);
    painter.drawLine(0, bottom, right, bottom);
}
