/*
 * Scrolls a form's direct child widgets when they reach past the form's size. It filters events on
 * the form and on each part, and it recomputes the needed extent and the bars whenever the form or
 * a part is resized, shown or hidden. Scrolling moves every part by the change in offset_, so a
 * part's geometry is always its described place minus offset_. The two scroll bars are made only
 * when first needed. Focus changes scroll the newly focused part into view, and a wheel turned
 * over the form is passed to a visible bar.
 */
#include "FormScroller.h"

#include <QApplication>
#include <QChildEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

// The form is the scroller's parent, so the scroller lives as long as the form. The focus hook is
// connected only when the application is a QApplication.
FormScroller::FormScroller(QWidget& form) : QObject(&form), form_(form)
{
    form_.installEventFilter(this);
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(application, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && isPart(now))
                ensureVisible(*now);
        });
}

void FormScroller::makeBars()
{
    // Made when first needed: a form that has room never has any.
    horizontal_ = new QScrollBar(Qt::Horizontal);
    vertical_ = new QScrollBar(Qt::Vertical);
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->setFocusPolicy(Qt::NoFocus); // the Tab order runs through the parts only
        bar->setParent(&form_);           // known as a bar before the form hears of a new child
        connect(bar, &QScrollBar::valueChanged, this, [this] { scrollTo({horizontal_->value(), vertical_->value()}); });
    }
}

// A part is a direct child widget of the form that is neither one of the bars nor a separate
// window.
bool FormScroller::isPart(const QObject* object) const
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->parentWidget() == &form_ && widget != horizontal_ && widget != vertical_ &&
           !widget->isWindow();
}

// Adds offset_ back, so the extent is the same at any scroll. For example, with offset (40, 0), a
// 100-wide part now at x -40 counts as reaching x 99, so the width is 100. Hidden parts are left
// out.
QSize FormScroller::extent() const
{
    QSize size;
    for (const QObject* child : form_.children())
        if (isPart(child)) {
            const auto* part = static_cast<const QWidget*>(child);
            if (part->isHidden())
                continue;
            const QRect placed = part->geometry().translated(offset_);
            size = size.expandedTo(QSize(placed.right() + 1, placed.bottom() + 1));
        }
    return size;
}

// The arranging_ flag stops a nested call while the bars are being set.
void FormScroller::arrange()
{
    if (arranging_)
        return;
    const QSize area = form_.size();
    const QSize needed = extent();
    bool across = needed.width() > area.width();
    bool down = needed.height() > area.height();
    // Until some part overflows, no bars exist. Once made, the bars stay and are only hidden.
    if (!horizontal_ && !across && !down)
        return;
    arranging_ = true;
    if (!horizontal_)
        makeBars();
    const int thickness = form_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, horizontal_);
    // One bar takes room from the other direction.
    down = down || (across && needed.height() > area.height() - thickness);
    // Example: area 300x200, needed 290x210, thickness 16. Down is true, and 290 > 284, so both
    // bars show.
    across = across || (down && needed.width() > area.width() - thickness);
    const QSize view(area.width() - (down ? thickness : 0), area.height() - (across ? thickness : 0));

    for (auto [bar, shown, room, length] : {std::tuple(horizontal_, across, view.width(), needed.width()),
                                            std::tuple(vertical_, down, view.height(), needed.height())}) {
        const QSignalBlocker quiet(bar);
        // A hidden bar's range is 0, which pulls its value to 0, so the scrollTo call below brings
        // that direction back to offset 0.
        bar->setRange(0, shown ? std::max(0, length - room) : 0);
        bar->setPageStep(std::max(1, room));
        // A single step is one twentieth of the visible room, and never less than 1.
        bar->setSingleStep(std::max(1, room / 20));
        bar->setVisible(shown);
    }
    horizontal_->setGeometry(0, view.height(), view.width(), thickness);
    vertical_->setGeometry(view.width(), 0, thickness, view.height());
    horizontal_->raise();
    vertical_->raise();
    // The values changed silently above, so the parts are moved here.
    scrollTo({horizontal_->value(), vertical_->value()});
    arranging_ = false;
}

// Must be called only once the bars exist. It moves each part by the difference from the old
// offset.
void FormScroller::scrollTo(QPoint offset)
{
    const QPoint by = offset - offset_;
    if (by.isNull())
        return;
    offset_ = offset;
    for (QObject* child : form_.children())
        if (isPart(child)) {
            auto* part = static_cast<QWidget*>(child);
            part->move(part->pos() - by);
        }
    // The bars are updated silently, so their valueChanged signals do not call scrollTo again.
    const QSignalBlocker quietAcross(horizontal_);
    const QSignalBlocker quietDown(vertical_);
    horizontal_->setValue(offset.x());
    vertical_->setValue(offset.y());
}

// The view excludes visible bars. Overflow to the right or bottom scrolls forward. If that would
// push the part's left or top edge out of view, the edge is aligned instead. For example, view
// right 283 and part right 320 add 37, but a part with left 10 then gets offset_.x plus 10. The
// result is clamped to the bars' ranges.
void FormScroller::ensureVisible(const QWidget& part)
{
    if (!horizontal_)
        return; // nothing scrolls
    const QRect view(0, 0, form_.width() - (vertical_->isVisible() ? vertical_->width() : 0),
                     form_.height() - (horizontal_->isVisible() ? horizontal_->height() : 0));
    const QRect shown = part.geometry();
    QPoint offset = offset_;
    if (shown.right() > view.right())
        offset.rx() += shown.right() - view.right();
    if (shown.bottom() > view.bottom())
        offset.ry() += shown.bottom() - view.bottom();
    // Where the part is larger than the view, its top left corner wins.
    if (shown.left() - (offset.x() - offset_.x()) < 0)
        offset.rx() = offset_.x() + shown.left();
    if (shown.top() - (offset.y() - offset_.y()) < 0)
        offset.ry() = offset_.y() + shown.top();
    offset.setX(std::clamp(offset.x(), 0, horizontal_->maximum()));
    offset.setY(std::clamp(offset.y(), 0, vertical_->maximum()));
    scrollTo(offset);
}

// No event is consumed except a wheel that a visible bar takes.
bool FormScroller::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == &form_ || isPart(watched))
            arrange();
        break;
    case QEvent::ChildAdded:
        // Filtering each new child widget lets its resizing, showing and hiding update the extent.
        if (watched == &form_) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType() && child != horizontal_ && child != vertical_)
                child->installEventFilter(this); // a part's size changes the extent
        }
        break;
    case QEvent::Wheel:
        // A wheel turned over the form or a part that takes no wheel scrolls the form.
        if (watched == &form_ && horizontal_) {
            // The vertical bar is preferred when shown; otherwise the horizontal one is used if
            // visible.
            QScrollBar* bar = vertical_->isVisible() ? vertical_ : horizontal_;
            if (bar->isVisible())
                return QApplication::sendEvent(bar, event);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
