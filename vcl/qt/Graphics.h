#pragma once
// Colours and fonts of window descriptions, as Qt draws them.

#include "Colors.h"
#include "FormModel.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

// The colour to paint with: system colours come from the given palette.
QColor toQColor(TColor color, const QPalette& system);

// The family that draws a described font on this machine (see standInFontFamily:
// "MS Sans Serif" is not found on free desktops; the package installs its stand-in).
QString screenFontFamily(const String& describedName);

// The Qt font for a described one.
QFont toQFont(const TFontSpec& font);

// UTF-8 String and QString, both ways.
inline QString toQString(const String& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline String fromQString(const QString& text)
{
    return text.toStdString();
}
