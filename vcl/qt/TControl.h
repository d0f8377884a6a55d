#pragma once
// What every control that a window description creates has in common, beside
// the Qt widget it is.

#include <QObject>

#include <functional>
#include <string_view>

using TObject = QObject;

// A handler of the form, bound to an event such as a button's OnClick.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TControl {
public:
    virtual ~TControl() = default;

    virtual std::string_view ClassName() const = 0;

    // Windowed controls (boxes, buttons) can take the focus and always lie above
    // the graphic ones (labels, frames, pictures), whatever their order of creation.
    virtual bool IsWindowed() const { return false; }

    // Called once the whole description has been read, so a control can settle
    // what depends on several properties (a label's size on its font and text).
    virtual void Loaded() {}
};
