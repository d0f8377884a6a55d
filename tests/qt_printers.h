#pragma once
// Lets test failures show Qt strings, points, rectangles and colours as text.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << p.x() << "," << p.y();
}

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.width() << "x" << r.height() << " at " << r.x() << "," << r.y();
}

inline void PrintTo(const QColor& color, std::ostream* os)
{
    *os << color.name().toStdString();
}
