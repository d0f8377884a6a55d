#include "TEdit.h"

#include <QKeyEvent>
#include <QValidator>

namespace {

// Typing, pasting, dropping and input methods all pass through the box's
// validator, which may rewrite what was entered: this keeps the cursor and undo.
class AdmissibleText : public QValidator {
public:
    explicit AdmissibleText(TEdit& edit) : QValidator(&edit), edit_(edit) {}

    State validate(QString& input, int& pos) const override
    {
        // The cursor stays after what was typed, even where capitals are longer (ß, SS).
        const qsizetype cursor = edit_.admissible(input.left(pos)).size();
        input = edit_.admissible(input);
        pos = static_cast<int>(std::min(cursor, input.size()));
        return Acceptable;
    }

private:
    TEdit& edit_;
};

bool isLineOrControl(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new AdmissibleText(*this));
    // Text set by other routes (QLineEdit::setText, assistive technology) is
    // brought into line as soon as it lands.
    connect(this, &QLineEdit::textChanged, this, [this] { enforceRules(); });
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

void TEdit::setText(const QString& text)
{
    QLineEdit::setText(admissible(text));
}

void TEdit::setCharCase(TEditCharCase charCase)
{
    charCase_ = charCase;
    enforceRules();
}

void TEdit::setMaxLength(int maxLength)
{
    maxLength_ = std::max(0, maxLength);
    QLineEdit::setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
    enforceRules();
}

void TEdit::Loaded()
{
    if (autoSize_)
        resize(width(), sizeHint().height());
}

QString TEdit::admissible(const QString& offered) const
{
    // Only the first characters can survive, so a huge paste costs no more than a short one.
    const qsizetype limit = maxLength_ > 0 ? maxLength_ : 32767;
    QString text;
    text.reserve(std::min<qsizetype>(offered.size(), limit + 1));
    for (qsizetype i = 0; i < offered.size() && text.size() <= limit * 2; ++i) {
        const QChar c = offered.at(i);
        if (c.isSurrogate()) { // keep whole pairs only: half a character is no character
            if (c.isHighSurrogate() && i + 1 < offered.size() && offered.at(i + 1).isLowSurrogate()) {
                text += c;
                text += offered.at(++i);
            }
        } else if (!isLineOrControl(c)) {
            text += c;
        }
    }
    if (charCase_ == ecUpperCase)
        text = text.toUpper();
    else if (charCase_ == ecLowerCase)
        text = text.toLower();
    if (text.size() > limit) {
        qsizetype cut = limit;
        if (text.at(cut - 1).isHighSurrogate()) // never split a character in two
            --cut;
        text.truncate(cut);
    }
    return text;
}

void TEdit::enforceRules()
{
    const QString current = text();
    const QString wanted = admissible(current);
    if (wanted != current)
        QLineEdit::setText(wanted);
}
