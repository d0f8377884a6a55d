#pragma once

#include "CustomForm.h"
#include "Graphics.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QRect>
#include <QScrollArea>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

// A window whose parts are made from a stored window description. Derived forms
// read their description in their constructor, then bind their parts by name.
// Where the client area is smaller than the parts, the form scrolls them: scroll
// bars appear and the focused part is brought into view. Where it holds them
// all, there are no scroll bars and every part stays where it was placed.
class TForm : public QWidget, public TCustomForm {
public:
    static constexpr std::string_view Class = "TForm";

    TForm();
    ~TForm() override;

    std::string_view ClassName() const override { return Class; }

    const String& Caption() const { return caption_; }
    void setCaption(const String& caption);

    TColor Color() const { return color_; }
    void setColor(TColor color);

    TWindowState WindowState() const { return windowState_; }
    void setWindowState(TWindowState state) { windowState_ = state; }

    // Place and outer size (frame included) of the window when it is not maximized.
    void SetBounds(int left, int top, int width, int height);
    QRect Bounds() const { return bounds_; }

    // Shows the window in its WindowState.
    void Show();

    // Closes the window; closing the main form ends the program.
    void Close() { close(); }

    // The parts in the order screen readers read them (see readingOrder).
    const QList<QWidget*>& ReadingOrder() const { return readingOrder_; }

    // What the parts lie on: at least as large as their extent, scrolled
    // within the form where the form is smaller.
    QWidget* Client() const { return client_; }

protected:
    // The frame the window manager has put around the window, as it reports it;
    // none until the window is framed.
    virtual QMargins ReportedFrame() const;

    void Build(const FormSpec& spec) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyBounds();
    // Puts the parts in a scroll area, the first time the form is smaller
    // than they are: until then there is none, nor the touch gestures Qt
    // watches every event for on its behalf.
    void scrollParts();
    void followFrame();
    void placeAndFollowFrame();

    String caption_;
    TColor color_ = clBtnFace;
    TWindowState windowState_ = wsNormal;
    QRect bounds_;
    QMargins appliedFrame_;        // the frame assumed when the window was last placed
    int refits_ = 0;               // placements left to follow the frame once the form has placed the window
    bool boundsOnRestore_ = false; // the next restore takes the described place and size
    std::unique_ptr<QAbstractNativeEventFilter> frameWatch_;
    QList<QWidget*> readingOrder_;
    QScrollArea* scroller_ = nullptr;
    QWidget* client_;
};
