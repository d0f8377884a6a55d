#include "TEdit.h"

#include "AccessibleEdit.h"
#include "Graphics.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

// Every change of the text, by whatever route, passes the validator: Qt runs it
// for typing, pasting, dropping and input methods, and for setText as well. It
// rewrites the candidate text to what the box admits and keeps the cursor just
// after what was admitted.
class AdmissibleText : public QValidator {
public:
    explicit AdmissibleText(TEdit& edit) : QValidator(&edit), edit_(edit) {}

    State validate(QString& input, int& pos) const override
    {
        if (input != edit_.held_) {
            const AdmittedEdit admitted = admitEdit(fromQString(edit_.held_), fromQString(input), edit_.rules_);
            input = toQString(admitted.text);
            pos = utf16Offset(input, admitted.cursor);
            edit_.held_ = input;
        }
        return Acceptable;
    }

private:
    // Where the given number of characters ends, in UTF-16 code units.
    static int utf16Offset(const QString& text, std::size_t characters)
    {
        qsizetype offset = 0;
        for (std::size_t i = 0; i < characters && offset < text.size(); ++i)
            offset += text.at(offset).isHighSurrogate() && offset + 1 < text.size() ? 2 : 1;
        return static_cast<int>(offset);
    }

    TEdit& edit_;
};

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    installAccessibleEdits();
    // The box's own limit counts characters; Qt's counts UTF-16 units and would
    // cut pastes in the middle of a character, so it only bounds their cost.
    QLineEdit::setMaxLength(32767);
    setValidator(new AdmissibleText(*this));
}

String TEdit::Text() const
{
    return fromQString(text());
}

void TEdit::setText(const String& text)
{
    QLineEdit::setText(toQString(text));
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    // Alt with a key is a command, never text: the box types nothing for it and
    // lets the window have it.
    if (event->modifiers().testFlag(Qt::AltModifier) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::setCharCase(TEditCharCase charCase)
{
    rules_.charCase = charCase;
    held_.clear(); // all of the text is looked at again
    QLineEdit::setText(text());
}

void TEdit::setMaxLength(int maxLength)
{
    rules_.maxLength = std::max(0, maxLength);
    held_.clear();
    QLineEdit::setText(text());
}

void TEdit::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (autoSize_)
        resize(width(), sizeHint().height());
}
