#include "TLabel.h"

#include <QEvent>

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    // Captions are shown as they stand: never read as rich text or markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setCaption(const QString& caption)
{
    caption_ = caption;
    QString shown = caption;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setText(shown);
    fitToText();
}

void TLabel::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    fitToText();
}

void TLabel::Loaded()
{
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
