#include "TForm.h"

#include "TBevel.h"
#include "TButton.h"
#include "TEdit.h"
#include "TImage.h"
#include "TLabel.h"

#include <QAbstractNativeEventFilter>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWindow>

#include <future>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define FRONDIVIA_HAVE_XCB 1
#endif

namespace {

// How many times a window the form has placed is placed again as the window
// manager tells its frame's size.
constexpr int FrameRefits = 4;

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

// What a form's parts lie on, scrolled within the form where it is smaller.
class FormClient : public QWidget {
public:
    explicit FormClient(TForm& form) : QWidget(&form), form_(form) {}
    TForm& form() const { return form_; }

private:
    TForm& form_;
};

// An accessible whose children are listed by children(), each found by its widget.
class AccessibleWithChildren : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> all = children();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? static_cast<int>(children().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

protected:
    virtual QList<QWidget*> children() const = 0;
};

// Screen readers present a form as a window of its own (frame), not as a
// filler: a plain QWidget would be one. Its child is what the parts lie on
// (the scroller between them is left out), then the scroll bars while shown.
class AccessibleForm : public AccessibleWithChildren {
public:
    explicit AccessibleForm(TForm* form, QAccessible::Role role) : AccessibleWithChildren(form, role) {}

private:
    QList<QWidget*> children() const override
    {
        const auto* form = static_cast<const TForm*>(widget());
        QList<QWidget*> all{form->Client()};
        for (QScrollBar* bar : form->findChildren<QScrollBar*>())
            if (bar->isVisible())
                all.push_back(bar);
        return all;
    }
};

// What the parts lie on is read in the form's reading order, which painting
// and the keyboard do not follow; its parent is the form itself.
class AccessibleClient : public AccessibleWithChildren {
public:
    explicit AccessibleClient(FormClient* client) : AccessibleWithChildren(client, QAccessible::Client) {}

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(&static_cast<const FormClient*>(widget())->form());
    }

private:
    QList<QWidget*> children() const override
    {
        const auto* client = static_cast<const FormClient*>(widget());
        QList<QWidget*> all;
        for (QWidget* part : client->form().ReadingOrder())
            if (part->parentWidget() == client)
                all.push_back(part);
        for (QObject* object : client->children()) {
            auto* other = qobject_cast<QWidget*>(object);
            if (other && !other->isWindow() && !all.contains(other))
                all.push_back(other);
        }
        return all;
    }
};

// A picture pane is a graphic, named after what it shows.
QAccessibleInterface* accessibleForm(const QString&, QObject* object)
{
    if (auto* form = dynamic_cast<TForm*>(object))
        return new AccessibleForm(form, form->isWindow() ? QAccessible::Window : QAccessible::Client);
    if (auto* client = dynamic_cast<FormClient*>(object))
        return new AccessibleClient(client);
    if (auto* image = dynamic_cast<TImage*>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    return nullptr;
}

} // namespace

