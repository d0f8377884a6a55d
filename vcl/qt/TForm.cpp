#include "TForm.h"

#include "FormReader.h"

#include <QAbstractNativeEventFilter>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define FRONDIVIA_HAVE_XCB 1
#endif

namespace {

#ifdef FRONDIVIA_HAVE_XCB
// An X11 window manager announces the size of a window's frame in a property of
// the window, sometimes only after it has placed the window. Qt reads the new
// size when asked but tells no widget; this tells the form to look again.
class FramePropertyWatch : public QAbstractNativeEventFilter {
public:
    explicit FramePropertyWatch(TForm& form, std::function<void()> recheck) : form_(form), recheck_(std::move(recheck))
    {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        const WId window = form_.internalWinId(); // 0 until the window exists; never creates it
        if (window != 0 && change->window == window)
            // Queued, so that Qt has taken in the change before the form looks.
            QMetaObject::invokeMethod(&form_, recheck_, Qt::QueuedConnection);
        return false;
    }

private:
    TForm& form_;
    std::function<void()> recheck_;
};
#endif

// Screen readers present a form as a window of its own (frame), not as a
// filler: a plain QWidget would be one.
QAccessibleInterface* accessibleForm(const QString&, QObject* object)
{
    auto* form = dynamic_cast<TForm*>(object);
    if (form && form->isWindow())
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

TForm::TForm(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setColor(clBtnFace);
    static const bool accessibleFormsKnown = (QAccessible::installFactory(accessibleForm), true);
    Q_UNUSED(accessibleFormsKnown);
#ifdef FRONDIVIA_HAVE_XCB
    if (QCoreApplication::instance()) {
        frameWatch_ = std::make_unique<FramePropertyWatch>(*this, [this] { followFrame(); });
        QCoreApplication::instance()->installNativeEventFilter(frameWatch_.get());
    }
#endif
}

TForm::~TForm() = default;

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
    appliedFrame_ = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    setGeometry(bounds_.marginsRemoved(appliedFrame_));
}

void TForm::followFrame()
{
    // The window manager may tell the new frame's size after it has placed the
    // window: place it again whenever the frame turns out other than assumed.
    // Moves and resizes by the user leave the frame as it is, and stay.
    constexpr int enough = 4;
    if (fitting_ < enough && windowState() == Qt::WindowNoState && windowHandle() &&
        windowHandle()->frameMargins() != appliedFrame_) {
        ++fitting_;
        applyBounds();
    }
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
        fitting_ = 0; // fit the outer size once the frame is known
        showNormal();
        break;
    }
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Back from maximized, the window takes its own place and outer size again.
    if (event->type() == QEvent::WindowStateChange && isWindow() && windowState() == Qt::WindowNoState &&
        bounds_.isValid()) {
        fitting_ = 0;
        applyBounds();
    }
}

void TForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    followFrame();
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followFrame();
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
