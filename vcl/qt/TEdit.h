#pragma once

#include "BoxText.h"
#include "CustomForm.h"

#include <QLineEdit>

// A one-line text box. Whatever way text arrives (typing, pasting, dropping, an
// input method, assistive technology or the program), it passes the box's
// validator, which keeps only what the box admits (see BoxText.h).
class TEdit : public QLineEdit, public TControl {
public:
    static constexpr std::string_view Class = "TEdit";

    explicit TEdit(QWidget* parent);

    std::string_view ClassName() const override { return Class; }

    String Text() const;
    void setText(const String& text);

    TEditCharCase CharCase() const { return rules_.charCase; }
    void setCharCase(TEditCharCase charCase);

    // 0 means no limit.
    int MaxLength() const { return rules_.maxLength; }
    void setMaxLength(int maxLength);

    // On, the box's height follows its font; off, it keeps the height it was given.
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);

    const BoxRules& Rules() const { return rules_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class AdmissibleText;

    BoxRules rules_;
    bool autoSize_ = true;
    QString held_; // the text as last admitted: what an edit changes
};