TForm::TForm() : client_(new FormClient(*this))
{
    client_->setAutoFillBackground(false);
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

void TForm::setCaption(const String& caption)
{
    caption_ = caption;
    setWindowTitle(toQString(caption));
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

QMargins TForm::ReportedFrame() const
{
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

void TForm::applyBounds()
{
    // The frame's size is known only once the window manager has framed the
    // window; until then the client area takes the whole outer size.
    appliedFrame_ = ReportedFrame();
    setGeometry(bounds_.marginsRemoved(appliedFrame_));
}

void TForm::followFrame()
{
    // The window manager may tell the new frame's size after it has placed the
    // window: once the form has placed the window itself, place it again
    // whenever the frame turns out other than assumed. Moves and resizes by the
    // player leave the frame as it is, and stay.
    if (refits_ > 0 && windowState() == Qt::WindowNoState && windowHandle() && ReportedFrame() != appliedFrame_) {
        --refits_;
        applyBounds();
    }
}

void TForm::placeAndFollowFrame()
{
    refits_ = FrameRefits;
    applyBounds();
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
        refits_ = FrameRefits; // fit the outer size once the frame is known
        showNormal();
        break;
    }
    // Shown maximized or minimized, the window takes its described place and
    // outer size when it is first restored.
    boundsOnRestore_ = windowState_ != wsNormal;
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isWindow())
        return;
    if (windowState() != Qt::WindowNoState) {
        refits_ = 0; // the frame of a maximized window is the window manager's
        return;
    }
    // Back from maximized the first time, the window takes its described place
    // and outer size; later it comes back where the player last had it, as the
    // window manager restores it.
    if (boundsOnRestore_ && bounds_.isValid()) {
        boundsOnRestore_ = false;
        placeAndFollowFrame();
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
    if (!scroller_ && (width() < client_->minimumWidth() || height() < client_->minimumHeight()))
        scrollParts();
    if (scroller_)
        scroller_->setGeometry(rect());
    else
        client_->setGeometry(rect());
    followFrame();
}

void TForm::scrollParts()
{
    // The focus stays where it is: moving the parts would let it go.
    QWidget* const focused = client_->isAncestorOf(focusWidget()) ? focusWidget() : nullptr;
    scroller_ = new QScrollArea(this);
    // Nothing of the scroller shows while the parts fit: no frame, no margin,
    // the form's own background.
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus); // the Tab order runs through the parts only
    scroller_->setWidgetResizable(true);
    scroller_->viewport()->setAutoFillBackground(false);
    scroller_->setGeometry(rect());
    scroller_->setWidget(client_);
    client_->setAutoFillBackground(false); // which setWidget turns on
    if (isVisible())
        scroller_->show(); // else it shows with the form
    const auto showPart = [this](QWidget* part) {
        // The whole part, where it fits, else its top left corner
        // (QScrollArea::ensureWidgetVisible would show a box's cursor only).
        const QRect place(part->mapTo(client_, QPoint(0, 0)), part->size());
        scroller_->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 1, place.height() / 2 + 1);
    };
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(application, &QApplication::focusChanged, scroller_, [this, showPart](QWidget*, QWidget* now) {
            if (now && client_->isAncestorOf(now))
                showPart(now);
        });
    if (focused) {
        focused->setFocus();
        showPart(focused);
    }
}

namespace {

// Each setPalette goes through every child and sends events: a part's colours
// are set at once.
void setColors(QWidget& widget, std::initializer_list<std::pair<QPalette::ColorRole, TColor>> colors,
               std::optional<std::pair<QPalette::ColorRole, TColor>> more = std::nullopt)
{
    QPalette palette = widget.palette();
    const QPalette system;
    for (const auto& [role, color] : colors)
        palette.setColor(role, toQColor(color, system));
    if (more)
        palette.setColor(more->first, toQColor(more->second, system));
    widget.setPalette(palette);
}

// The colour a part of this kind has besides its text's, by its palette role.
std::optional<std::pair<QPalette::ColorRole, TColor>> groundColour(const ControlSpec& control, TColor formColour)
{
    if (const auto* label = std::get_if<LabelSpec>(&control.kind))
        return std::pair{QPalette::Window, label->color.value_or(formColour)};
    if (const auto* edit = std::get_if<EditSpec>(&control.kind))
        return std::pair{QPalette::Base, edit->color.value_or(clWindow)};
    return std::nullopt;
}

// The parts of each class, made and set as their description says.
// Each part gets its place and font first, so that what it works out from them
// (a label's size, a box's height) is worked out once.
struct PartMaker {
    TForm& form;
    const FormSpec& formSpec;
    const ControlSpec& spec;
    std::future<QImage>& picture; // a picture pane's picture, being decoded

    template <class T>
    T* make() const
    {
        auto* part = new T(form.Client());
        part->setObjectName(toQString(spec.name));
        if (spec.font != formSpec.font)
            part->setFont(toQFont(spec.font));
        part->setGeometry(spec.left, spec.top, spec.width, spec.height);
        return part;
    }

