#include "TButton.h"

#include "Graphics.h"

#include <QKeyEvent>

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    // No button of a form is its default: Enter presses only the focused one.
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TButton::setCaption(const String& caption)
{
    caption_ = caption;
    setText(toQString(caption));
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
