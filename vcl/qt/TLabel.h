#pragma once

#include "TControl.h"

#include <QLabel>

// A line or lines of text that paint the background behind them. With AutoSize
// (the default) the label takes the size of its text, growing to the right.
// A CR LF in the caption starts a new line.
class TLabel : public QLabel, public TControl {
public:
    static constexpr std::string_view Class = "TLabel";

    explicit TLabel(QWidget* parent);

    std::string_view ClassName() const override { return Class; }
    void Loaded() override;

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);

    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToText();

    QString caption_;
    bool autoSize_ = true;
};
