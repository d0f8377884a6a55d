#pragma once

#include "CustomForm.h"

#include <QPushButton>

// A push button. A click, Space, or Enter (main or keypad) while it has the focus
// calls OnClick.
class TButton : public QPushButton, public TControl {
public:
    static constexpr std::string_view Class = "TButton";

    explicit TButton(QWidget* parent);

    std::string_view ClassName() const override { return Class; }

    const String& Caption() const { return caption_; }
    void setCaption(const String& caption);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    String caption_;
};
