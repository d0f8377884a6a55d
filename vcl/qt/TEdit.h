#pragma once

#include "TControl.h"

#include <QLineEdit>

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// A one-line text box. Whatever way text arrives (typing, pasting, dropping, an
// input method, assistive technology or the program), the box holds it in its
// CharCase, without control characters, and at most MaxLength characters long.
class TEdit : public QLineEdit, public TControl {
public:
    static constexpr std::string_view Class = "TEdit";

    explicit TEdit(QWidget* parent);

    std::string_view ClassName() const override { return Class; }
    bool IsWindowed() const override { return true; }
    void Loaded() override;

    QString Text() const { return text(); }
    void setText(const QString& text);

    TEditCharCase CharCase() const { return charCase_; }
    void setCharCase(TEditCharCase charCase);

    // 0 means no limit.
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int maxLength);

    // On, the box's height follows its font; off, it keeps the height it was given.
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize) { autoSize_ = autoSize; }

    // What the box holds when offered the given text.
    QString admissible(const QString& offered) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void enforceRules();

    TEditCharCase charCase_ = ecNormal;
    int maxLength_ = 0;
    bool autoSize_ = true;
};
