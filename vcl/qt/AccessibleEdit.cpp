/*
 * Presents a TEdit to assistive technology through Qt's accessibility interfaces, with every place
 * counted in characters although QString counts UTF-16 units. installAccessibleEdits registers
 * accessibleEdit as a factory once, and Qt then asks it for an interface for each object, getting
 * an AccessibleEdit for each TEdit. Places coming in are clamped by place or range and turned into
 * units by unitsBefore; places going out are turned back by charactersBefore. Edits go through the
 * box's own selection, del and insertAdmitted, and word and line finding runs Qt's default
 * implementation over a UnitText copy of the text.
 */
#include "AccessibleEdit.h"

#include "TEdit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace {

class AccessibleEdit : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit AccessibleEdit(TEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // Qt asks for the text and editable-text interfaces through this cast; without these branches
    // a reader would see only a plain widget.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        // Setting the value replaces everything from 0 to the end through replaceText, so the
        // editable check and the box's rules apply to it as to any edit.
        if (kind == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Exactly one of readOnly and editable is set; selectableText is set either way.
        if (edit()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        state.selectableText = true;
        return state;
    }

    // Reading. AT-SPI counts places in characters, QString in UTF-16 units: a
    // character outside the Basic Multilingual Plane is two units, and no place
    // given here ever falls between them.

    int characterCount() const override { return charactersBefore(edit()->text(), edit()->text().size()); }

    QString text(int startOffset, int endOffset) const override
    {
        const auto [start, end] = units(range(startOffset, endOffset));
        return edit()->text().mid(start, end - start);
    }

    int cursorPosition() const override { return charactersBefore(edit()->text(), edit()->cursorPosition()); }

    void setCursorPosition(int position) override { edit()->setCursorPosition(unitsBefore(place(position))); }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // Only one selection, index 0, exists; any other index, or no selected text, leaves both
        // places 0.
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        const QString text = edit()->text();
        *startOffset = charactersBefore(text, edit()->selectionStart());
        *endOffset = charactersBefore(text, edit()->selectionEnd());
    }

    // The box holds one selection, so adding one replaces it.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        const auto [start, end] = units(range(startOffset, endOffset));
        edit()->setSelection(start, end - start);
    }

    QRect characterRect(int offset) const override
    {
        const QString text = edit()->text();
        // A place outside the text, including the one just past its end, has no rectangle.
        if (offset < 0 || offset >= characterCount())
            return {};
        const int start = unitsBefore(offset);
        // Two units for a character outside the Basic Multilingual Plane, one otherwise.
        const int length = unitsBefore(offset + 1) - start;
        // The caret's place tells where the text begins, however it is scrolled.
        const QFontMetrics metrics(edit()->font());
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The x at which the text's first character is drawn, in widget coordinates: with the
        // caret's centre at 50 and 30 pixels of text before the caret it is 20, and a character
        // after 12 pixels of text then starts at 32.
        const int origin = caret.center().x() - metrics.horizontalAdvance(text.left(edit()->cursorPosition()));
        const QRect rect(origin + metrics.horizontalAdvance(text.left(start)), caret.top(),
                         std::max(1, metrics.horizontalAdvance(text.mid(start, length))), caret.height());
        // The rectangle, at least one pixel wide, is turned into screen coordinates with
        // mapToGlobal.
        return QRect(edit()->mapToGlobal(rect.topLeft()), rect.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = edit()->mapFromGlobal(point);
        // The point arrives in screen coordinates; one outside the box finds no character.
        if (!edit()->rect().contains(local))
            return -1;
        return charactersBefore(edit()->text(), edit()->cursorPositionAt(local));
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        const auto [start, end] = units(range(startIndex, endIndex));
        // The caret goes to the end first and then to the start, so the box scrolls to show the
        // end and then the start, and the caret is left at the start.
        edit()->setCursorPosition(end);
        edit()->setCursorPosition(start);
    }

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // One font and colour for the whole text: no attribute runs.
        *startOffset = 0;
        *endOffset = characterCount();
        Q_UNUSED(offset);
        return {};
    }

    // Words, sentences and lines as Qt finds them in the text, at places in characters.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override
    {
        return inCharacters(&QAccessibleTextInterface::textBeforeOffset, offset, type, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override
    {
        return inCharacters(&QAccessibleTextInterface::textAfterOffset, offset, type, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override
    {
        return inCharacters(&QAccessibleTextInterface::textAtOffset, offset, type, startOffset, endOffset);
    }

    // Editing: as the player would, by selecting and typing over, so that the
    // box's rules apply and the edit can be undone.

    void insertText(int offset, const QString& text) override
    {
        // A disabled or read-only box takes no edits; the offset is clamped into the text before
        // the caret moves there.
        if (!editable())
            return;
        edit()->setCursorPosition(unitsBefore(place(offset)));
        edit()->insertAdmitted(text);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        const auto [start, end] = units(range(startOffset, endOffset));
        // An empty range, or one made empty by range(), deletes nothing.
        if (!editable() || end <= start)
            return;
        edit()->setSelection(start, end - start);
        edit()->del();
    }

    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (!editable())
            return;
        const auto [start, end] = units(range(startOffset, endOffset));
        // With an empty range the text is inserted at its start without replacing anything.
        if (end > start)
            edit()->setSelection(start, end - start);
        else
            edit()->setCursorPosition(start);
        edit()->insertAdmitted(text);
    }

private:
    TEdit* edit() const { return static_cast<TEdit*>(widget()); }

    bool editable() const { return edit()->isEnabled() && !edit()->isReadOnly(); }

    // A place brought inside the text.
    int place(int offset) const { return std::clamp(offset, 0, characterCount()); }

    // A range brought inside the text; a negative end is the end of the text,
    // and an end before the start makes the range empty.
    std::pair<int, int> range(int startOffset, int endOffset) const
    {
        const int start = place(startOffset);
        // With 4 characters, range(-3, -1) is {0, 4}, and range(5, 2) is {4, 4}: the start is
        // clamped and the end never falls before it.
        const int end = endOffset < 0 ? characterCount() : place(endOffset);
        return {start, std::max(start, end)};
    }

    // Where the given number of characters of the box's text ends, in UTF-16 units.
    int unitsBefore(int characters) const
    {
        const QString text = edit()->text();
        qsizetype units = 0;
        // A high surrogate followed by another unit counts two units, one at the very end counts
        // one; the walk stops at the text's end, so asking for more characters than the text holds
        // gives its full size. For "a", U+1F600, "b", unitsBefore(2) is 3.
        for (int i = 0; i < characters && units < text.size(); ++i)
            units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
        return static_cast<int>(units);
    }

    std::pair<int, int> units(std::pair<int, int> characters) const
    {
        return {unitsBefore(characters.first), unitsBefore(characters.second)};
    }

    // How many characters the first `units` UTF-16 units of text hold.
    static int charactersBefore(const QString& text, qsizetype units)
    {
        // Low surrogates are not counted, so a pair counts once and a place between its two units
        // counts it whole: with "a", U+1F600, "b", both 2 and 3 units give 2 characters.
        const auto end = text.begin() + std::clamp<qsizetype>(units, 0, text.size());
        return static_cast<int>(std::count_if(text.begin(), end, [](QChar c) { return !c.isLowSurrogate(); }));
    }

    // Runs Qt's own finding of words, sentences and lines on the box's text in
    // UTF-16 units, and gives its places in characters.
    using Finder = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    QString inCharacters(Finder find, int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const
    {
        const QString text = edit()->text();
        const UnitText units(text);
        // A negative offset is passed to Qt's finder unchanged, as are negative places it returns;
        // the rest are converted. UnitText does not override the finders, so the call runs Qt's
        // default implementation over its text.
        QString found = (units.*find)(offset < 0 ? offset : unitsBefore(offset), type, startOffset, endOffset);
        if (*startOffset >= 0)
            *startOffset = charactersBefore(text, *startOffset);
        if (*endOffset >= 0)
            *endOffset = charactersBefore(text, *endOffset);
        return found;
    }

    // A fixed text read in UTF-16 units, for Qt's finders of words and lines.
    class UnitText : public QAccessibleTextInterface {
    public:
        explicit UnitText(QString text) : text_(std::move(text)) {}
        void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
        int selectionCount() const override { return 0; }
        void addSelection(int, int) override {}
        void removeSelection(int) override {}
        void setSelection(int, int, int) override {}
        int cursorPosition() const override { return 0; }
        void setCursorPosition(int) override {}
        QString text(int startOffset, int endOffset) const override
        {
            return text_.mid(startOffset, endOffset - startOffset);
        }
        // Reports its length in units, so the default finders Qt runs on it work in units
        // throughout; the other members are stubs.
        int characterCount() const override { return static_cast<int>(text_.size()); }
        QRect characterRect(int) const override { return {}; }
        int offsetAtPoint(const QPoint&) const override { return -1; }
        void scrollToSubstring(int, int) override {}
        QString attributes(int, int* startOffset, int* endOffset) const override
        {
            *startOffset = *endOffset = 0;
            return {};
        }

    private:
        QString text_;
    };
};

QAccessibleInterface* accessibleEdit(const QString&, QObject* object)
{
    // Any other object gets null, so Qt goes on to its other factories for it.
    if (auto* edit = dynamic_cast<TEdit*>(object))
        return new AccessibleEdit(edit);
    return nullptr;
}

} // namespace

void installAccessibleEdits()
{
    // A function-local static is initialised once, so the factory is installed once however often
    // this is called.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleEdit);
        return true;
    }();
    Q_UNUSED(installed);
}
