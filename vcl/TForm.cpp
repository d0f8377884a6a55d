#include "TForm.h"

#include "FormReader.h"

#include <QEvent>
#include <QWindow>

TForm::TForm(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setColor(clBtnFace);
}

void TForm::setCaption(const QString& caption)
{
    caption_ = caption;
    setWindowTitle(caption);
}

void TForm::setColor(TColor color)
{
    color_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(color, QPalette()));
    setPalette(p);
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    bounds_ = QRect(left, top, width, height);
    applyBounds();
}

void TForm::applyBounds()
{
    // The frame's size is known only once the window manager has framed the
    // window; until then the client area takes the whole outer size.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    setGeometry(bounds_.marginsRemoved(frame));
}

void TForm::Show()
{
    switch (windowState_) {
    case wsMaximized:
        showMaximized();
        break;
    case wsMinimized:
        showMinimized();
        break;
    case wsNormal:
        restoring_ = true; // fit the outer size once the frame is known
        showNormal();
        break;
    }
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Back from maximized, the window takes its own place and outer size again,
    // once the window manager has given it its restored frame (see resizeEvent).
    if (event->type() == QEvent::WindowStateChange && isWindow() && windowState() == Qt::WindowNoState &&
        bounds_.isValid()) {
        restoring_ = true;
        applyBounds();
    }
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (restoring_ && windowState() == Qt::WindowNoState && windowHandle() &&
        windowHandle()->frameMargins() != QMargins()) {
        restoring_ = false;
        applyBounds();
    }
}

TNotifyEvent TForm::MethodAddress(std::string_view)
{
    return {};
}

void TForm::ReadDescription(std::string_view description, std::string_view sourceName)
{
    readForm(*this, description, sourceName);
}

void TForm::failBinding(std::string_view name, std::string_view expected, QWidget* found) const
{
    std::string message = std::string(ClassName()) + ": ";
    if (const auto* control = dynamic_cast<const TControl*>(found))
        message += "'" + std::string(name) + "' is a " + std::string(control->ClassName()) + ", expected a " +
                   std::string(expected);
    else
        message += "the description has no " + std::string(expected) + " named '" + std::string(name) + "'";
    throw FormError(message);
}
