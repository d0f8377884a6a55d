#pragma once
// Scrolling of a form whose client area is smaller than its parts: scroll bars
// appear, and the parts move under them, so that every part can be reached.
// The focused part is scrolled into view. Where the client area holds all the
// parts, there are no scroll bars and every part stays where it was placed.

#include <QObject>
#include <QPoint>
#include <QSize>

class QScrollBar;
class QWidget;

class FormScroller : public QObject {
public:
    // Scrolls the parts of form, its child widgets; the scroll bars, once it
    // needs them, are its children too.
    explicit FormScroller(QWidget& form);

    // How far the parts are scrolled: (0, 0) while nothing is.
    QPoint offset() const { return offset_; }

    // Scrolls as little as needed to show the part whole, or its top left corner
    // where it is larger than the client area.
    void ensureVisible(const QWidget& part);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isPart(const QObject* object) const;
    // The size of the rectangle from the form's top left corner to the parts'
    // bottom right one, as placed before any scrolling.
    QSize extent() const;
    void makeBars();
    void arrange();
    void scrollTo(QPoint offset);

    QWidget& form_;
    QScrollBar* horizontal_ = nullptr; // both made together, when first needed
    QScrollBar* vertical_ = nullptr;
    QPoint offset_;
    bool arranging_ = false;
};
