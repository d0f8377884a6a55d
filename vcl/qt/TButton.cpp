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
    // Enter on the numeric keypad comes with the keypad modifier: it is Enter all the same.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
