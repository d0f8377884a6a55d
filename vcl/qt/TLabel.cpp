#include "TLabel.h"

#include "Graphics.h"

#include <QEvent>

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    // Captions are shown as they stand: never read as rich text or markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setCaption(const String& caption)
{
    caption_ = caption;
    QString shown = toQString(caption);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setText(shown);
    fitToText();
}

void TLabel::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    fitToText();
}

void TLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void TLabel::fitToText()
{
    if (autoSize_)
        resize(sizeHint()); // keeps the left and top edges
}
