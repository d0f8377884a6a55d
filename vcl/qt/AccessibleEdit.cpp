#include "AccessibleEdit.h"

#include "TEdit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QVariant>

#include <algorithm>

#ifdef FRONDIVIA_HAVE_QTDBUS
#include <QDBusMessage>

QT_BEGIN_NAMESPACE
// Qt D-Bus calls these hooks on the main thread with each incoming method call,
// before the call is dispatched.
extern Q_DBUS_EXPORT void qDBusAddSpyHook(void (*)(const QDBusMessage&));
QT_END_NAMESPACE
#endif

namespace {

class AccessibleEdit : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit AccessibleEdit(TEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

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
        if (kind == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (edit()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        state.selectableText = true;
        return state;
    }

    // Reading.

    int characterCount() const override { return static_cast<int>(edit()->text().size()); }

    QString text(int startOffset, int endOffset) const override
    {
        const auto [start, end] = range(startOffset, endOffset);
        return edit()->text().mid(start, end - start);
    }

    int cursorPosition() const override { return edit()->cursorPosition(); }

    void setCursorPosition(int position) override { edit()->setCursorPosition(place(position)); }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }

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
        const auto [start, end] = range(startOffset, endOffset);
        edit()->setSelection(start, end - start);
    }

    QRect characterRect(int offset) const override
    {
        const QString text = edit()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        // The caret's place tells where the text begins, however it is scrolled.
        const QFontMetrics metrics(edit()->font());
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int origin = caret.center().x() - metrics.horizontalAdvance(text.left(edit()->cursorPosition()));
        const QRect rect(origin + metrics.horizontalAdvance(text.left(offset)), caret.top(),
                         std::max(1, metrics.horizontalAdvance(text.mid(offset, 1))), caret.height());
        return QRect(edit()->mapToGlobal(rect.topLeft()), rect.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = edit()->mapFromGlobal(point);
        if (!edit()->rect().contains(local))
            return -1;
        return edit()->cursorPositionAt(local);
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        const auto [start, end] = range(startIndex, endIndex);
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

    // Editing: as the player would, by selecting and typing over, so that the
    // box's rules apply and the edit can be undone.

    void insertText(int offset, const QString& text) override
    {
        if (!editable())
            return;
        edit()->setCursorPosition(place(offset));
        edit()->insertAdmitted(text);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        const auto [start, end] = range(startOffset, endOffset);
        if (!editable() || end <= start)
            return;
        edit()->setSelection(start, end - start);
        edit()->del();
    }

    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (!editable())
            return;
        const auto [start, end] = range(startOffset, endOffset);
        if (end > start)
            edit()->setSelection(start, end - start);
        else
            edit()->setCursorPosition(start);
        edit()->insertAdmitted(text);
    }

private:
    TEdit* edit() const { return static_cast<TEdit*>(widget()); }

    bool editable() const { return edit()->isEnabled() && !edit()->isReadOnly(); }

    // An offset brought inside the text.
    int place(int offset) const { return std::clamp(offset, 0, characterCount()); }

    // A range brought inside the text; a negative end is the end of the text,
    // and an end before the start makes the range empty.
    std::pair<int, int> range(int startOffset, int endOffset) const
    {
        const int start = place(startOffset);
        const int end = endOffset < 0 ? characterCount() : place(endOffset);
        return {start, std::max(start, end)};
    }
};

QAccessibleInterface* accessibleEdit(const QString&, QObject* object)
{
    if (auto* edit = dynamic_cast<TEdit*>(object))
        return new AccessibleEdit(edit);
    return nullptr;
}

} // namespace

void installAccessibleEdits()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleEdit);
#ifdef FRONDIVIA_HAVE_QTDBUS
        qDBusAddSpyHook(boundAssistiveInsertion);
#endif
        return true;
    }();
    Q_UNUSED(installed);
}

void boundAssistiveInsertion(const QDBusMessage& message)
{
#ifdef FRONDIVIA_HAVE_QTDBUS
    if (message.type() != QDBusMessage::MethodCallMessage ||
        message.interface() != QLatin1String("org.a11y.atspi.EditableText") ||
        message.member() != QLatin1String("InsertText"))
        return;
    QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3 || arguments.at(1).typeId() != QMetaType::QString ||
        arguments.at(2).typeId() != QMetaType::Int)
        return;
    const auto textLength = arguments.at(1).toString().size();
    const int length = arguments.at(2).toInt();
    const int bounded = static_cast<int>(std::clamp<qsizetype>(length, 0, textLength));
    if (bounded == length)
        return;
    arguments[2] = bounded;
    // The message is shared with the dispatch that follows: this changes what the bridge reads.
    const_cast<QDBusMessage&>(message).setArguments(arguments);
#else
    Q_UNUSED(message);
#endif
}
