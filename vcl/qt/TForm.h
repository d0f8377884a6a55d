#pragma once

#include "FormText.h"
#include "Graphics.h"
#include "TControl.h"

#include <QAbstractNativeEventFilter>
#include <QRect>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// A window whose parts are made from a stored window description. Derived forms
// read their description in their constructor, then bind their parts by name.
class TForm : public QWidget, public TControl {
public:
    static constexpr std::string_view Class = "TForm";

    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    std::string_view ClassName() const override { return Class; }

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);

    TColor Color() const { return color_; }
    void setColor(TColor color);

    TWindowState WindowState() const { return windowState_; }
    void setWindowState(TWindowState state) { windowState_ = state; }

    // Place and outer size (frame included) of the window when it is not maximized.
    void SetBounds(int left, int top, int width, int height);
    QRect Bounds() const { return bounds_; }

    // Shows the window in its WindowState.
    void Show();

    // The form's handler of the given name, for binding events; empty if none.
    virtual TNotifyEvent MethodAddress(std::string_view name);

    // Reads the given description into this form. Throws FormError.
    void ReadDescription(std::string_view description, std::string_view sourceName);

    // Points field at the part of the given name, or throws FormError naming it and
    // the class expected.
    template <class T>
    void Bind(T*& field, std::string_view name)
    {
        QWidget* part = findChild<QWidget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                                            Qt::FindDirectChildrenOnly);
        field = dynamic_cast<T*>(part);
        if (!field)
            failBinding(name, T::Class, part);
    }

protected:
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[noreturn]] void failBinding(std::string_view name, std::string_view expected, QWidget* found) const;
    void applyBounds();
    void followFrame();

    QString caption_;
    TColor color_ = clBtnFace;
    TWindowState windowState_ = wsNormal;
    QRect bounds_;
    QMargins appliedFrame_; // the frame assumed when the window was last placed
    int fitting_ = 0;       // placements since the window was last shown or restored
    std::unique_ptr<QAbstractNativeEventFilter> frameWatch_;
};
