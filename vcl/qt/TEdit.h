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

    // Puts offered in place of the selection, or at the cursor, as typing does:
    // only what the box admits of it goes in, as one edit that can be undone.
    // What it refuses whole changes nothing, as a refused key.
    void insertAdmitted(const QString& offered);

protected:
    // Typing, pasting (keys, context menu, middle button), dropping and input
    // methods insert only what the box admits, so the validator has nothing to
    // rewrite: a rewrite would cost the box its undo history.
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class AdmissibleText;

    void boundQtLength();

    // What the box admits of offered put in place of the part `replaced` of its text.
    QString admittedPiece(const QString& offered, const QString& replaced) const;
    void pasteAdmitted();
    // Backspace where it would take half of a flag: takes all of it. Whether it did.
    bool backspaceWholeFlag();

    BoxRules rules_;
    bool autoSize_ = true;
    QString held_; // the text as last admitted: what an edit changes
};
