#include "TLabel.h"

#include "Captions.h"
#include "Graphics.h"

#include <QAccessible>
#include <QEvent>

#include <algorithm>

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
    const QString shown = toQString(captionLines(caption));
    const bool same = shown == text();
    setText(shown);
    fitToText();
    // A new text is announced by QLabel itself (screen readers hear a changed
    // name); the same text again only by a live label, which says it anew.
    if (!live_.accessibleLive)
        return;
    if (!live_.accessibleLiveFormat.empty()) {
        const QString read = toQString(accessibleText(live_, caption));
        if (read != accessibleName()) {
            setAccessibleName(read); // announced as a changed name
            return;
        }
    } else if (!same) {
        return;
    }
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TLabel::setAccessibleLive(const LabelSpec& live)
{
    live_ = live;
    live_.caption.clear(); // only how it reads is kept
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

void TLabel::condenseToWidth(int width)
{
    const int drawn = sizeHint().width();
    if (caption_.empty() || !drawnTooWide(drawn, width))
        return;
    // The widest stretch (at most 99) at which the caption fits. Every stretch
    // tried loads a font of its own, which costs more than anything else here:
    // start where the widths' proportion says it fits, then step.
    const QFont described = font();
    QFont narrower = described;
    const auto fitsAt = [&](int stretch) {
        narrower.setStretch(stretch);
        setFont(narrower); // fits the label to its text again
        return sizeHint().width() <= width;
    };
    const int estimate = std::clamp(width * 100 / drawn, int(QFont::UltraCondensed), 99);
    if (fitsAt(estimate)) {
        int stretch = estimate;
        while (stretch < 99 && fitsAt(stretch + 1))
            ++stretch;
        if (stretch != narrower.stretch())
            fitsAt(stretch);
        return;
    }
    for (int stretch = estimate - 1; stretch >= QFont::UltraCondensed; --stretch)
        if (fitsAt(stretch))
            return;
    setFont(described); // no condensing makes it fit: it is not the font
}
