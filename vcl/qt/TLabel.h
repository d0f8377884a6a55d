#pragma once

#include "CustomForm.h"

#include <QLabel>

// A line or lines of text that paint the background behind them. With AutoSize
// (the default) the label takes the size of its text, growing to the right.
// A CR LF in the caption starts a new line.
class TLabel : public QLabel, public TControl {
public:
    static constexpr std::string_view Class = "TLabel";

    explicit TLabel(QWidget* parent);

    std::string_view ClassName() const override { return Class; }

    const String& Caption() const { return caption_; }
    void setCaption(const String& caption);

    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);

    // Where the stand-in font draws the caption wider than the width the label
    // was laid out with, condenses the font until the caption fits that width.
    // A label whose caption fits, or could not fit condensed, is left as it is.
    void condenseToWidth(int width);

    // Screen readers announce every caption the label is given, even the same
    // one again, read as the described AccessibleLiveFormat says.
    bool AccessibleLive() const { return live_.accessibleLive; }
    void setAccessibleLive(const LabelSpec& live);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToText();

    String caption_;
    bool autoSize_ = true;
    LabelSpec live_; // how screen readers read and announce the caption
};