    QWidget* operator()(const LabelSpec& label) const
    {
        auto* part = make<TLabel>();
        part->setAutoFillBackground(!label.transparent);
        part->setAccessibleLive(label);
        part->setAutoSize(label.autoSize);
        part->setCaption(label.caption);
        // The layout was drawn with the described font: a caption the stand-in
        // draws wider than its place would cover what lies beside it.
        if (label.autoSize)
            part->condenseToWidth(spec.width);
        return part;
    }
    QWidget* operator()(const EditSpec& edit) const
    {
        auto* part = make<TEdit>();
        part->setCharCase(edit.rules.charCase);
        part->setMaxLength(edit.rules.maxLength);
        part->setText(edit.text);
        part->setAutoSize(edit.autoSize);
        return part;
    }
    QWidget* operator()(const ButtonSpec& button) const
    {
        auto* part = make<TButton>();
        part->setCaption(button.caption);
        part->OnClick = button.onClickHandler;
        return part;
    }
    QWidget* operator()(const ImageSpec& image) const
    {
        if (image.pictureByName) // the desktop program carries its pictures in its description
            throw spec.propertyError(formSpec.source, "Picture.Data",
                                     std::runtime_error("the picture '" + image.pictureByName->name +
                                                        "' is named, not carried: this program has no pictures "
                                                        "beside its description"));
        if (image.drawingByName)
            throw spec.propertyError(formSpec.source, "Drawing.Data",
                                     std::runtime_error("the drawing '" + image.drawingByName->name +
                                                        "' is named, not carried: this program has no pictures "
                                                        "beside its description"));
        auto* part = make<TImage>();
        part->setStretch(image.stretch);
        if (!image.pictureData.empty()) {
            try {
                part->setPicture(picture.get());
            } catch (const std::runtime_error& e) {
                throw spec.propertyError(formSpec.source, "Picture.Data", e);
            }
        }
        if (!image.drawingData.empty()) {
            try {
                part->LoadDrawing(image.drawingData);
            } catch (const std::runtime_error& e) {
                throw spec.propertyError(formSpec.source, "Drawing.Data", e);
            }
        }
        return part;
    }
    QWidget* operator()(const BevelSpec& bevel) const
    {
        auto* part = make<TBevel>();
        part->setShape(bevel.shape);
        part->setStyle(bevel.style);
        return part;
    }
};

} // namespace

void TForm::Build(const FormSpec& spec)
{
    setObjectName(toQString(spec.name));
    setCaption(spec.caption);
    color_ = spec.color; // set with the text's colour, in one palette
    setColors(*this, {{QPalette::Window, spec.color}, {QPalette::WindowText, spec.font.color}});
    setWindowState(spec.windowState);
    setFont(toQFont(spec.font));

    // The pictures are decoded on threads of their own while the parts before
    // them are made (the first box loads the font database, the longest step
    // of a start); each pane takes its picture, or its fault, as it is made.
    std::vector<std::future<QImage>> pictures(spec.controls.size());
    for (std::size_t i = 0; i < spec.controls.size(); ++i)
        if (const auto* image = std::get_if<ImageSpec>(&spec.controls[i].kind); image && !image->pictureData.empty())
            pictures[i] = std::async(std::launch::async | std::launch::deferred,
                                     [record = std::span(image->pictureData)] { return TPicture::Decode(record); });

    std::vector<QWidget*> parts;
    for (std::size_t i = 0; i < spec.controls.size(); ++i) {
        const ControlSpec& control = spec.controls[i];
        QWidget* part = std::visit(PartMaker{*this, spec, control, pictures[i]}, control.kind);
        if (!control.visible)
            part->hide();
        if (!control.accessibleName.empty())
            part->setAccessibleName(toQString(control.accessibleName));
        if (!control.accessibleDescription.empty())
            part->setAccessibleDescription(toQString(control.accessibleDescription));
        const TColor text = control.font.color;
        setColors(*part, {{QPalette::WindowText, text}, {QPalette::Text, text}, {QPalette::ButtonText, text}},
                  groundColour(control, Color()));
        AddPart(control.name, dynamic_cast<TControl*>(part));
        parts.push_back(part);
    }

    // Graphic parts paint in their order of creation; boxes and buttons lie above them all.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (spec.controls[i].windowed())
            parts[i]->raise();
    for (std::size_t i = 1; i < spec.tabOrder.size(); ++i)
        QWidget::setTabOrder(parts[spec.tabOrder[i - 1]], parts[spec.tabOrder[i]]);
    readingOrder_.clear();
    for (const std::size_t i : readingOrder(spec))
        readingOrder_.push_back(parts[i]);
    // Smaller than the parts' extent, the client is scrolled.
    const QRect extent = client_->childrenRect();
    client_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
    SetBounds(spec.left, spec.top, spec.width, spec.height);
}
