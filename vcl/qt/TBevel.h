/*
 * Declares TBevel, a widget that is also a TControl whose class name is "TBevel". Its shape and
 * style start as bsBox and bsLowered.
 */
#pragma once

#include "CustomForm.h"
#include "FormModel.h"

#include <QWidget>

// A frame outline with no fill; clicks pass through it.
class TBevel : public QWidget, public TControl {
public:
    static constexpr std::string_view Class = "TBevel";

    explicit TBevel(QWidget* parent);

    std::string_view ClassName() const override { return Class; }

    TBevelShape Shape() const { return shape_; }
    void setShape(TBevelShape shape);

    TBevelStyle Style() const { return style_; }
    void setStyle(TBevelStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};
