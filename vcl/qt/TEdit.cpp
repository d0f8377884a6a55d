#include "TEdit.h"

#include "AccessibleEdit.h"
#include "Graphics.h"
#include "Utf16.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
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
            // Qt holds UTF-16, where a lone surrogate can hide: the core's conversion keeps it for the rule to drop.
            const Utf16Text offered = fromUtf16(
                std::u16string_view(reinterpret_cast<const char16_t*>(input.utf16()), std::size_t(input.size())),
                std::size_t(std::max(0, pos)));
            const AdmittedEdit admitted =
                admitEdit(fromQString(edit_.held_), offered.text, edit_.rules_, offered.position);
            input = toQString(admitted.text);
            pos = static_cast<int>(utf16Length(admitted.text, admitted.cursor));
            edit_.held_ = input;
        }
        return Acceptable;
    }

private:
    TEdit& edit_;
};

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    installAccessibleEdits();
    setValidator(new AdmissibleText(*this));
    boundQtLength();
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
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        pasteAdmitted();
        event->accept();
        return;
    }
    if (!isReadOnly() && event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier &&
        backspaceWholeFlag()) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool typing =
        !typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (typing && !isReadOnly() && admittedPiece(typed, selectedText()) != typed) {
        insertAdmitted(typed); // a small letter as its capital, or nothing where it is refused
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool TEdit::backspaceWholeFlag()
{
    // Qt's Backspace takes one code point, which would leave half of a flag;
    // the box's rule takes all of it, as one edit that can be undone.
    const QString shown = text();
    const int cursor = cursorPosition();
    if (hasSelectedText() || cursor == 0)
        return false;
    const bool pair = cursor >= 2 && shown.at(cursor - 1).isLowSurrogate() && shown.at(cursor - 2).isHighSurrogate();
    const int start = cursor - (pair ? 2 : 1);
    const String before = fromQString(shown);
    const AdmittedEdit admitted = admitEdit(before, fromQString(shown.left(start) + shown.mid(cursor)), rules_,
                                            characterCount(fromQString(shown.left(start))));
    const int from = static_cast<int>(utf16Length(admitted.text, admitted.cursor));
    if (from >= start)
        return false;
    setSelection(cursor, from - cursor);
    del();
    return true;
}

void TEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // A commit that replaces text around the cursor is left to the validator.
    if (isReadOnly() || event->commitString().isEmpty() || event->replacementLength() != 0) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent admitted(event->preeditString(), event->attributes());
    admitted.setCommitString(admittedPiece(event->commitString(), selectedText()), event->replacementStart(), 0);
    QLineEdit::inputMethodEvent(&admitted);
    event->setAccepted(admitted.isAccepted());
}

void TEdit::dropEvent(QDropEvent* event)
{
    // Text moved or copied within the box is already admitted.
    const QMimeData* data = event->mimeData();
    if (isReadOnly() || !data || !data->hasText() || event->source() == this) {
        QLineEdit::dropEvent(event);
        return;
    }
    const QString piece = admittedPiece(data->text(), QString()); // a drop replaces nothing
    if (piece.isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QMimeData admitted;
    admitted.setText(piece);
    QDropEvent drop(event->position(), event->possibleActions(), &admitted, event->buttons(), event->modifiers());
    drop.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&drop);
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

void TEdit::mouseReleaseEvent(QMouseEvent* event)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && !isReadOnly() && clipboard->supportsSelection()) {
        deselect();
        insertAdmitted(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    // The menu's Paste pastes as Ctrl+V does. (Qt connects it by name or, in
    // other versions, by member function.)
    for (QAction* action : menu->actions())
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste))
            connect(action, &QAction::triggered, this, [this] { pasteAdmitted(); });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TEdit::insertAdmitted(const QString& offered)
{
    const QString piece = admittedPiece(offered, selectedText());
    // Offered text the box refuses whole changes nothing, not even the selection
    // it would have replaced; offering nothing deletes the selection.
    if (piece.isEmpty() && !offered.isEmpty())
        return;
    if (!piece.isEmpty() || hasSelectedText())
        insert(piece);
}

void TEdit::pasteAdmitted()
{
    if (!isReadOnly())
        insertAdmitted(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

QString TEdit::admittedPiece(const QString& offered, const QString& replaced) const
{
    BoxRules rules = rules_;
    if (rules.maxLength > 0) {
        // The room the rest of the text leaves.
        const auto kept = characterCount(fromQString(text())) - characterCount(fromQString(replaced));
        if (kept >= std::size_t(rules.maxLength))
            return {};
        rules.maxLength -= static_cast<int>(kept);
    }
    const std::u16string_view units(reinterpret_cast<const char16_t*>(offered.utf16()), std::size_t(offered.size()));
    return toQString(admitText(fromUtf16(units).text, rules));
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
    boundQtLength();
    held_.clear();
    QLineEdit::setText(text());
}

void TEdit::boundQtLength()
{
    // The box's own limit counts characters and is kept by admitting text; Qt's
    // counts UTF-16 units and only bounds what a route that Qt handles alone can
    // put in before the validator looks. Qt keeps a record of every character it
    // inserts, for undo, and that record keeps its size once grown: so the bound
    // is a little above the most a full box can take (two units a character,
    // with room for a few invisible ones), not Qt's 32767.
    constexpr int unlimited = 32767;
    QLineEdit::setMaxLength(rules_.maxLength > 0 ? std::min(unlimited, rules_.maxLength * 4) : unlimited);
}

void TEdit::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (autoSize_)
        resize(width(), sizeHint().height());
}
